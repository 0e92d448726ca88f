// The signature viewer window and the loading of the signature files into it.
#include "rotator/Unit2.h"

#include "rotator/ProgramValues.h"
#include "rotator/RotatorTexts.h"

namespace rotator {
namespace {

using namespace toolkit;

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

std::string UniformLineBreaks(const std::string& text) {
    std::string uniform;
    uniform.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            uniform += "\r\n";
        } else {
            uniform.push_back(text[i]);
        }
    }
    return uniform;
}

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
        Memo1->SetText(UniformLineBreaks(LoadTextFile(Settings.SigFile)));
    }
    if (!Settings.Sig2File.empty()) {
        Memo2->SetText(UniformLineBreaks(LoadTextFile(Settings.Sig2File)));
    }
}

}  // namespace rotator
