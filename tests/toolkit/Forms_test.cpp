// The toolkit's forms: a form laid out again from its 96-dpi design when it moves to a screen of another dpi.
#include "toolkit/Forms.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/win32/ToolkitFixtures.h"
#include "toolkit/Controls.h"

namespace {

using testing_support::ToolkitTest;

// A control's place in its form's client area.
RECT PlaceInForm(HWND control, HWND form) {
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

LONG FontHeight(HWND control) {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

TEST_F(ToolkitTest, AFormMovedToAScreenOfAnotherDpiLaysItselfOutAgainAtThatDpi) {
    toolkit::TFormDescription description;
    description.ClassName = "TDpiForm";
    description.ClientWidth = 200;
    description.ClientHeight = 100;
    auto* form = new toolkit::TForm(&application, description);
    auto* label = new toolkit::TLabel(form, "Label1", {8, 8, 40, 13}, "A label");
    auto* button = new toolkit::TButton(form, "Button1", {8, 40, 75, 25}, "Ok");
    HWND window = reinterpret_cast<HWND>(form->Handle());
    HWND buttonWindow = reinterpret_cast<HWND>(button->Handle());
    HWND labelWindow = reinterpret_cast<HWND>(label->Handle());
    const int startDpi = form->Scale(96);

    for (int dpi : {192, 144, startDpi}) {
        RECT suggested{30, 40, 500, 400};
        SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(form->Scale(96), dpi);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, MulDiv(200, dpi, 96)) << dpi;
        EXPECT_EQ(client.bottom, MulDiv(100, dpi, 96)) << dpi;
        RECT place;
        GetWindowRect(window, &place);
        EXPECT_EQ(place.left, 30);
        EXPECT_EQ(place.top, 40);
        const RECT buttonPlace = PlaceInForm(buttonWindow, window);
        EXPECT_EQ(buttonPlace.left, MulDiv(8, dpi, 96));
        EXPECT_EQ(buttonPlace.top, MulDiv(40, dpi, 96));
        EXPECT_EQ(buttonPlace.right - buttonPlace.left, MulDiv(75, dpi, 96));
        EXPECT_EQ(buttonPlace.bottom - buttonPlace.top, MulDiv(25, dpi, 96));
        EXPECT_EQ(FontHeight(buttonWindow), -MulDiv(8, dpi, 72));
        EXPECT_EQ(FontHeight(labelWindow), -MulDiv(8, dpi, 72));
        EXPECT_EQ(PlaceInForm(labelWindow, window).left, MulDiv(8, dpi, 96));
    }
    delete form;
}

// A form given a new height after it was made (a window that lays out rows it learns of later) keeps it when it is
// laid out again at another dpi, and its width stays the description's.
TEST_F(ToolkitTest, ANewClientHeightHoldsAtEveryDpi) {
    toolkit::TFormDescription description;
    description.ClassName = "TGrowingForm";
    description.ClientWidth = 200;
    description.ClientHeight = 100;
    auto* form = new toolkit::TForm(&application, description);
    HWND window = reinterpret_cast<HWND>(form->Handle());
    const int startDpi = form->Scale(96);
    form->SetClientHeight(260);
    for (int dpi : {startDpi, 192, 144, startDpi}) {
        if (dpi != form->Scale(96)) {
            RECT suggested{30, 40, 500, 400};
            SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        }
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, MulDiv(200, dpi, 96)) << dpi;
        EXPECT_EQ(client.bottom, MulDiv(260, dpi, 96)) << dpi;
    }
    delete form;
}

// Captions and texts in UTF-8 reach their windows whole, letters outside the ANSI code page included: the forms, their
// controls and the text boxes are Unicode windows.
TEST_F(ToolkitTest, CaptionsAndTextsKeepEveryLetter) {
    const std::string text = "J\xC3\xBCrgen \xC5\x81ukasz \xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2 \xE6\x97\xA5";
    const std::wstring wide = L"J\u00fcrgen \u0141ukasz \u0416\u0443\u043a\u043e\u0432 \u65e5";
    toolkit::TFormDescription description;
    description.ClassName = "TLettersForm";
    description.Caption = text;
    description.ClientWidth = 300;
    description.ClientHeight = 100;
    auto* form = new toolkit::TForm(&application, description);
    auto* label = new toolkit::TLabel(form, "Label1", {8, 8, 200, 13}, text);
    auto* button = new toolkit::TButton(form, "Button1", {8, 40, 200, 25}, text);
    auto* memo = new toolkit::TMemo(form, "Memo1", {8, 70, 200, 25});
    memo->SetText(text);
    for (toolkit::THandle handle : {form->Handle(), label->Handle(), button->Handle(), memo->Handle()}) {
        wchar_t got[64] = {};
        GetWindowTextW(reinterpret_cast<HWND>(handle), got, 64);
        EXPECT_EQ(std::wstring(got), wide);
    }
    delete form;
}

}  // namespace
