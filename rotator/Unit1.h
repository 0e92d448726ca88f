// The tray program's main window: the about window, its popup menu, the timer and the tray icon, and every command.
#pragma once

#include <memory>

#include "commands/RotatorCommands.h"
#include "engine/SignatureWriter.h"
#include "rotator/ThdTim.h"
#include "rotator/TrayIcon.h"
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
    void Randomize1Click(toolkit::TComponent* Sender);
    void Timer1Timer(toolkit::TComponent* Sender);
    void Button1Click(toolkit::TComponent* Sender);

private:
    toolkit::TMenuItem* AddItem(std::string_view caption, void (TForm1::*handler)(toolkit::TComponent*));
    void WriteNewSignatures();

    // Made by FormCreate, once the settings are known.
    std::unique_ptr<engine::SignatureWriter> writer_;
    commands::MailClientCommand mailClient_;
};

}  // namespace rotator
