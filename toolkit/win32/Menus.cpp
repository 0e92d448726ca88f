// Popup menus on Win32: a system menu made for each showing, tracked until it closes.
#include "toolkit/Menus.h"

#include <windows.h>

#include <cassert>
#include <string>

#include "platform/win32/WideText.h"
#include "toolkit/Application.h"
#include "toolkit/Messages.h"

namespace toolkit {

namespace {

// Owns one menu of the system.
class MenuHandle {
public:
    MenuHandle() : handle_(CreatePopupMenu()) {}
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    ~MenuHandle() {
        if (handle_ != nullptr) {
            DestroyMenu(handle_);
        }
    }

    HMENU Get() const { return handle_; }

private:
    HMENU handle_;
};

constexpr UINT kAlignmentFlags[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};

}  // namespace

TMenuItem::TMenuItem(TPopupMenu* menu) : TComponent(menu) {}

void TMenuItem::SetCaption(const std::string& caption) {
    if (caption != caption_) {
        caption_ = caption;
    }
}

void TMenuItem::SetChecked(bool checked) {
    if (checked != checked_) {
        checked_ = checked;
    }
}

void TMenuItem::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

void TPopupMenu::SetAlignment(TPopupAlignment alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
    }
}

void TPopupMenu::Popup(std::int32_t X, std::int32_t Y) {
    assert(Application != nullptr);
    MenuHandle menu;
    if (menu.Get() == nullptr) {
        return;
    }
    // Item k of the system menu carries the command k + 1, as 0 means that nothing was chosen.
    for (int index = 0; index < ComponentCount(); ++index) {
        auto* item = dynamic_cast<TMenuItem*>(Components(index));
        if (item == nullptr) {
            continue;
        }
        if (item->Caption() == "-") {
            AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu.Get(), MF_STRING | (item->Checked() ? MF_CHECKED : MF_UNCHECKED),
                        static_cast<UINT_PTR>(index + 1), platform::Widen(item->Caption()).c_str());
        }
    }
    HWND owner = reinterpret_cast<HWND>(Application->Handle());
    UINT flags = kAlignmentFlags[alignment_] | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY;
    int command = TrackPopupMenu(menu.Get(), flags, X, Y, 0, owner, nullptr);
    // Windows' rule for the menu of a notification icon, whose owner was made the foreground window first: a
    // message to the owner right after the menu returns, or the next menu may close as soon as it opens.
    PostMessageW(owner, kWmNull, 0, 0);
    if (command > 0 && command <= ComponentCount()) {
        static_cast<TMenuItem*>(Components(command - 1))->Click();
    }
}

}  // namespace toolkit
