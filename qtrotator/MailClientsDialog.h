// The window of the mail clients: the check's findings per client and identity, a button per finding that makes
// its change and one per client that puts back what the setup changed, and the check made afresh after each.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <string>

#include "mailsetup/SetupItems.h"
#include "qtrotator/BackgroundReview.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace qtrotator {

class MailClientsDialog : public QDialog {
    Q_OBJECT

public:
    // For the settings file at settingsPath (the user's own where its folder has none), held against the
    // launcher at launcherFile.
    MailClientsDialog(std::string settingsPath, std::string launcherFile);

    // Brings the window into view, or to the front when it is open already, and checks afresh.
    void showAndCheck();

private:
    // Runs step (nothing for a bare check) and then the check, away from the window, which stays responsive and
    // shows the outcome when both are done. The check reads files only but may take its whole budget.
    void run(SetupStep step);
    void showReview(const mailsetup::SetupReview& review, const QString& outcome);
    void setBusy();
    // The check done: the rows it laid take input after a while, the first button then with the keyboard.
    void settle();

    const std::string settingsPath_;
    const std::string launcherFile_;
    mailsetup::SetupReview review_;
    bool busy_ = false;
    QWidget* items_ = nullptr;  // the rows of findings and undos, made afresh with each check
    QVBoxLayout* rows_ = nullptr;
    QPointer<QPushButton> firstButton_;  // of the rows laid last, given the keyboard once they take input
    int laying_ = 0;                     // the rows laid so far, so that only the last laying's wait ends it
    QPlainTextEdit* outcome_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace qtrotator
