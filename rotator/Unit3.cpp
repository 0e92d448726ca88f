// The mail clients' window: rows of findings with their buttons, the last step's outcome and the whole check, the
// check run on a thread of its own.
#include "rotator/Unit3.h"

#include <algorithm>
#include <optional>

#include "commands/RotatorCommands.h"
#include "mailsetup/SetupTexts.h"
#include "platform/Utf8.h"
#include "toolkit/Input.h"

namespace rotator {
namespace {

using namespace toolkit;

// An edit control breaks its lines only at a carriage return with a line feed.
constexpr std::string_view kBoxLineBreak = "\r\n";

constexpr std::int32_t kClientWidth = 600;
constexpr std::int32_t kMargin = 8;
constexpr std::int32_t kButtonWidth = 76;
constexpr std::int32_t kButtonHeight = 25;
constexpr std::int32_t kRowHeight = 58;
// Three lines of the intro in the system's font; a larger font scrolls it.
constexpr std::int32_t kIntroHeight = 62;
constexpr std::int32_t kLabelHeight = 13;
constexpr std::int32_t kOutcomeHeight = 56;
constexpr std::int32_t kReportHeight = 200;
constexpr std::int32_t kWideBox = kClientWidth - 2 * kMargin;

TFormDescription MailClientsDescription() {
    TFormDescription description;
    description.ClassName = "TForm3";
    description.Name = "Form3";
    description.Caption = std::string(mailsetup::kWindowCaption);
    description.ClientWidth = kClientWidth;
    description.ClientHeight = 400;
    description.BorderStyle = bsDialog;
    description.Position = poScreenCenter;
    return description;
}

// The text in a box's line breaks, cut to what one box holds (the check is bounded, but its report is long where a
// home has many clients).
std::string BoxText(const std::string& text) {
    std::string shown = commands::UniformLineBreaks(text, kBoxLineBreak);
    if (shown.size() > TMemo::kCapacity) {
        shown.resize(platform::WholeCharactersLength(std::string_view(shown).substr(0, TMemo::kCapacity)));
    }
    return shown;
}

std::string ItemText(const mailsetup::SetupItem& item) {
    std::string text = item.client + (item.place.empty() ? "" : " (" + item.place + ")") + ", " + item.account +
                       std::string(mailsetup::kItemTakes) + item.takes + ": " + item.verdict;
    for (const std::string& note : item.notes) {
        text.append("\n").append(note);
    }
    text.append("\n").append(mailsetup::kItemChange).append(item.change);
    if (!item.byHand.empty()) {
        text.append("\n").append(item.byHand);
    }
    return text;
}

std::string UndoText(const mailsetup::SetupUndoItem& undo) {
    std::string text = std::string(mailsetup::kUndoItem) + undo.client + ":";
    for (const std::string& file : undo.files) {
        text += "\n" + file;
    }
    return text;
}

}  // namespace

TForm3::TForm3(TComponent* AOwner, std::string settingsPath, std::string launcherFile)
    : TForm(AOwner, MailClientsDescription()),
      settingsPath_(std::move(settingsPath)),
      launcherFile_(std::move(launcherFile)) {
    Memo1 = new TMemo(this, "Memo1", {kMargin, kMargin, kWideBox, kIntroHeight}, ssVertical);
    Memo1->SetText(std::string(mailsetup::kWindowIntro));
    Lay("");
    OnShow = TNotifyEvent(this, &TForm3::FormShow);
    Loaded();
}

// The check under way is waited for, its outcome dropped.
TForm3::~TForm3() { reviewThread_.reset(); }

void TForm3::FormShow(TComponent* /*Sender*/) {
    if (!busy_) {
        Run(nullptr);
    }
}

void TForm3::Run(SetupStep step) {
    busy_ = true;
    for (TButton* button : apply_) {
        if (button) button->SetEnabled(false);
    }
    for (TButton* button : undo_) {
        button->SetEnabled(false);
    }
    report_->SetText(BoxText(std::string(mailsetup::kChecking)));
    // The last thread has handed its outcome over, so it is at its end.
    reviewThread_.reset();
    reviewThread_ = std::make_unique<TReviewThread>(std::move(step), settingsPath_, launcherFile_,
                                                    [this](const ReviewOutcome& outcome) { ShowReview(outcome); });
}

void TForm3::ShowReview(const ReviewOutcome& outcome) {
    busy_ = false;
    review_ = outcome.review;
    reviewed_ = true;
    Lay(outcome.said);
}

TButton* TForm3::AddRow(const std::string& text, std::string_view caption, void (TForm3::*handler)(TComponent*),
                        std::int32_t& top) {
    const std::int32_t textWidth = handler ? kWideBox - kButtonWidth - kMargin : kWideBox;
    Laid(new TMemo(this, "", {kMargin, top, textWidth, kRowHeight}, ssVertical))->SetText(BoxText(text));
    TButton* button = nullptr;
    if (handler) {
        button = Laid(new TButton(this, "", {kClientWidth - kMargin - kButtonWidth, top, kButtonWidth, kButtonHeight},
                                  std::string(caption)));
        button->OnClick = TNotifyEvent(this, handler);
    }
    top += kRowHeight + kMargin;
    return button;
}

void TForm3::Lay(const std::string& outcome) {
    // The rows of the check before go; their buttons would act on findings that may be gone. The new controls are
    // made in the order the keyboard goes through them: the rows' buttons, the boxes, Close.
    for (TControl* control : laid_) {
        delete control;
    }
    laid_.clear();
    apply_.clear();
    undo_.clear();

    std::int32_t top = 2 * kMargin + kIntroHeight;
    if (reviewed_) {
        for (const mailsetup::SetupItem& item : review_.items) {
            const bool applies = item.byHand.empty() && review_.problem.empty();
            apply_.push_back(
                AddRow(ItemText(item), mailsetup::kApplyButton, applies ? &TForm3::ApplyClick : nullptr, top));
        }
        if (review_.items.empty() && review_.problem.empty()) {
            AddRow(std::string(mailsetup::kNothingToApply), {}, nullptr, top);
        }
        if (!review_.problem.empty()) {
            AddRow(review_.problem, {}, nullptr, top);
        }
        for (const mailsetup::SetupUndoItem& undo : review_.undoable) {
            undo_.push_back(AddRow(UndoText(undo), mailsetup::kUndoButton, &TForm3::UndoClick, top));
        }
    }

    Laid(new TLabel(this, "", {kMargin, top, 300, kLabelHeight}, std::string(mailsetup::kOutcomeLabel), nullptr,
                    akNextBox));
    top += kLabelHeight + 3;
    Laid(new TMemo(this, "", {kMargin, top, kWideBox, kOutcomeHeight}, ssVertical))->SetText(BoxText(outcome));
    top += kOutcomeHeight + kMargin;
    Laid(new TLabel(this, "", {kMargin, top, 400, kLabelHeight}, std::string(mailsetup::kReportLabel), nullptr,
                    akNextBox));
    top += kLabelHeight + 3;
    report_ = Laid(new TMemo(this, "", {kMargin, top, kWideBox, kReportHeight}, ssVertical));
    report_->SetText(BoxText(reviewed_ ? review_.report : std::string(mailsetup::kChecking)));
    top += kReportHeight + kMargin;
    TButton* close = Laid(new TButton(this, "", {(kClientWidth - 75) / 2, top, 75, kButtonHeight},
                                      std::string(mailsetup::kCloseButton), mrOk));
    SetClientHeight(top + kButtonHeight + kMargin);

    laidAt_ = std::chrono::steady_clock::now();
    const auto first = std::find_if(apply_.begin(), apply_.end(), [](TButton* button) { return button; });
    TButton* focused = first != apply_.end() ? *first : !undo_.empty() ? undo_.front() : close;
    SetActiveControl(focused);
    if (Visible()) {
        focused->SetFocus();
    }
}

// The place among buttons of the one pressed; none while a check runs, when the buttons wait, nor while the rows
// are new: a step ends within milliseconds and the rows move, so the second click of a double click, or a key
// pressed again, would land on whatever row came under it.
std::optional<std::size_t> TForm3::Pressed(const std::vector<TButton*>& buttons, TComponent* Sender) const {
    const auto at = std::find(buttons.begin(), buttons.end(), Sender);
    if (busy_ || at == buttons.end() || std::chrono::steady_clock::now() - laidAt_ < GetDoubleClickTime()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(at - buttons.begin());
}

void TForm3::ApplyClick(TComponent* Sender) {
    if (const std::optional<std::size_t> at = Pressed(apply_, Sender)) {
        Run([before = review_, item = review_.items[*at]](const mailsetup::Say& say) {
            mailsetup::ApplyItem(before, item, say);
        });
    }
}

void TForm3::UndoClick(TComponent* Sender) {
    if (const std::optional<std::size_t> at = Pressed(undo_, Sender)) {
        Run([before = review_, undo = review_.undoable[*at]](const mailsetup::Say& say) {
            mailsetup::UndoItem(before, undo, say);
        });
    }
}

}  // namespace rotator
