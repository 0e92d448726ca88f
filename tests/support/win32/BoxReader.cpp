// Message boxes read as a user sees them: the icon is told by the pixels on the screen, which works across processes.
#include "support/win32/BoxReader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <thread>
#include <utility>

#include "platform/win32/WideText.h"
#include "toolkit/win32/WindowLists.h"

namespace testing_support {
namespace {

constexpr int kTextId = 0xFFFF;  // the message text of a box
constexpr int kIconId = 0x0440;  // the icon of a box
constexpr int kIconSize = 32;
constexpr UINT kTextTimeout = 5000;  // milliseconds a busy program may take to answer
constexpr unsigned kPlacesToTry = 8;

// The pixels of a 32 x 32 area of dc, as one string for comparison.
std::string Pixels(HDC dc, int x, int y) {
    std::string pixels;
    for (int row = 0; row < kIconSize; ++row) {
        for (int column = 0; column < kIconSize; ++column) {
            COLORREF colour = GetPixel(dc, x + column, y + row);
            pixels.append(reinterpret_cast<const char*>(&colour), sizeof colour);
        }
    }
    return pixels;
}

// The system icon drawn as a box draws it, over the box's background.
std::string ReferenceIcon(LPCSTR which, HDC screen) {
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kIconSize, kIconSize);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT area{0, 0, kIconSize, kIconSize};
    FillRect(memory, &area, GetSysColorBrush(COLOR_3DFACE));
    DrawIcon(memory, 0, 0, LoadIconA(nullptr, which));
    std::string pixels = Pixels(memory, 0, 0);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

// Which system icon the box shows, told apart by the pixels on the screen.
std::string IconOf(HWND box) {
    HWND icon = GetDlgItem(box, kIconId);
    if (!icon || !IsWindowVisible(icon)) {
        return "none";
    }
    RECT place;
    GetWindowRect(icon, &place);
    HDC screen = GetDC(nullptr);
    std::string shown = Pixels(screen, place.left, place.top);
    const std::array<std::pair<const char*, LPCSTR>, 4> known{
        {{"warning", IDI_WARNING}, {"error", IDI_ERROR}, {"information", IDI_INFORMATION}, {"question", IDI_QUESTION}}};
    std::string best = "unknown";
    std::size_t bestSame = 0;
    for (const auto& [name, which] : known) {
        std::string reference = ReferenceIcon(which, screen);
        std::size_t same = 0;
        for (std::size_t i = 0; i < reference.size(); i += sizeof(COLORREF)) {
            same += reference.compare(i, sizeof(COLORREF), shown, i, sizeof(COLORREF)) == 0;
        }
        if (same > bestSame) {
            bestSame = same;
            best = name;
        }
    }
    ReleaseDC(nullptr, screen);
    // Anything short of a near-perfect match is no icon a user would recognise.
    return bestSame * 10 >= std::size_t{kIconSize} * kIconSize * 9 ? best : "unknown";
}

// A number that two boxes are unlikely to share, for each attempt anew.
std::uint32_t Scatter(std::uint32_t handle, std::uint32_t attempt) {
    std::uint32_t mixed = handle ^ (attempt * 0x9E3779B9u);
    mixed = (mixed ^ (mixed >> 16)) * 0x45D9F3Bu;
    return mixed ^ (mixed >> 16);
}

// The box is on top and painted where its icon is: every corner of the icon shows the box itself.
bool IconInSight(HWND box) {
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Let the box paint itself before it is read off the screen.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    HWND icon = GetDlgItem(box, kIconId);
    if (!icon || !IsWindowVisible(icon)) {
        return true;
    }
    RECT place;
    GetWindowRect(icon, &place);
    const POINT corners[] = {{place.left, place.top},
                             {place.right - 1, place.top},
                             {place.left, place.bottom - 1},
                             {place.right - 1, place.bottom - 1}};
    return std::all_of(std::begin(corners), std::end(corners),
                       [box](POINT corner) { return GetAncestor(WindowFromPoint(corner), GA_ROOT) == box; });
}

}  // namespace

// Read as the user sees it, through the wide call, and handed back in UTF-8: text that a program put in as UTF-8
// bytes through an 8-bit call reads back garbled, as it shows.
std::string WindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kTextTimeout, &length)) {
        return "";
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                             kTextTimeout, &copied)) {
        return "";
    }
    text.resize(copied);
    return platform::Narrow(text);
}

HWND FindProcessWindow(DWORD processId, const std::string& className) {
    for (HWND window : toolkit::TopLevelWindows()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (owner == processId && className == name && IsWindowVisible(window)) {
            return window;
        }
    }
    return nullptr;
}

Box ReadBox(HWND box) {
    // Boxes of programs that run side by side open at the same place: while another window covers this one's icon,
    // the box moves to one of the box-sized places of the screen, picked by its handle so that two boxes part.
    for (unsigned attempt = 0; attempt < kPlacesToTry && !IconInSight(box); ++attempt) {
        RECT place;
        GetWindowRect(box, &place);
        const int width = place.right - place.left;
        const int height = place.bottom - place.top;
        const unsigned columns = std::max(1, GetSystemMetrics(SM_CXSCREEN) / width);
        const unsigned rows = std::max(1, GetSystemMetrics(SM_CYSCREEN) / height);
        const unsigned cell =
            Scatter(static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(box)), attempt) % (columns * rows);
        SetWindowPos(box, HWND_TOPMOST, static_cast<int>(cell % columns) * width,
                     static_cast<int>(cell / columns) * height, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // A window of a program that runs side by side can still pass over the icon for a moment: look again.
    std::string icon = IconOf(box);
    for (unsigned look = 0; look < kPlacesToTry && icon == "unknown"; ++look) {
        IconInSight(box);
        icon = IconOf(box);
    }
    return {WindowText(box), WindowText(GetDlgItem(box, kTextId)), icon};
}

}  // namespace testing_support
