// The window of the mail clients: the check's findings per client and identity, a button per finding that makes its
// change and one per client that puts back what the setup changed, and the check made afresh after each.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mailsetup/SetupItems.h"
#include "rotator/ReviewThread.h"
#include "toolkit/Controls.h"
#include "toolkit/Forms.h"

namespace rotator {

class TForm3 : public toolkit::TForm {
public:
    // For the settings file at settingsPath, held against the launcher at launcherFile. Kept for the program's
    // life once made, so that a check under way when the window is closed ends into the hidden window.
    TForm3(toolkit::TComponent* AOwner, std::string settingsPath, std::string launcherFile);
    ~TForm3() override;

    toolkit::TMemo* Memo1;  // the window's intro

    // Checks afresh, unless a check is under way.
    void FormShow(toolkit::TComponent* Sender);

private:
    // Runs step and then the check away from the window, whose buttons wait meanwhile.
    void Run(SetupStep step);
    void ShowReview(const ReviewOutcome& outcome);
    // The rows of the review, the last step's outcome, the whole check and Close, made afresh below the intro.
    void Lay(const std::string& outcome);
    // A finding or an undo at top, with its button where it has one; top moves on to the next row.
    toolkit::TButton* AddRow(const std::string& text, std::string_view caption,
                             void (TForm3::*handler)(toolkit::TComponent*), std::int32_t& top);
    template <typename Control>
    Control* Laid(Control* control) {
        laid_.push_back(control);
        return control;
    }
    std::optional<std::size_t> Pressed(const std::vector<toolkit::TButton*>& buttons,
                                       toolkit::TComponent* Sender) const;
    void ApplyClick(toolkit::TComponent* Sender);
    void UndoClick(toolkit::TComponent* Sender);

    const std::string settingsPath_;
    const std::string launcherFile_;
    mailsetup::SetupReview review_;
    bool reviewed_ = false;  // review_ holds a check made, not the empty one of a window not yet checked
    bool busy_ = false;
    std::unique_ptr<TReviewThread> reviewThread_;  // the last one, until the next begins
    std::vector<toolkit::TControl*> laid_;         // owned by the form as its components; deleted before each laying
    std::vector<toolkit::TButton*> apply_;         // the Apply button of review_.items[i], or none where it has none
    std::vector<toolkit::TButton*> undo_;          // the Undo button of review_.undoable[i]
    toolkit::TMemo* report_ = nullptr;
    std::chrono::steady_clock::time_point laidAt_;  // when the rows were laid last; their buttons wait a while
};

}  // namespace rotator
