// The commands of the tray program, with the same rules and texts as the Windows rotator.
#include "qtrotator/TrayRotator.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <vector>

#include "commands/TargetViews.h"
#include "engine/forms/TargetForms.h"
#include "engine/model/Messages.h"
#include "engine/model/NumberText.h"
#include "engine/writing/TargetSettings.h"
#include "engine/writing/Warning.h"
#include "mailsetup/SetupTexts.h"
#include "platform/Console.h"
#include "platform/System.h"
#include "platform/posix/MessageCopy.h"
#include "qtrotator/BackgroundReview.h"
#include "qtrotator/DesktopNotice.h"
#include "qtrotator/FileOpener.h"
#include "qtrotator/LinuxTexts.h"
#include "qtrotator/MessageBox.h"
#include "qtrotator/Text.h"
#include "qtrotator/TrayAvailability.h"
#include "qtrotator/ViewerDialog.h"
#include "rotator/RotatorTexts.h"

namespace qtrotator {

namespace {

QString Local(const std::string& text) { return QString::fromLocal8Bit(text); }

// The warning box of the engine, with a copy on standard error for a terminal or the session's log.
void ShowWarningBox(const std::string& message) {
    platform::CopyMessageToStandardError(message, engine::WarningCaption(), platform::BoxKind::kWarning);
    QString text = Local(message);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ShowMessageBox(QMessageBox::Warning, Local(engine::WarningCaption()), text);
}

// As the launcher does: a run that ended on a reported failure says so to whoever started it.
void EndAfterFailure() {
    constexpr int kFailed = 1;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(kFailed); }, Qt::QueuedConnection);
}

// "<the name the program was started under>: text" on standard error, as the rotator's other messages.
void Tell(const QString& text) {
    const QString name = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    platform::WriteStandardError((name + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit().toStdString());
}

// Starts this program afresh in its own process, with its own command line: Qt takes the tray's kind only once.
void StartAfresh() {
    const QStringList arguments = QCoreApplication::arguments();
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) {
        bytes.push_back(QFile::encodeName(argument));
    }
    std::vector<char*> argv;
    for (QByteArray& argument : bytes) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    ::execv(program.constData(), argv.data());
    Tell(Text(kCannotStartAfresh) + QString::fromLocal8Bit(std::strerror(errno)));
}

QString HelpPage() {
    const QString program = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(program + Text(kInstalledHelp));
    return QFile::exists(installed) ? installed : QDir::cleanPath(program + Text(kSourceTreeHelp));
}

// A path the user can copy into a browser or an editor, where no program of the user's could open it.
void ShowPathBox(const QString& text) {
    Tell(text);
    ShowMessageBox(QMessageBox::Information, Local(engine::WarningCaption()), text, BoxText::kSelectable);
}

}  // namespace

TrayRotator::TrayRotator(std::chrono::milliseconds trayWait)
    : start_(commands::LoadStartSettings()),
      about_(QDir::toNativeSeparators(QFileInfo(Local(start_.settingsPath)).absoluteFilePath())),
      mailClients_(start_.settingsPath, ThisLauncher()) {
    if (!start_.startDirectoryReadable) {
        // Never the settings of another folder, such as the root's: the rotator ends before it writes anything.
        ShowWarningBox(std::string(engine::kStartDirectoryUnreadable));
        EndAfterFailure();
        return;
    }
    // After a reported failure the event loop ends; the command in progress finishes first.
    engine::WriterServices services = engine::ProgramServices(EndAfterFailure);
    services.showWarning = ShowWarningBox;
    writer_ = std::make_unique<engine::SignatureWriter>(start_.settings, start_.settingsPath, std::move(services));

    const auto add = [this](std::string_view caption, void (TrayRotator::*command)()) {
        QAction* action = menu_.addAction(Text(caption));
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    add(rotator::kHelpItem, &TrayRotator::help);
    add(rotator::kAboutItem, &TrayRotator::about);
    add(rotator::kExitItem, &TrayRotator::exit);
    menu_.addSeparator();
    add(rotator::kViewSigsItem, &TrayRotator::viewSigs);
    add(rotator::kChangeSigItem, &TrayRotator::changeSig);
    add(rotator::kRunMailClientItem, &TrayRotator::runMailClient);
    add(rotator::kRunEditorItem, &TrayRotator::runEditor);
    connect(menu_.addAction(QString::fromUtf8(mailsetup::kMailClientsItem.data(),
                                              static_cast<qsizetype>(mailsetup::kMailClientsItem.size()))),
            &QAction::triggered, this, &TrayRotator::mailClients);
    auto_ = add(rotator::kAutoItem, &TrayRotator::toggleAuto);
    auto_->setCheckable(true);

    timer_ = new RotationTimer(this);
    timer_->setEnabled(start_.autoRotation);
    auto_->setChecked(timer_->enabled());
    connect(timer_, &RotationTimer::tick, this, &TrayRotator::rotationTick);

    if (const int seconds = start_.rotateAfterRead; seconds > 0) {
        // Every file of every target: a compose window reads the one of its identity.
        QStringList targets;
        for (const engine::Target& target : engine::LoadTargetSettings(start_.settingsPath, start_.settings).targets) {
            for (const std::string& file : engine::FilesOf(target)) {
                targets << Local(file);
            }
        }
        readWatcher_ = new ReadWatcher(targets, std::chrono::seconds(seconds), this);
        connect(readWatcher_, &ReadWatcher::readAndQuiet, this, &TrayRotator::writeNewSignatures);
    }

    auto* availability = new TrayAvailability(trayWait, this);
    connect(availability, &TrayAvailability::ready, this, &TrayRotator::createTrayIcon);
    connect(availability, &TrayAvailability::noneYet, this, [] {
        // The rotation and the read trigger go on meanwhile; the icon comes with the first tray that does.
        Tell(Text(kNoTrayYet));
        SendDesktopNotice(Text(kNoTrayTitle), Text(kNoTrayAdvice));
    });
    connect(availability, &TrayAvailability::onlyTheOtherKind, this, &StartAfresh);
    offerMailClients();
}

void TrayRotator::createTrayIcon() {
    tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
    // Which folder's settings this icon rotates: a user may run one rotator per folder.
    tray_->setToolTip(Text(rotator::kTrayHint) + QLatin1Char('\n') +
                      QDir::toNativeSeparators(QFileInfo(Local(start_.settingsPath)).absolutePath()));
    // Before show(): an item that registers without its menu shows none in the panel.
    tray_->setContextMenu(&menu_);
    connect(tray_, &QSystemTrayIcon::activated, this, &TrayRotator::onActivated);
    tray_->show();
}

// StatusNotifier hosts send one activation for a double click: there the mail client starts from the menu, or with
// a middle click where the host passes it on (SecondaryActivate).
void TrayRotator::onActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) {
        changeSig();
    } else if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::MiddleClick) {
        runMailClient();
    }
}

