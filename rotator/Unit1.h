// The tray program's main window: the about window, its popup menu, the timer and the tray icon, and every command.
//
// Why the rotator's names read as they do: the program is laid out the way a form designer lays one out, and it
// keeps the names such a designer gives, which the documentation and the tests use too. A form's unit is numbered
// (`Unit1` the main window, `Unit2` the viewer, `Unit3` the mail clients' window) and so is its class (`TForm1`,
// `TForm2`); a component is named after its kind and a number (`PopupMenu1`, `ThreadedTimer1`, `TrayIcon1`) and a
// handler after its component and event (`Timer1Timer`, `ViewSigs1Click`). A designer keeps a component's name when its
// caption changes, so the menu item captioned "Auto" is `Randomize1`, after what it switches: the rotation of a random
// signature on the timer. `ThdTim` is the unit of the threaded timer component `TThreadedTimer` and its worker
// `TTimerThread`: a unit is named by its file, as short as the file's name, not by the classes it holds. Everything
// around these names follows the toolkit's and the engine's own conventions.
#pragma once

#include <memory>

#include "commands/RotatorCommands.h"
#include "engine/writing/SignatureWriter.h"
#include "rotator/ThdTim.h"
#include "rotator/TrayIcon.h"
#include "rotator/Unit3.h"
#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"

namespace rotator {

class TForm1 : public toolkit::TForm {
public:
    explicit TForm1(toolkit::TComponent* AOwner);

    toolkit::TBevel* Bevel1;
    toolkit::TBevel* Bevel2;
    toolkit::TImage* Image1;
    toolkit::TLabel* Label1;
    toolkit::TButton* Button1;
    toolkit::TPopupMenu* PopupMenu1;
    toolkit::TMenuItem* Help1;
    toolkit::TMenuItem* About1;
    toolkit::TMenuItem* Exit1;
    toolkit::TMenuItem* N1;
    toolkit::TMenuItem* ViewSigs1;
    toolkit::TMenuItem* ChangeSig1;
    toolkit::TMenuItem* RunMailClient1;
    toolkit::TMenuItem* RunEditor1;
    toolkit::TMenuItem* MailClients1;
    toolkit::TMenuItem* Randomize1;
    TThreadedTimer* ThreadedTimer1;
    TTrayIcon* TrayIcon1;

    void FormCreate(toolkit::TComponent* Sender);
    void FormClose(toolkit::TComponent* Sender, toolkit::TCloseAction& Action);
    void Help1Click(toolkit::TComponent* Sender);
    void About1Click(toolkit::TComponent* Sender);
    void Exit1Click(toolkit::TComponent* Sender);
    void ViewSigs1Click(toolkit::TComponent* Sender);
    void ChangeSig1Click(toolkit::TComponent* Sender);
    void RunMail1Click(toolkit::TComponent* Sender);
    void RunEditor1Click(toolkit::TComponent* Sender);
    void MailClients1Click(toolkit::TComponent* Sender);
    void Randomize1Click(toolkit::TComponent* Sender);
    void Timer1Timer(toolkit::TComponent* Sender);
    void Button1Click(toolkit::TComponent* Sender);
    void TrayIcon1DpiChanged(toolkit::TComponent* Sender);

private:
    toolkit::TMenuItem* AddItem(std::string_view caption, void (TForm1::*handler)(toolkit::TComponent*));
    void WriteNewSignatures();
    void ShowTrayIconFor(int dpi);

    // Made by FormCreate, once the settings are known.
    std::unique_ptr<engine::SignatureWriter> writer_;
    std::string settingsPath_;
    commands::MailClientCommand mailClient_;
    // Made at its first showing and owned by the application from then on.
    TForm3* mailClients_ = nullptr;
};

}  // namespace rotator
