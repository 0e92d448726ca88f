// The tray program's commands: the icon with its menu, the rotation's clock, the windows they open.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <chrono>
#include <memory>

#include "commands/RotatorCommands.h"
#include "engine/writing/SignatureWriter.h"
#include "qtrotator/AboutDialog.h"
#include "qtrotator/MailClientsDialog.h"
#include "qtrotator/ReadWatcher.h"
#include "qtrotator/RotationTimer.h"

namespace qtrotator {

class TrayRotator : public QObject {
    Q_OBJECT

public:
    // Reads the settings of the working directory; the icon comes once trayWait says a tray can take it.
    explicit TrayRotator(std::chrono::milliseconds trayWait);

    // For a second start in the same folder: the viewer comes up, or to the front when it is open already.
    void showYourself();

private:
    void createTrayIcon();
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void writeNewSignatures();

    void help();
    void about();
    void exit();
    void viewSigs();
    void changeSig();
    void runMailClient();
    void runEditor();
    void mailClients();
    void toggleAuto();
    void rotationTick();
    // Where the setup was never used for this folder and can make a change the check proposes.
    void offerMailClients();

    commands::StartSettings start_;
    std::unique_ptr<engine::SignatureWriter> writer_;
    commands::MailClientCommand mailClient_;
    QMenu menu_;
    QAction* auto_ = nullptr;
    RotationTimer* timer_ = nullptr;
    ReadWatcher* readWatcher_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    AboutDialog about_;
    MailClientsDialog mailClients_;
    // While the viewer is open.
    QDialog* viewer_ = nullptr;
};

}  // namespace qtrotator
