// Forms built from form descriptions: the window itself, its controls in order, modal display and release.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Component.h"
#include "toolkit/Types.h"

namespace toolkit {

class TControl;
class TPopupMenu;

enum TBorderStyle : std::uint8_t {
    bsSingle,  // a fixed single-line border, not resizable
    bsDialog,  // a dialog border, not resizable
};
enum TFormStyle : std::uint8_t { fsNormal, fsStayOnTop };
enum TPosition : std::uint8_t { poDesigned, poScreenCenter };
enum TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;

enum class TColor : std::uint8_t { clWindowText, clBlack };

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points
    bool Bold = false;
    TColor Color = TColor::clWindowText;
};

// What a form description says of the window itself; places and sizes in pixels at 96 dots per inch.
struct TFormDescription {
    std::string ClassName;  // the window class, after the form's class: "TForm1"
    std::string Name;
    std::string Caption;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
    TBorderStyle BorderStyle = bsSingle;
    bool SystemMenu = false;  // border icons: the system menu and with it the title-bar buttons
    TFormStyle FormStyle = fsNormal;
    TPosition Position = poDesigned;
    TFont Font;
    bool Visible = false;
};

using TCloseEvent = TEvent<TComponent*, TCloseAction&>;

// A top-level window owned by the application window. A derived form builds its components in the order of its
// description in its constructor and then calls Loaded. The first form created is the application's main form:
// closing it ends the message loop.
class TForm : public TComponent {
public:
    TForm(TComponent* AOwner, const TFormDescription& description);
    ~TForm() override;

    THandle Handle() const;
    const TFont& Font() const { return font_; }
    // A length of the description in pixels of this screen.
    std::int32_t Scale(std::int32_t pixelsAt96Dpi) const;

    // The window's outer place and size on the screen.
    std::int32_t Left() const;
    std::int32_t Top() const;
    std::int32_t Width() const;
    std::int32_t Height() const;
    void MoveTo(std::int32_t left, std::int32_t top);
    // Left = (screen width - width) / 2 and top likewise, each at least 0.
    void CenterOnScreen();
    // Gives the window a new inner height, in pixels at 96 dpi as the description's; kept at a change of dpi.
    void SetClientHeight(std::int32_t pixelsAt96Dpi);

    bool Visible() const;
    void Show();
    void Hide();
    // Shows the form with the program's other windows disabled and returns its modal result once it is closed.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    // Asks the form to close: OnClose decides what happens; the main form ends the program.
    void Close();
    // Destroys the form once the message being handled is finished.
    void Release();

    void SetActiveControl(TControl* control) { activeControl_ = control; }
    bool IsMainForm() const;

    TPopupMenu* PopupMenu = nullptr;
    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

protected:
    // The end of construction: OnCreate, then the window is shown if the description says so.
    void Loaded();

private:
    friend class TControl;
    class Window;

    void AddControl(TControl* control) { controls_.push_back(control); }
    void RemoveControl(TControl* control);

    TFormDescription description_;
    TFont font_;
    std::unique_ptr<Window> window_;
    std::vector<TControl*> controls_;  // in the order of the description; not owned here
    TControl* activeControl_ = nullptr;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
};

}  // namespace toolkit
