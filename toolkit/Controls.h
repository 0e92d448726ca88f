// The controls a form description places on a form: labels, bevels, pictures, push buttons and text boxes.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "toolkit/Component.h"
#include "toolkit/Forms.h"
#include "toolkit/Graphics.h"
#include "toolkit/Types.h"

namespace toolkit {

// An operation the control cannot carry out, such as a text too long for a text box.
class EInvalidOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be opened.
class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A place and size on the form, in pixels at 96 dots per inch.
struct TBounds {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// A control of a form, owned by it. A windowed control has a child window of its own; a graphic one is drawn by
// the form.
class TControl : public TComponent {
public:
    TControl(TForm* form, const std::string& name, TBounds bounds);
    ~TControl() override;

    TForm* Form() const { return form_; }
    const TBounds& Bounds() const { return bounds_; }
    // The child window, or 0 for a control that the form draws.
    THandle Handle() const;

    // Drawing of a graphic control onto the form's device context.
    virtual void Paint(THandle /*deviceContext*/) {}
    // A notification of the child window to its form (WM_COMMAND's code).
    virtual void Notify(std::uint32_t /*code*/) {}
    // Colours of a child window that the form is asked for; 0 leaves them to the system.
    virtual THandle Colours(THandle /*deviceContext*/) { return 0; }
    // Places the child window anew, with its font made anew, at the form's present dpi (a form moved to a screen
    // of another dpi); a graphic control takes the new dpi when it is next drawn.
    virtual void Rescale();

    // Whether the child window takes the mouse and the keyboard; a graphic control has none to change.
    void SetEnabled(bool enabled);
    // Gives the child window the keyboard focus.
    void SetFocus();

protected:
    // Makes the child window of a windowed control, in tab order after those made before it.
    void CreateChild(const char* className, const std::string& text, std::uint32_t style, std::uint32_t exStyle,
                     const TFont* font);

private:
    struct Child;
    TForm* form_;
    TBounds bounds_;
    std::unique_ptr<Child> child_;
};

enum TLabelAccessKey : std::uint8_t {
    akNone,     // an ampersand in the caption shows as it is
    akNextBox,  // an ampersand marks the access key, which takes the keyboard to the control made after the label
};

class TLabel : public TControl {
public:
    // A label in the form's font, or in font where one is given.
    TLabel(TForm* form, const std::string& name, TBounds bounds, const std::string& caption,
           const TFont* font = nullptr, TLabelAccessKey accessKey = akNone);
    THandle Colours(THandle deviceContext) override;
    void Rescale() override;

private:
    // Grows the label where the system's font needs more room for the caption than the description gives.
    void FitCaption();

    std::string caption_;
    TColor colour_;
    TLabelAccessKey accessKey_;
};

enum TBevelShape : std::uint8_t { bsFrame, bsBottomLine };
enum TBevelStyle : std::uint8_t { bsLowered, bsRaised };

class TBevel : public TControl {
public:
    TBevel(TForm* form, const std::string& name, TBounds bounds, TBevelShape shape, TBevelStyle style);
    void Paint(THandle deviceContext) override;

private:
    TBevelShape shape_;
    TBevelStyle style_;
};

// A picture: the icon drawn at the top-left corner in its own size.
class TImage : public TControl {
public:
    TImage(TForm* form, const std::string& name, TBounds bounds, const TIcon& picture);
    void Paint(THandle deviceContext) override;

private:
    TIcon picture_;
};

class TButton : public TControl {
public:
    // An ampersand in caption marks the access key. A modal result other than mrNone closes a modal form.
    TButton(TForm* form, const std::string& name, TBounds bounds, const std::string& caption,
            TModalResult modalResult = mrNone);
    // As a press of the button: the form gets the modal result, then OnClick.
    void Click();
    void Notify(std::uint32_t code) override;

    TNotifyEvent OnClick;

private:
    TModalResult modalResult_;
};

// A read-only multi-line text box whose long lines wrap at its width, with no scroll bars.
// Whether a text box has a vertical scroll bar.
enum TScrollStyle { ssNone, ssVertical };

class TMemo : public TControl {
public:
    // Characters one text box holds; more is refused.
    static constexpr std::size_t kCapacity = 65535;

    TMemo(TForm* form, const std::string& name, TBounds bounds, TScrollStyle scrollBars = ssNone);
    std::string Text() const;
    // Replaces the whole text; lines end in carriage return and line feed. A text beyond the capacity is refused
    // with "Text exceeds memo capacity".
    void SetText(const std::string& text);
    THandle Colours(THandle deviceContext) override;
};

// The whole content of a file as 8-bit text, opened for reading with every sharing granted; "Cannot open file
// <path>" when it cannot be opened.
std::string LoadTextFile(const std::string& path);

}  // namespace toolkit