void TrayRotator::showYourself() {
    if (viewer_) {
        viewer_->raise();
        viewer_->activateWindow();
        return;
    }
    viewSigs();
}

void TrayRotator::writeNewSignatures() {
    commands::ReadEntryKeysAgain(start_);
    writer_->WriteNewSignatures();
    if (readWatcher_) {
        // At once, before a client can read the files that replaced the watched ones.
        readWatcher_->watchFiles();
    }
}

void TrayRotator::help() {
    const QString page = HelpPage();
    OpenInUsersProgram(page, this, [page](bool opened) {
        if (!opened) {
            ShowPathBox(Text(kHelpNotOpened) + page);
        }
    });
}

void TrayRotator::about() { about_.showCentred(); }

void TrayRotator::exit() { QCoreApplication::quit(); }

void TrayRotator::viewSigs() {
    ViewerDialog viewer;
    viewer_ = &viewer;
    const auto beforeRead = [this](const QString& file) {
        if (readWatcher_) {
            readWatcher_->expectOwnRead(file);
        }
    };
    viewer.load(Local(start_.settings.SigFile), Local(start_.settings.Sig2File), beforeRead);
    viewer.showNewerTargets(QString::fromStdString(commands::ViewsText(commands::NewerTargetViews(
        start_.settingsPath, start_.settings, [&beforeRead](const std::string& file) { beforeRead(Local(file)); }))));
    viewer.exec();
    viewer_ = nullptr;
}

void TrayRotator::changeSig() { writeNewSignatures(); }

void TrayRotator::runMailClient() {
    mailClient_.Run(
        start_.settings, [this] { writeNewSignatures(); }, ShowWarningBox);
}

// There is no "Editor.exe" here: the settings file, which holds the signatures, opens in the user's editor (never
// run, even when it is executable); the rotator ends, as after the Windows editor's start, also when no editor
// could be started (then with the exit status of a reported failure), and takes the edited settings at its next
// start.
void TrayRotator::runEditor() {
    const QString settings = QFileInfo(Local(start_.settingsPath)).absoluteFilePath();
    OpenInUsersProgram(settings, this, [settings](bool opened) {
        if (!opened) {
            ShowPathBox(Text(kEditorNotOpened) + settings);
            EndAfterFailure();
            return;
        }
        QCoreApplication::quit();
    });
}

void TrayRotator::mailClients() { mailClients_.showAndCheck(); }

void TrayRotator::offerMailClients() {
    ReviewAway(this, nullptr, {}, start_.settingsPath, ThisLauncher(), [this](const ReviewOutcome& outcome) {
        if (mailsetup::WorthOffering(outcome.review)) {
            SendDesktopNotice(QString::fromUtf8(mailsetup::kOfferTitle.data()),
                              QString::fromUtf8(mailsetup::kOfferBody.data()),
                              QString::fromUtf8(mailsetup::kOfferAction.data()), this, [this] { mailClients(); });
        }
    });
}

void TrayRotator::toggleAuto() { timer_->setEnabled(auto_->isChecked()); }

void TrayRotator::rotationTick() {
    if (!auto_->isChecked()) {
        return;
    }
    timer_->setInterval(commands::RotationInterval(start_.settings.Time));
    writeNewSignatures();
}

}  // namespace qtrotator
