// The controls of forms on Win32: child windows of the system's classes, and the shapes the form draws itself.
#include "toolkit/Controls.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/WideText.h"
#include "toolkit/Errors.h"
#include "toolkit/Messages.h"
#include "toolkit/win32/Handles.h"

namespace toolkit {
namespace {

HWND AsWindow(THandle handle) { return reinterpret_cast<HWND>(handle); }
HDC AsDc(THandle handle) { return reinterpret_cast<HDC>(handle); }

COLORREF ColourOf(TColor colour) { return colour == TColor::clBlack ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOWTEXT); }

// Owns a font of the system.
class FontHandle {
public:
    FontHandle(const TFont& font, int dpi) {
        LOGFONTW description = {};
        description.lfHeight = -MulDiv(font.Size, dpi, 72);
        description.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
        description.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(description.lfFaceName, platform::Widen(font.Name).c_str(), LF_FACESIZE);
        handle_ = CreateFontIndirectW(&description);
    }
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;
    ~FontHandle() {
        if (handle_ != nullptr) DeleteObject(handle_);
    }
    HFONT Get() const { return handle_; }

private:
    HFONT handle_ = nullptr;
};

}  // namespace

// A windowed control's child window and the font it was given; destroyed with the control.
struct TControl::Child {
    HWND window = nullptr;
    TFont design;  // the font as the description gives it, for each dpi the form meets
    std::unique_ptr<FontHandle> font;
    ~Child() {
        if (window != nullptr) DestroyWindow(window);
    }
};

TControl::TControl(TForm* form, const std::string& name, TBounds bounds)
    : TComponent(form), form_(form), bounds_(bounds) {
    SetName(name);
    form_->AddControl(this);
}

TControl::~TControl() { form_->RemoveControl(this); }

THandle TControl::Handle() const { return child_ ? reinterpret_cast<THandle>(child_->window) : 0; }

