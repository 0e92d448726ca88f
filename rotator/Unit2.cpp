// The signature viewer window and the loading of the signature files into it.
#include "rotator/Unit2.h"

#include "commands/RotatorCommands.h"
#include "rotator/ProgramValues.h"
#include "rotator/RotatorTexts.h"

namespace rotator {
namespace {

using namespace toolkit;

// An edit control breaks its lines only at a carriage return with a line feed.
constexpr std::string_view kMemoLineBreak = "\r\n";

TFormDescription ViewerDescription() {
    TFormDescription description;
    description.ClassName = "TForm2";
    description.Name = "Form2";
    description.Caption = std::string(kViewerCaption);
    description.ClientWidth = 505;
    description.ClientHeight = 259;
    description.BorderStyle = bsDialog;
    description.SystemMenu = false;
    description.Position = poScreenCenter;
    return description;
}

}  // namespace

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner, ViewerDescription()) {
    Label1 = new TLabel(this, "Label1", {8, 8, 83, 13}, std::string(kPrimaryLabel));
    Label2 = new TLabel(this, "Label2", {8, 112, 91, 13}, std::string(kAlternateLabel));
    Memo1 = new TMemo(this, "Memo1", {8, 24, 489, 81});
    Memo2 = new TMemo(this, "Memo2", {8, 128, 489, 81});
    Button1 = new TButton(this, "Button1", {216, 224, 75, 25}, std::string(kViewerButton), mrOk);
    SetActiveControl(Button1);
    OnShow = TNotifyEvent(this, &TForm2::FormShow);
    Loaded();
}

void TForm2::FormShow(TComponent* /*Sender*/) {
    if (!Settings.SigFile.empty()) {
        Memo1->SetText(commands::UniformLineBreaks(LoadTextFile(Settings.SigFile), kMemoLineBreak));
    }
    if (!Settings.Sig2File.empty()) {
        Memo2->SetText(commands::UniformLineBreaks(LoadTextFile(Settings.Sig2File), kMemoLineBreak));
    }
}

}  // namespace rotator
