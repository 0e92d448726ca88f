// A test host for the tray icon: it owns tray icons as its test commands and writes every event they raise, and
// every record they hand the shell, into a log file. Argument: the log file.
#include <windows.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "rotator/TrayIcon.h"
#include "support/win32/BoxReader.h"
#include "support/win32/TrayHostCommands.h"
#include "toolkit/Application.h"
#include "toolkit/Errors.h"
#include "toolkit/Graphics.h"
#include "toolkit/Menus.h"
#include "toolkit/Window.h"

namespace {

using testing_support::TrayHostCommand;
using toolkit::TComponent;

class Log {
public:
    explicit Log(std::string path) : path_(std::move(path)) {}
    void Write(const std::string& line) const {
        std::ofstream(path_, std::ios::app | std::ios::binary) << line << '\n';
    }

private:
    std::string path_;
};

constexpr char kDigits[] = "0123456789abcdef";

std::string Hex(const void* data, std::size_t size) {
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        auto byte = static_cast<const unsigned char*>(data)[i];
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::string MouseText(toolkit::TShiftState shift, std::int32_t x, std::int32_t y) {
    return std::to_string(shift.Bits()) + " " + std::to_string(x) + " " + std::to_string(y);
}

int IconSide(const toolkit::TIcon& icon) {
    ICONINFO info{};
    if (!GetIconInfo(reinterpret_cast<HICON>(icon.Handle()), &info)) {
        return 0;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// A tray icon whose every event, and every call to the shell after its construction, goes into the log.
class LoggedTray : public rotator::TTrayIcon {
public:
    LoggedTray(const std::string& name, const Log& log) : rotator::TTrayIcon(nullptr), log_(log) {
        SetName(name);
        OnClick = {this, [this](TComponent* sender) { Write(sender, "Click"); }};
        OnDblClick = {this, [this](TComponent* sender) { Write(sender, "DblClick"); }};
        OnMinimize = {this, [this](TComponent* sender) { Write(sender, "Minimize"); }};
        OnRestore = {this, [this](TComponent* sender) { Write(sender, "Restore"); }};
        // The program's small icon as the rotator loads it for the new dpi, with the side of its image.
        OnDpiChanged = {this, [this](TComponent* sender) {
                            toolkit::TIcon small;
                            const bool loaded = small.LoadProgramIcon(toolkit::TIconSize::kSmall, Dpi());
                            Write(sender, "DpiChanged " + std::to_string(Dpi()) + " " +
                                              (loaded ? std::to_string(IconSide(small)) : std::string("none")));
                        }};
        OnMouseMove = {this, [this](TComponent* sender, toolkit::TShiftState shift, std::int32_t x, std::int32_t y) {
                           Write(sender, "MouseMove " + MouseText(shift, x, y));
                       }};
        OnMouseDown = {this, [this](TComponent* sender, toolkit::TMouseButton button, toolkit::TShiftState shift,
                                    std::int32_t x, std::int32_t y) {
                           Write(sender, "MouseDown " + std::to_string(button) + " " + MouseText(shift, x, y));
                       }};
        OnMouseUp = {this, [this](TComponent* sender, toolkit::TMouseButton button, toolkit::TShiftState shift,
                                  std::int32_t x, std::int32_t y) {
                         Write(sender, "MouseUp " + std::to_string(button) + " " + MouseText(shift, x, y));
                     }};
    }

    void WriteRecord() const { log_.Write(Name() + " Record " + Hex(&IconData(), sizeof IconData())); }

protected:
    void RefreshIcon() override {
        log_.Write(Name() + " Refresh");
        rotator::TTrayIcon::RefreshIcon();
    }
    void RemoveIcon() override {
        log_.Write(Name() + " Remove");
        rotator::TTrayIcon::RemoveIcon();
    }

private:
    void Write(TComponent* sender, const std::string& what) const { log_.Write(sender->Name() + " " + what); }

    const Log& log_;
};

class Host {
public:
    explicit Host(const Log& log)
        : log_(log), menu_(nullptr), window_([this](toolkit::TMessage& message) { OnMessage(message); }) {
        auto* item = new toolkit::TMenuItem(&menu_);
        item->SetCaption("Item");
        otherIcon_.SetHandle(reinterpret_cast<toolkit::THandle>(CopyIcon(LoadIconA(nullptr, IDI_WARNING))));
        log_.Write("Ready " + std::to_string(window_.Handle()) + " " + std::to_string(toolkit::Application->Handle()) +
                   " " + std::to_string(toolkit::Application->Icon().Handle()) + " " +
                   std::to_string(otherIcon_.Handle()));
    }

private:
    void OnMessage(toolkit::TMessage& message) {
        if (message.Msg == testing_support::kTrayHostMarkerMessage) {
            log_.Write("Marker " + std::to_string(message.WParam) +
                       " menu=" + (testing_support::FindProcessWindow(GetCurrentProcessId(), "#32768") ? "1" : "0"));
            return;
        }
        if (message.Msg != WM_COPYDATA) {
            window_.Default(message);
            return;
        }
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(message.LParam);
        std::string text(static_cast<const char*>(data->lpData), data->cbData);
        std::size_t tab = text.find('\t');
        OnCommand(static_cast<TrayHostCommand>(data->dwData), text.substr(0, tab),
                  tab == std::string::npos ? "" : text.substr(tab + 1));
        message.Result = 1;
    }

    void OnCommand(TrayHostCommand command, const std::string& name, const std::string& argument) {
        switch (command) {
            case TrayHostCommand::kCreate:
                trays_[name] = std::make_unique<LoggedTray>(name, log_);
                trays_[name]->WriteRecord();
                break;
            case TrayHostCommand::kDestroy:
                trays_.erase(name);
                log_.Write(name + " Destroyed");
                break;
            case TrayHostCommand::kHint:
                trays_.at(name)->ChangeHint(argument);
                log_.Write(name + " Hint " + std::to_string(trays_.at(name)->Hint().size()));
                trays_.at(name)->WriteRecord();
                break;
            case TrayHostCommand::kIcon:
                trays_.at(name)->ChangeIcon(argument == "own" ? trays_.at(name)->Icon() : otherIcon_);
                trays_.at(name)->WriteRecord();
                break;
            case TrayHostCommand::kPopup:
                trays_.at(name)->PopupMenu = argument == "on" ? &menu_ : nullptr;
                break;
            case TrayHostCommand::kKeys:
                SetKeys(std::stoi(argument));
                break;
            case TrayHostCommand::kMinimize:
                toolkit::Application->Minimize();
                break;
            case TrayHostCommand::kRestore:
                toolkit::Application->Restore();
                break;
            case TrayHostCommand::kRecord:
                trays_.at(name)->WriteRecord();
                break;
            case TrayHostCommand::kEndMenu:
                EndMenu();
                break;
            case TrayHostCommand::kTitle:
                toolkit::Application->SetTitle(argument);
                break;
        }
    }

    // The keyboard state of this thread, which is what GetKeyState reports.
    static void SetKeys(int bits) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        auto set = [&keys](int key, bool down) { keys[key] = down ? 0x80 : 0; };
        set(VK_SHIFT, bits & 1);
        set(VK_MENU, bits & 2);
        set(VK_CONTROL, bits & 4);
        set(VK_LBUTTON, bits & 8);
        SetKeyboardState(keys);
    }

    const Log& log_;
    toolkit::TPopupMenu menu_;
    toolkit::TIcon otherIcon_;
    std::map<std::string, std::unique_ptr<LoggedTray>> trays_;
    toolkit::TMessageWindow window_;
};

}  // namespace

int main(int argc, char** argv) {
    const Log log(argc > 1 ? argv[1] : "TrayHost.log");
    return toolkit::GuardedMain([&log] {
        toolkit::TApplication application;
        application.SetTitle("Tray Host");
        Host host(log);
        application.Run();
    });
}
