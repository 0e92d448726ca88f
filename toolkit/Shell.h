// The notification-area icon of the Windows shell: its record and the one call that hands it over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/Types.h"

namespace toolkit {

// The notification record, in the layout of the shell's first version (NOTIFYICONDATAA_V1_SIZE, 88 bytes on a
// 32-bit build). Its field names are those of the shell.
struct TNotifyIconData {
    std::uint32_t cbSize;
    THandle hWnd;
    std::uint32_t uID;
    std::uint32_t uFlags;
    std::uint32_t uCallbackMessage;
    THandle hIcon;
    char szTip[64];
};

// The record's bytes as the shell reads them: every offset and width fixed, little-endian.
static_assert(sizeof(void*) != 4 || sizeof(TNotifyIconData) == 88);
static_assert(sizeof(void*) != 4 || offsetof(TNotifyIconData, cbSize) == 0);
static_assert(sizeof(void*) != 4 || offsetof(TNotifyIconData, hWnd) == 4);
static_assert(sizeof(void*) != 4 || offsetof(TNotifyIconData, uID) == 8);
static_assert(sizeof(void*) != 4 || offsetof(TNotifyIconData, uFlags) == 12);
static_assert(sizeof(void*) != 4 || offsetof(TNotifyIconData, uCallbackMessage) == 16);
static_assert(sizeof(void*) != 4 || offsetof(TNotifyIconData, hIcon) == 20);
static_assert(sizeof(void*) != 4 || offsetof(TNotifyIconData, szTip) == 24);

constexpr std::uint32_t kNotifyIconDataSize = 88;
constexpr std::uint32_t kNifMessage = 1;
constexpr std::uint32_t kNifIcon = 2;
constexpr std::uint32_t kNifTip = 4;

enum class TNotifyIconMessage { kAdd, kModify, kDelete };

// Shell_NotifyIcon: true when the shell took the request.
bool ShellNotifyIcon(TNotifyIconMessage message, const TNotifyIconData& data);

}  // namespace toolkit
