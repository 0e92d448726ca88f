// The toolkit's popup menus: their items and check marks, their place, and the click that comes after they close.
#include "toolkit/Menus.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "support/win32/BoxReader.h"
#include "support/win32/MessagePump.h"
#include "support/win32/ToolkitFixtures.h"
#include "toolkit/Component.h"

namespace {

using testing_support::Milliseconds;
using testing_support::ToolkitTest;
using toolkit::TComponent;

// What a popup menu showed, read from inside this process while it was open.
struct MenuSeen {
    std::vector<std::string> items;  // "-" for a separator, a leading "*" for a check mark
    RECT place{};
};

// Reads the open popup menu of this process on another thread, then sends it the keys.
class MenuReader {
public:
    explicit MenuReader(std::vector<WPARAM> keys) : reader_([this, keys] { Read(keys); }) {}
    ~MenuReader() {
        if (reader_.joinable()) {
            reader_.join();
        }
    }

    MenuSeen Finish() {
        reader_.join();
        return seen_;
    }

private:
    void Read(const std::vector<WPARAM>& keys) {
        HWND menuWindow = nullptr;
        for (int wait = 0; wait < 1000 && menuWindow == nullptr; ++wait) {
            menuWindow = testing_support::FindProcessWindow(GetCurrentProcessId(), "#32768");
            std::this_thread::sleep_for(Milliseconds(20));
        }
        if (menuWindow == nullptr) {
            return;
        }
        GetWindowRect(menuWindow, &seen_.place);
        auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            seen_.items.push_back((state & MF_SEPARATOR) ? "-" : std::string(state & MF_CHECKED ? "*" : "") + text);
        }
        for (WPARAM key : keys) {
            PostMessageA(menuWindow, WM_KEYDOWN, key, 0);
        }
    }

    MenuSeen seen_;
    std::thread reader_;
};

class PopupMenuTest : public ToolkitTest {
protected:
    PopupMenuTest() : menu(nullptr) {
        for (const char* caption : {"One", "-", "Two", "Three"}) {
            auto* item = new toolkit::TMenuItem(&menu);
            item->SetCaption(caption);
            item->OnClick = {this, [this, caption](TComponent* sender) {
                                 clicked += caption;
                                 senderWasItem = senderWasItem && dynamic_cast<toolkit::TMenuItem*>(sender);
                                 menuOpenAtClick = menuOpenAtClick ||
                                                   testing_support::FindProcessWindow(GetCurrentProcessId(), "#32768");
                             }};
        }
        static_cast<toolkit::TMenuItem*>(menu.Components(2))->SetChecked(true);
    }

    // Whether a null message waits for the application window.
    bool NullMessageWaits() {
        MSG message;
        bool found = false;
        while (PeekMessageA(&message, reinterpret_cast<HWND>(application.Handle()), 0, 0, PM_REMOVE)) {
            found = found || message.message == WM_NULL;
        }
        return found;
    }

    toolkit::TPopupMenu menu;
    std::string clicked;
    bool senderWasItem = true;
    bool menuOpenAtClick = false;
};

TEST_F(PopupMenuTest, ShowsItsItemsWithCheckMarksAndClicksTheOneChosenAfterItHasClosed) {
    MenuReader reader({VK_DOWN, VK_DOWN, VK_RETURN});
    menu.Popup(200, 200);
    MenuSeen seen = reader.Finish();
    EXPECT_EQ(seen.items, (std::vector<std::string>{"One", "-", "*Two", "Three"}));
    EXPECT_EQ(clicked, "Two");
    EXPECT_TRUE(senderWasItem);
    EXPECT_FALSE(menuOpenAtClick);
    EXPECT_TRUE(NullMessageWaits());
}

struct AlignmentCase {
    const char* name;
    toolkit::TPopupAlignment alignment;
    // Where the point lies across the menu: 0 its left edge, 1 its middle, 2 its right edge.
    int across;
};

class PopupAlignment : public PopupMenuTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(PopupAlignment, PutsTheMenuAtThePointAsItsAlignmentSaysAndClicksNothingOnEscape) {
    menu.SetAlignment(GetParam().alignment);
    MenuReader reader({VK_ESCAPE});
    menu.Popup(200, 200);
    MenuSeen seen = reader.Finish();
    EXPECT_EQ(seen.place.top, 200);
    int across = seen.place.left + (seen.place.right - seen.place.left) * GetParam().across / 2;
    EXPECT_NEAR(across, 200, 1);
    EXPECT_EQ(clicked, "");
    EXPECT_TRUE(NullMessageWaits());
}

INSTANTIATE_TEST_SUITE_P(Menus, PopupAlignment,
                         ::testing::Values(AlignmentCase{"Left", toolkit::paLeft, 0},
                                           AlignmentCase{"Center", toolkit::paCenter, 1},
                                           AlignmentCase{"Right", toolkit::paRight, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
