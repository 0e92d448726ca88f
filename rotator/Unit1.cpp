// The main window of the tray program: its form, its commands and the timer-driven rotation.
#include "rotator/Unit1.h"

#include "engine/model/Messages.h"
#include "engine/writing/Warning.h"
#include "mailsetup/SetupTexts.h"
#include "platform/PathParts.h"
#include "platform/System.h"
#include "rotator/ProgramValues.h"
#include "rotator/RotatorTexts.h"
#include "rotator/Unit2.h"
#include "toolkit/Application.h"
#include "toolkit/Help.h"

namespace rotator {
namespace {

using namespace toolkit;

TFormDescription MainDescription() {
    TFormDescription description;
    description.ClassName = "TForm1";
    description.Name = "Form1";
    description.Caption = std::string(kApplicationTitle);
    description.Left = -5000;
    description.Top = 156;
    description.ClientWidth = 275;
    description.ClientHeight = 207;
    description.BorderStyle = bsSingle;
    description.SystemMenu = false;
    description.FormStyle = fsStayOnTop;
    description.Visible = true;
    return description;
}

TFont AboutLabelFont() {
    TFont font;
    font.Size = 10;
    font.Bold = true;
    font.Color = TColor::clBlack;
    return font;
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner, MainDescription()) {
    Bevel1 = new TBevel(this, "Bevel1", {8, 8, 257, 161}, bsFrame, bsLowered);
    Bevel2 = new TBevel(this, "Bevel2", {16, 112, 241, 17}, bsBottomLine, bsLowered);
    Image1 = new TImage(this, "Image1", {16, 16, 33, 33}, Application->Icon());
    const TFont labelFont = AboutLabelFont();
    Label1 = new TLabel(this, "Label1", {56, 16, 154, 16}, std::string(kAboutLabel), &labelFont);
    Button1 = new TButton(this, "Button1", {120, 176, 41, 25}, std::string(kAboutButton));
    Button1->OnClick = TNotifyEvent(this, &TForm1::Button1Click);
    SetActiveControl(Button1);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Help1 = AddItem(kHelpItem, &TForm1::Help1Click);
    About1 = AddItem(kAboutItem, &TForm1::About1Click);
    Exit1 = AddItem(kExitItem, &TForm1::Exit1Click);
    N1 = AddItem(kSeparatorItem, nullptr);
    ViewSigs1 = AddItem(kViewSigsItem, &TForm1::ViewSigs1Click);
    ChangeSig1 = AddItem(kChangeSigItem, &TForm1::ChangeSig1Click);
    RunMailClient1 = AddItem(kRunMailClientItem, &TForm1::RunMail1Click);
    RunEditor1 = AddItem(kRunEditorItem, &TForm1::RunEditor1Click);
    MailClients1 = AddItem(mailsetup::kMailClientsItem, &TForm1::MailClients1Click);
    Randomize1 = AddItem(kAutoItem, &TForm1::Randomize1Click);
    PopupMenu = PopupMenu1;

    ThreadedTimer1 = new TThreadedTimer(this);
    ThreadedTimer1->SetName("ThreadedTimer1");
    ThreadedTimer1->SetOnTimer(TNotifyEvent(this, &TForm1::Timer1Timer));
    ThreadedTimer1->SetThreadPriority(tpLower);

    TrayIcon1 = new TTrayIcon(this);
    TrayIcon1->SetName("TrayIcon1");
    TrayIcon1->ChangeHint(std::string(kTrayHint));
    ShowTrayIconFor(0);
    TrayIcon1->OnDpiChanged = TNotifyEvent(this, &TForm1::TrayIcon1DpiChanged);
    TrayIcon1->PopupMenu = PopupMenu1;
    TrayIcon1->OnClick = TNotifyEvent(this, &TForm1::ChangeSig1Click);
    TrayIcon1->OnDblClick = TNotifyEvent(this, &TForm1::RunMail1Click);

    OnCreate = TNotifyEvent(this, &TForm1::FormCreate);
    OnClose = TCloseEvent(this, &TForm1::FormClose);
    Loaded();
}

TMenuItem* TForm1::AddItem(std::string_view caption, void (TForm1::*handler)(TComponent*)) {
    auto* item = new TMenuItem(PopupMenu1);
    item->SetCaption(std::string(caption));
    if (handler != nullptr) {
        item->OnClick = TNotifyEvent(this, handler);
    }
    return item;
}

// The image drawn for the notification area's size at dpi (0: the system's), so that the icon there is not a shrunken
// large one, nor after a change of the scale one drawn for another.
void TForm1::ShowTrayIconFor(int dpi) {
    TIcon smallIcon;
    if (smallIcon.LoadProgramIcon(TIconSize::kSmall, dpi)) {
        TrayIcon1->ChangeIcon(smallIcon);
    } else {
        TrayIcon1->ChangeIcon(Application->Icon());
    }
}

void TForm1::TrayIcon1DpiChanged(TComponent* /*Sender*/) { ShowTrayIconFor(TrayIcon1->Dpi()); }

void TForm1::WriteNewSignatures() {
    if (writer_) {
        writer_->WriteNewSignatures();
    }
}

void TForm1::FormCreate(TComponent* /*Sender*/) {
    commands::StartSettings start = commands::LoadStartSettings();
    if (!start.startDirectoryReadable) {
        // Never the settings of another folder, such as the root's: the rotator ends before it writes anything.
        engine::ShowWarning(std::string(engine::kStartDirectoryUnreadable));
        Application->Terminate();
        return;
    }
    StartDirectory = start.startDirectory;
    Settings = start.settings;
    settingsPath_ = start.settingsPath;
    ThreadedTimer1->SetEnabled(start.autoRotation);
    Randomize1->SetChecked(ThreadedTimer1->Enabled());
    // After a reported failure the message loop ends; the command in progress finishes first.
    writer_ = std::make_unique<engine::SignatureWriter>(Settings, start.settingsPath,
                                                        engine::ProgramServices([] { Application->Terminate(); }));
}

void TForm1::FormClose(TComponent* /*Sender*/, TCloseAction& Action) { Action = caFree; }

// The help file of old, where the working folder or the program's folder still has one; otherwise the HTML
// documentation beside the program, in the user's browser (no current Windows shows a help file of that kind).
void TForm1::Help1Click(TComponent* /*Sender*/) {
    const std::string exeName = Application->ExeName();
    const std::string programFolder = platform::FolderOf(exeName);
    const std::string& helpFile = Application->HelpFile();
    if (platform::FileExists(platform::PathInFolder(StartDirectory, helpFile)) ||
        platform::FileExists(platform::PathInFolder(programFolder, helpFile))) {
        ShowHelpContents(Handle(), helpFile);
        return;
    }
    const std::string pages = platform::PathInFolder(programFolder, std::string(kHtmlHelp));
    if (platform::StartProgram(pages, "") != platform::kNoError) {
        const std::string docs = platform::FolderOf(pages);
        platform::ShowReport(std::string(kDocumentationIn) + docs + std::string(kDocumentationOpenWith),
                             std::string(kApplicationTitle));
    }
}

void TForm1::About1Click(TComponent* /*Sender*/) {
    CenterOnScreen();
    Application->Restore();
}

void TForm1::Exit1Click(TComponent* /*Sender*/) { Close(); }

void TForm1::ViewSigs1Click(TComponent* /*Sender*/) {
    // Owned by the application until Release, which destroys it once its last message has been handled.
    TForm2* viewer = new TForm2(Application);
    viewer->ShowModal();
    viewer->Release();
}

void TForm1::ChangeSig1Click(TComponent* /*Sender*/) { WriteNewSignatures(); }

void TForm1::RunMail1Click(TComponent* /*Sender*/) {
    mailClient_.Run(
        Settings, [this] { WriteNewSignatures(); }, engine::ShowWarning);
}

void TForm1::RunEditor1Click(TComponent* /*Sender*/) {
    platform::StartProgram(std::string(kEditor), "");
    Close();
}

void TForm1::MailClients1Click(TComponent* /*Sender*/) {
    if (mailClients_ == nullptr) {
        mailClients_ = new TForm3(Application, settingsPath_, mailsetup::LauncherBeside(Application->ExeName()));
    }
    // Chosen again while it is open, the window comes to the front: its modal loop is already under way below.
    if (mailClients_->Visible()) {
        mailClients_->Show();
        return;
    }
    mailClients_->ShowModal();
}

void TForm1::Randomize1Click(TComponent* /*Sender*/) {
    Randomize1->SetChecked(!Randomize1->Checked());
    ThreadedTimer1->SetEnabled(Randomize1->Checked());
}

void TForm1::Timer1Timer(TComponent* /*Sender*/) {
    if (!Randomize1->Checked()) {
        return;
    }
    // The timer starts with its default of 1000 milliseconds, so that the first signature comes a second after start;
    // this first tick gives it the real interval of Time minutes, and every later one sets the same value again.
    ThreadedTimer1->SetInterval(commands::RotationInterval(Settings.Time));
    WriteNewSignatures();
}

void TForm1::Button1Click(TComponent* /*Sender*/) { Application->Minimize(); }

}  // namespace rotator
