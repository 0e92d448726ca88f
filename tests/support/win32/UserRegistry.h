// Values of the current user's registry (the test prefix's) as a test lays out a client's keys, and the names of
// signatures as Outlook keeps them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <string>

namespace testing_support {

// Sets the value name of key, making the key where it is not there.
inline void SetUserValue(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, std::size_t size) {
    HKEY open = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &open, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(open, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    RegCloseKey(open);
}

// Outlook keeps the names of signatures as UTF-16 bytes with their closing zero, in binary values.
inline void SetOutlookBinary(const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    SetUserValue(key, name, REG_BINARY, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

}  // namespace testing_support
