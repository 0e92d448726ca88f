// Popup menus and their items.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/Component.h"

namespace toolkit {

class TPopupMenu;

// One item of a popup menu, owned by its menu; the caption "-" makes a separator.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TPopupMenu* menu);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

    // Raises OnClick, as choosing the item does.
    virtual void Click();

    TNotifyEvent OnClick;

private:
    std::string caption_;
    bool checked_ = false;
};

enum TPopupAlignment : std::uint8_t { paLeft, paRight, paCenter };

// A menu that pops up at a point of the screen; its items are the components it owns, in order of creation.
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);

    // Where the menu lies against the point it pops up at: its left edge, its right edge or its middle there.
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment alignment);

    // Shows the menu at X, Y with the application window as its owner and returns when the menu has closed;
    // the item chosen, if any, is clicked after that.
    virtual void Popup(std::int32_t X, std::int32_t Y);

private:
    TPopupAlignment alignment_ = paLeft;
};

}  // namespace toolkit
