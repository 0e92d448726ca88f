// The tray icon: its record, its writers, the messages of its hidden window and the application's hooks.
#include "rotator/TrayIcon.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "toolkit/Application.h"
#include "toolkit/Errors.h"
#include "toolkit/Input.h"

namespace rotator {

using toolkit::Application;
using toolkit::TNotifyIconMessage;

TTrayIcon::TTrayIcon(toolkit::TComponent* AOwner)
    : toolkit::TComponent(AOwner),
      window_([this](toolkit::TMessage& message) { TrayMessage(message); }),
      taskbarCreated_(toolkit::RegisteredMessage(std::string(kTaskbarCreatedMessage))) {
    assert(Application != nullptr);
    icon_.Assign(Application->Icon());
    iconData_ = {};
    iconData_.cbSize = toolkit::kNotifyIconDataSize;
    iconData_.hWnd = window_.Handle();
    iconData_.hIcon = icon_.Handle();
    SetTip(Application->Title());
    iconData_.uFlags = toolkit::kNifMessage | toolkit::kNifIcon;
    if (!Application->Title().empty()) {
        iconData_.uFlags |= toolkit::kNifTip;
    }
    iconData_.uCallbackMessage = kTrayCallbackMessage;
    if (!toolkit::ShellNotifyIcon(TNotifyIconMessage::kAdd, iconData_)) {
        throw toolkit::EOutOfResources(std::string(kCannotCreateIcon));
    }
    Application->OnMinimize = toolkit::TNotifyEvent(this, &TTrayIcon::AppMinimize);
    Application->OnRestore = toolkit::TNotifyEvent(this, &TTrayIcon::AppRestore);
}

TTrayIcon::~TTrayIcon() {
    toolkit::ShellNotifyIcon(TNotifyIconMessage::kDelete, iconData_);
    // Another tray icon may have taken the hooks since; they are then its own.
    if (Application->OnMinimize.Object() == this) {
        Application->OnMinimize = {};
    }
    if (Application->OnRestore.Object() == this) {
        Application->OnRestore = {};
    }
}

void TTrayIcon::ChangeHint(const std::string& hint) {
    if (hint == hint_) {
        return;
    }
    hint_ = hint;
    SetTip(hint_);
    if (hint_.empty()) {
        iconData_.uFlags &= ~toolkit::kNifTip;
    } else {
        iconData_.uFlags |= toolkit::kNifTip;
    }
    RefreshIcon();
}

void TTrayIcon::ChangeIcon(const toolkit::TIcon& icon) {
    if (&icon == &icon_) {
        return;
    }
    icon_.Assign(icon);
    iconData_.hIcon = icon.Handle();
    RefreshIcon();
}

void TTrayIcon::PopupAtCursor() {
    if (PopupMenu == nullptr) {
        return;
    }
    // While the application shows its taskbar entry, a window of it is in view and has its own menu.
    if (toolkit::IsWindowVisible(Application->Handle())) {
        return;
    }
    toolkit::TPoint at = toolkit::GetCursorPos();
    // The menu's owner must be the foreground window, or a click elsewhere does not close the menu.
    toolkit::SetForegroundWindow(Application->Handle());
    Application->ProcessMessages();
    PopupMenu->Popup(at.X, at.Y);
}

void TTrayIcon::DoClick() {
    if (OnClick) {
        OnClick(this);
    }
}

void TTrayIcon::DoDblClick() {
    if (OnDblClick) {
        OnDblClick(this);
    }
}

void TTrayIcon::RemoveIcon() { toolkit::ShellNotifyIcon(TNotifyIconMessage::kDelete, iconData_); }

void TTrayIcon::DoMouseMove(toolkit::TShiftState Shift, std::int32_t X, std::int32_t Y) {
    if (OnMouseMove) {
        OnMouseMove(this, Shift, X, Y);
    }
}

void TTrayIcon::DoMouseDown(toolkit::TMouseButton Button, toolkit::TShiftState Shift, std::int32_t X, std::int32_t Y) {
    if (OnMouseDown) {
        OnMouseDown(this, Button, Shift, X, Y);
    }
}

void TTrayIcon::DoMouseUp(toolkit::TMouseButton Button, toolkit::TShiftState Shift, std::int32_t X, std::int32_t Y) {
    if (OnMouseUp) {
        OnMouseUp(this, Button, Shift, X, Y);
    }
}

void TTrayIcon::TrayMessage(toolkit::TMessage& message) {
    message.Result = 0;
    if (message.Msg == toolkit::kWmQueryEndSession) {
        message.Result = 1;
    } else if (message.Msg == toolkit::kWmEndSession) {
        if (message.WParam != 0) {
            RemoveIcon();
        }
    } else if (message.Msg == kTrayCallbackMessage) {
        OnIconMouse(static_cast<std::uint32_t>(message.LParam));
    } else if (message.Msg == taskbarCreated_) {
        toolkit::ShellNotifyIcon(TNotifyIconMessage::kAdd, iconData_);
    } else if (message.Msg == toolkit::kWmDpiChanged) {
        // A program aware of each screen's dpi gets this on its top-level windows, hidden ones as this among them,
        // when the scale of their screen changes; this window lies at the primary screen's origin, the screen of
        // the taskbar's notification area, so its dpi is the one the icon is drawn at. Wine neither changes a
        // screen's dpi while programs run nor sends this, so there it is seen only as a test sends it.
        dpi_ = static_cast<int>((message.WParam >> 16) & 0xFFFF);
        if (OnDpiChanged) {
            OnDpiChanged(this);
        }
    }
}

void TTrayIcon::RefreshIcon() { toolkit::ShellNotifyIcon(TNotifyIconMessage::kModify, iconData_); }

void TTrayIcon::DoMinimize() {
    toolkit::ShowWindow(Application->Handle(), toolkit::TShowCommand::kHide);
    if (OnMinimize) {
        OnMinimize(this);
    }
}

void TTrayIcon::DoRestore() {
    toolkit::ShowWindow(Application->Handle(), toolkit::TShowCommand::kRestore);
    if (OnRestore) {
        OnRestore(this);
    }
}

void TTrayIcon::AppMinimize(toolkit::TComponent*) { DoMinimize(); }

void TTrayIcon::AppRestore(toolkit::TComponent*) { DoRestore(); }

toolkit::TShiftState TTrayIcon::CurrentShiftState() {
    toolkit::TShiftState shift;
    if (toolkit::GetKeyState(toolkit::TVirtualKey::kShift) < 0) {
        shift |= toolkit::ssShift;
    }
    if (toolkit::GetKeyState(toolkit::TVirtualKey::kControl) < 0) {
        shift |= toolkit::ssCtrl;
    }
    if (toolkit::GetKeyState(toolkit::TVirtualKey::kMenu) < 0) {
        shift |= toolkit::ssAlt;
    }
    return shift;
}

void TTrayIcon::OnIconMouse(std::uint32_t mouseMessage) {
    using namespace toolkit;
    const TShiftState keys = CurrentShiftState();
    const TPoint at = GetCursorPos();
    switch (mouseMessage) {
        case kWmMouseMove:
            DoMouseMove(keys, at.X, at.Y);
            break;
        case kWmLButtonDown:
            DoMouseDown(mbLeft, keys | ssLeft, at.X, at.Y);
            LeftPressed = true;
            break;
        case kWmLButtonUp:
            // A click is a release on the icon after a press on it, reported before the release itself.
            if (LeftPressed) {
                LeftPressed = false;
                DoClick();
            }
            DoMouseUp(mbLeft, keys | ssLeft, at.X, at.Y);
            break;
        case kWmRButtonDown:
            DoMouseDown(mbRight, keys | ssRight, at.X, at.Y);
            PopupAtCursor();
            break;
        case kWmRButtonUp:
            DoMouseUp(mbRight, keys | ssRight, at.X, at.Y);
            break;
        case kWmMButtonDown:
            DoMouseDown(mbMiddle, keys | ssMiddle, at.X, at.Y);
            break;
        case kWmMButtonUp:
            DoMouseUp(mbMiddle, keys | ssMiddle, at.X, at.Y);
            break;
        case kWmLButtonDblClk:
        case kWmRButtonDblClk:
        case kWmMButtonDblClk:
            DoDblClick();
            break;
        default:
            break;
    }
}

void TTrayIcon::SetTip(const std::string& text) {
    std::memset(iconData_.szTip, 0, sizeof iconData_.szTip);
    std::memcpy(iconData_.szTip, text.data(), std::min(text.size(), kTipLength));
}

}  // namespace rotator
