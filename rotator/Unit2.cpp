// The signature viewer window and the loading of the signature files into it.
#include "rotator/Unit2.h"

#include <vector>

#include "commands/RotatorCommands.h"
#include "commands/TargetViews.h"
#include "rotator/ProgramValues.h"
#include "rotator/RotatorTexts.h"

namespace rotator {
namespace {

using namespace toolkit;

// An edit control breaks its lines only at a carriage return with a line feed.
constexpr std::string_view kMemoLineBreak = "\r\n";

// The room the newer targets' box and its label take, under the two boxes.
constexpr int kNewerTargetsHeight = 184;

std::vector<commands::TargetView> NewerTargets() {
    return commands::NewerTargetViews(engine::SettingsPath(StartDirectory), Settings);
}

TFormDescription ViewerDescription(bool newerTargets) {
    TFormDescription description;
    description.ClassName = "TForm2";
    description.Name = "Form2";
    description.Caption = std::string(kViewerCaption);
    description.ClientWidth = 505;
    description.ClientHeight = 259 + (newerTargets ? kNewerTargetsHeight : 0);
    description.BorderStyle = bsDialog;
    description.SystemMenu = false;
    description.Position = poScreenCenter;
    return description;
}

}  // namespace

TForm2::TForm2(TComponent* AOwner) : TForm2(AOwner, !NewerTargets().empty()) {}

TForm2::TForm2(TComponent* AOwner, bool newerTargets) : TForm(AOwner, ViewerDescription(newerTargets)) {
    Label1 = new TLabel(this, "Label1", {8, 8, 83, 13}, std::string(kPrimaryLabel));
    Label2 = new TLabel(this, "Label2", {8, 112, 91, 13}, std::string(kAlternateLabel));
    Memo1 = new TMemo(this, "Memo1", {8, 24, 489, 81});
    Memo2 = new TMemo(this, "Memo2", {8, 128, 489, 81});
    if (newerTargets) {
        Label3 = new TLabel(this, "Label3", {8, 216, 120, 13}, std::string(kNewerTargetsLabel));
        // Sig3File to Sig9File, with an Outlook set's three files each, are longer than any box: it scrolls.
        Memo3 = new TMemo(this, "Memo3", {8, 232, 489, 161}, ssVertical);
    }
    const int buttonTop = 224 + (newerTargets ? kNewerTargetsHeight : 0);
    Button1 = new TButton(this, "Button1", {216, buttonTop, 75, 25}, std::string(kViewerButton), mrOk);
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
    if (Memo3) {
        Memo3->SetText(commands::UniformLineBreaks(commands::ViewsText(NewerTargets()), kMemoLineBreak));
    }
}

}  // namespace rotator
