// The window of the mail clients: rows of findings with their buttons, the last step's outcome and the whole
// check, the check run on a thread of its own.
#include "qtrotator/MailClientsDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "mailsetup/SetupTexts.h"

namespace qtrotator {

namespace {

// The setup's texts are UTF-8; the paths and the clients' values in them are in the locale's encoding, which
// is UTF-8 on every desktop Qt 6 supports.
QString Shown(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QPlainTextEdit* ReadOnlyBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
}

QLabel* RowText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString ItemText(const mailsetup::SetupItem& item) {
    QString text = Shown(item.client) +
                   (item.place.empty() ? QString() : QStringLiteral(" (%1)").arg(Shown(item.place))) +
                   QStringLiteral(", ") + Shown(item.account) + Shown(mailsetup::kItemTakes) + Shown(item.takes) +
                   QStringLiteral(": ") + Shown(item.verdict);
    for (const std::string& note : item.notes) {
        text += QLatin1Char('\n') + Shown(note);
    }
    text += QLatin1Char('\n') + Shown(mailsetup::kItemChange) + Shown(item.change);
    if (!item.byHand.empty()) {
        text += QLatin1Char('\n') + Shown(item.byHand);
    }
    return text;
}

// A label's mnemonic takes the keyboard to its box.
QLabel* BoxLabel(std::string_view text, QWidget* box, QWidget* parent) {
    auto* label = new QLabel(Shown(text), parent);
    label->setBuddy(box);
    return label;
}

}  // namespace

MailClientsDialog::MailClientsDialog(std::string settingsPath, std::string launcherFile)
    : settingsPath_(std::move(settingsPath)), launcherFile_(std::move(launcherFile)) {
    setWindowTitle(Shown(mailsetup::kWindowCaption));
    auto* intro = new QLabel(Shown(mailsetup::kWindowIntro), this);
    intro->setWordWrap(true);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setMinimumHeight(200);
    items_ = new QWidget(scroll);
    rows_ = new QVBoxLayout(items_);
    rows_->addStretch();
    scroll->setWidget(items_);

    outcome_ = ReadOnlyBox(this);
    outcome_->setMaximumHeight(90);
    report_ = ReadOnlyBox(this);
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    close_ = new QPushButton(Shown(mailsetup::kCloseButton), this);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(scroll, 1);
    layout->addWidget(BoxLabel(mailsetup::kOutcomeLabel, outcome_, this));
    layout->addWidget(outcome_);
    layout->addWidget(BoxLabel(mailsetup::kReportLabel, report_, this));
    layout->addWidget(report_, 1);
    layout->addWidget(close_, 0, Qt::AlignRight);
    resize(760, 620);
}

void MailClientsDialog::showAndCheck() {
    QDialog::show();
    raise();
    activateWindow();
    if (!busy_) {
        run(nullptr);
    }
}

void MailClientsDialog::run(SetupStep step) {
    setBusy();
    ReviewAway(this, std::move(step), review_, settingsPath_, launcherFile_, [this](const ReviewOutcome& outcome) {
        showReview(outcome.review, QString::fromLocal8Bit(outcome.said).trimmed());
        settle();
    });
}

// A step ends within milliseconds and the rows move; the second click of a double click, or a key pressed again,
// would land on whatever row came under it. The new rows take input once the user has seen them for as long as
// two presses count as one.
void MailClientsDialog::settle() {
    busy_ = false;
    const int started = ++laying_;
    QTimer::singleShot(QApplication::doubleClickInterval(), this, [this, started] {
        if (busy_ || started != laying_) {
            return;
        }
        items_->setEnabled(true);
        if (firstButton_) {
            firstButton_->setFocus();
        }
    });
}

void MailClientsDialog::setBusy() {
    busy_ = true;
    items_->setEnabled(false);
    report_->setPlainText(Shown(mailsetup::kChecking));
}

void MailClientsDialog::showReview(const mailsetup::SetupReview& review, const QString& outcome) {
    review_ = review;
    // The rows of the check before go; their buttons would act on findings that may be gone.
    while (rows_->count() > 1) {
        QLayoutItem* row = rows_->takeAt(0);
        row->widget()->hide();
        row->widget()->deleteLater();
        delete row;
    }
    QList<QPushButton*> buttons;
    const auto addRow = [this, &buttons](const QString& text, std::string_view caption, std::function<void()> act) {
        auto* row = new QWidget(items_);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(RowText(text, row), 1);
        if (act) {
            auto* button = new QPushButton(Shown(caption), row);
            connect(button, &QPushButton::clicked, this, std::move(act));
            layout->addWidget(button, 0, Qt::AlignTop);
            buttons << button;
        }
        rows_->insertWidget(rows_->count() - 1, row);
    };
    for (std::size_t at = 0; at < review.items.size(); ++at) {
        const mailsetup::SetupItem& item = review.items[at];
        std::function<void()> apply;
        if (item.byHand.empty() && review.problem.empty()) {
            apply = [this, at] {
                run([at](const mailsetup::SetupReview& before, const mailsetup::Say& say) {
                    return mailsetup::ApplyItem(before, before.items[at], say);
                });
            };
        }
        addRow(ItemText(item), mailsetup::kApplyButton, std::move(apply));
    }
    if (review.items.empty() && review.problem.empty()) {
        addRow(Shown(mailsetup::kNothingToApply), {}, nullptr);
    }
    if (!review.problem.empty()) {
        addRow(QString::fromLocal8Bit(review.problem), {}, nullptr);
    }
    for (std::size_t at = 0; at < review.undoable.size(); ++at) {
        const mailsetup::SetupUndoItem& undo = review.undoable[at];
        QString files;
        for (const std::string& file : undo.files) {
            files += QStringLiteral("\n") + QString::fromLocal8Bit(file);
        }
        addRow(Shown(mailsetup::kUndoItem) + Shown(undo.client) + QLatin1Char(':') + files, mailsetup::kUndoButton,
               [this, at] {
                   run([at](const mailsetup::SetupReview& before, const mailsetup::Say& say) {
                       return mailsetup::UndoItem(before, before.undoable[at], say);
                   });
               });
    }
    outcome_->setPlainText(outcome);
    QString report = QString::fromLocal8Bit(review.report);
    report.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    report_->setPlainText(report);
    // The keyboard goes from the first button down the rows, then to the boxes and Close.
    QList<QWidget*> order(buttons.begin(), buttons.end());
    order << outcome_ << report_ << close_;
    QWidget* previous = nullptr;
    for (QWidget* next : order) {
        if (previous) {
            setTabOrder(previous, next);
        }
        previous = next;
    }
    firstButton_ = buttons.isEmpty() ? nullptr : buttons.first();
    if (!firstButton_) {
        close_->setFocus();
    }
}

}  // namespace qtrotator
