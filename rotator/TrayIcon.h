// The tray icon: a component that shows one icon with a tooltip in the notification area while it exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/Component.h"
#include "toolkit/Graphics.h"
#include "toolkit/Menus.h"
#include "toolkit/Messages.h"
#include "toolkit/Shell.h"
#include "toolkit/Window.h"

namespace rotator {

// The message the shell sends the hidden window for mouse activity on the icon.
constexpr std::uint32_t kTrayCallbackMessage = toolkit::kWmUser + 1;
// The most characters of the tooltip that the record holds, before its zero byte.
constexpr std::size_t kTipLength = 63;
// What the shell broadcasts when the taskbar is created anew, after the shell restarted; icons are added again.
constexpr std::string_view kTaskbarCreatedMessage = "TaskbarCreated";
constexpr std::string_view kCannotCreateIcon = "Cannot create shell notification icon";

// Turns mouse activity on its icon into events, pops up PopupMenu on a right press while the application is
// minimized, and takes the application's minimize and restore hooks so that a minimized application leaves the
// taskbar. Requires the application object; everything runs on the user-interface thread.
class TTrayIcon : public toolkit::TComponent {
public:
    // Adds the icon, with the application's icon and title, and takes the hooks; when the shell refuses the
    // icon, an EOutOfResources error and no component.
    explicit TTrayIcon(toolkit::TComponent* AOwner);
    // Removes the icon and gives the hooks back, if they are still the ones it installed.
    ~TTrayIcon() override;

    const toolkit::TNotifyIconData& IconData() const { return iconData_; }

    const std::string& Hint() const { return hint_; }
    virtual void ChangeHint(const std::string& hint);
    const toolkit::TIcon& Icon() const { return icon_; }
    // Shares the image of icon, and so its handle.
    virtual void ChangeIcon(const toolkit::TIcon& icon);

    // A menu that must outlive the component: it is not told of the menu's end.
    toolkit::TPopupMenu* PopupMenu = nullptr;
    toolkit::TNotifyEvent OnClick;
    toolkit::TNotifyEvent OnDblClick;
    toolkit::TNotifyEvent OnMinimize;
    toolkit::TMouseMoveEvent OnMouseMove;
    toolkit::TMouseEvent OnMouseDown;
    toolkit::TMouseEvent OnMouseUp;
    toolkit::TNotifyEvent OnRestore;
    // Called when the dpi of the screen with the icon's window changes, the dpi the notification area is then
    // drawn at, which Dpi gives; the icon is to be changed for one drawn for it.
    toolkit::TNotifyEvent OnDpiChanged;
    // The dpi the system last told of, or 0 (the system's own) before any change.
    int Dpi() const { return dpi_; }

protected:
    virtual void PopupAtCursor();
    virtual void DoClick();
    virtual void DoDblClick();
    virtual void RemoveIcon();
    virtual void DoMouseMove(toolkit::TShiftState Shift, std::int32_t X, std::int32_t Y);
    virtual void DoMouseDown(toolkit::TMouseButton Button, toolkit::TShiftState Shift, std::int32_t X, std::int32_t Y);
    virtual void DoMouseUp(toolkit::TMouseButton Button, toolkit::TShiftState Shift, std::int32_t X, std::int32_t Y);
    // Every message of the hidden window comes here; none goes on to the system's default handling.
    virtual void TrayMessage(toolkit::TMessage& message);
    virtual void RefreshIcon();
    virtual void DoMinimize();
    virtual void DoRestore();

    void AppMinimize(toolkit::TComponent* Sender);
    void AppRestore(toolkit::TComponent* Sender);
    // The keys held down, without any mouse button.
    static toolkit::TShiftState CurrentShiftState();

private:
    // The callback's mouse message, as lParam carries it.
    void OnIconMouse(std::uint32_t mouseMessage);
    void SetTip(const std::string& text);

    toolkit::TNotifyIconData iconData_{};
    toolkit::TIcon icon_;
    int dpi_ = 0;
    std::string hint_;
    bool LeftPressed = false;
    toolkit::TMessageWindow window_;
    std::uint32_t taskbarCreated_;
};

}  // namespace rotator