void TControl::CreateChild(const char* className, const std::string& text, std::uint32_t style, std::uint32_t exStyle,
                           const TFont* font) {
    child_ = std::make_unique<Child>();
    child_->window = CreateWindowExW(
        exStyle, platform::Widen(className).c_str(), platform::Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style,
        form_->Scale(bounds_.Left), form_->Scale(bounds_.Top), form_->Scale(bounds_.Width),
        form_->Scale(bounds_.Height), AsWindow(form_->Handle()), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (child_->window == nullptr) {
        throw EOutOfResources(std::string(kCannotCreateWindow));
    }
    child_->design = font ? *font : form_->Font();
    child_->font = std::make_unique<FontHandle>(child_->design, form_->Scale(96));
    SendMessageW(child_->window, WM_SETFONT, reinterpret_cast<WPARAM>(child_->font->Get()), FALSE);
}

void TControl::Rescale() {
    if (!child_) {
        return;
    }
    // The window takes the new font before the old one goes.
    auto font = std::make_unique<FontHandle>(child_->design, form_->Scale(96));
    SendMessageW(child_->window, WM_SETFONT, reinterpret_cast<WPARAM>(font->Get()), FALSE);
    child_->font = std::move(font);
    SetWindowPos(child_->window, nullptr, form_->Scale(bounds_.Left), form_->Scale(bounds_.Top),
                 form_->Scale(bounds_.Width), form_->Scale(bounds_.Height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::SetEnabled(bool enabled) {
    if (child_) {
        EnableWindow(child_->window, enabled ? TRUE : FALSE);
    }
}

void TControl::SetFocus() {
    if (child_) {
        ::SetFocus(child_->window);
    }
}

TLabel::TLabel(TForm* form, const std::string& name, TBounds bounds, const std::string& caption, const TFont* font,
               TLabelAccessKey accessKey)
    : TControl(form, name, bounds),
      caption_(caption),
      colour_(font ? font->Color : form->Font().Color),
      accessKey_(accessKey) {
    // A static control's access key moves the focus to the next control in tab order, as a dialog's does.
    CreateChild("STATIC", caption, SS_LEFT | (accessKey == akNextBox ? 0 : SS_NOPREFIX), 0, font);
    FitCaption();
}

void TLabel::Rescale() {
    TControl::Rescale();
    FitCaption();
}

void TLabel::FitCaption() {
    // A label is as large as its caption, as a form designer sized it in the designed font; where the system gives
    // a wider font for it, the label grows so that the caption is not wrapped away or cut off.
    HWND window = AsWindow(Handle());
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT text{};
    DrawTextW(dc, platform::Widen(caption_).c_str(), -1, &text,
              DT_CALCRECT | DT_SINGLELINE | (accessKey_ == akNextBox ? 0 : DT_NOPREFIX));
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    RECT designed;
    GetClientRect(window, &designed);
    if (text.right > designed.right || text.bottom > designed.bottom) {
        SetWindowPos(window, nullptr, 0, 0, std::max(text.right, designed.right),
                     std::max(text.bottom, designed.bottom), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

THandle TLabel::Colours(THandle deviceContext) {
    SetTextColor(AsDc(deviceContext), ColourOf(colour_));
    SetBkColor(AsDc(deviceContext), GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<THandle>(GetSysColorBrush(COLOR_BTNFACE));
}

TBevel::TBevel(TForm* form, const std::string& name, TBounds bounds, TBevelShape shape, TBevelStyle style)
    : TControl(form, name, bounds), shape_(shape), style_(style) {}

void TBevel::Paint(THandle deviceContext) {
    const TBounds& b = Bounds();
    RECT area{Form()->Scale(b.Left), Form()->Scale(b.Top), Form()->Scale(b.Left + b.Width),
              Form()->Scale(b.Top + b.Height)};
    UINT edge = style_ == bsLowered ? EDGE_ETCHED : EDGE_BUMP;
    DrawEdge(AsDc(deviceContext), &area, edge, shape_ == bsFrame ? BF_RECT : BF_BOTTOM);
}

TImage::TImage(TForm* form, const std::string& name, TBounds bounds, const TIcon& picture)
    : TControl(form, name, bounds) {
    picture_.Assign(picture);
}

void TImage::Paint(THandle deviceContext) {
    if (!picture_.Empty()) {
        DrawIconEx(AsDc(deviceContext), Form()->Scale(Bounds().Left), Form()->Scale(Bounds().Top),
                   reinterpret_cast<HICON>(picture_.Handle()), 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    }
}

TButton::TButton(TForm* form, const std::string& name, TBounds bounds, const std::string& caption,
                 TModalResult modalResult)
    : TControl(form, name, bounds), modalResult_(modalResult) {
    CreateChild("BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP, 0, nullptr);
}

void TButton::Click() {
    if (modalResult_ != mrNone) {
        Form()->SetModalResult(modalResult_);
    }
    if (OnClick) {
        OnClick(this);
    }
}

void TButton::Notify(std::uint32_t code) {
    if (code == BN_CLICKED) {
        Click();
    }
}

TMemo::TMemo(TForm* form, const std::string& name, TBounds bounds, TScrollStyle scrollBars)
    : TControl(form, name, bounds) {
    const DWORD scrollStyle = scrollBars == ssVertical ? WS_VSCROLL : 0;
    CreateChild("EDIT", "", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_TABSTOP | scrollStyle, WS_EX_CLIENTEDGE,
                nullptr);
    SendMessageW(AsWindow(Handle()), EM_LIMITTEXT, kCapacity, 0);
}

std::string TMemo::Text() const {
    int length = GetWindowTextLengthW(AsWindow(Handle()));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    length = GetWindowTextW(AsWindow(Handle()), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return platform::Narrow(text);
}

// The text goes in through the wide call, so that a UTF-8 signature shows its letters (an 8-bit one is read in the
// ANSI code page, as before); the capacity counts the characters the box holds, UTF-16 units.
void TMemo::SetText(const std::string& text) {
    const std::wstring wide = platform::Widen(text);
    if (wide.size() > kCapacity || !SetWindowTextW(AsWindow(Handle()), wide.c_str())) {
        throw EInvalidOperation(std::string(kMemoTooLarge));
    }
}

THandle TMemo::Colours(THandle deviceContext) {
    // Read-only, but with the colours of a text box one can read from, not those of a disabled one.
    SetTextColor(AsDc(deviceContext), GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(AsDc(deviceContext), GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<THandle>(GetSysColorBrush(COLOR_WINDOW));
}

std::string LoadTextFile(const std::string& path) {
    // Every sharing granted: a mail client holds its signature file open while it reads or composes, and a
    // launcher's pass must still be able to replace the file while the viewer reads it.
    KernelHandle file(CreateFileW(platform::Widen(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw EFOpenError(std::string(kCannotOpenFile) + path);
    }
    std::string text;
    char buffer[16384];
    DWORD got = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    return text;
}

}  // namespace toolkit
