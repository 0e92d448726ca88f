// The signature viewer: the primary and the alternate signature file side by side, as the mail client finds them,
// and the targets after them.
#pragma once

#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Forms.h"

namespace rotator {

class TForm2 : public toolkit::TForm {
public:
    explicit TForm2(toolkit::TComponent* AOwner);

    toolkit::TLabel* Label1;
    toolkit::TLabel* Label2;
    toolkit::TMemo* Memo1;
    toolkit::TMemo* Memo2;
    toolkit::TButton* Button1;
    // The targets after the first two, where the settings file names any; nullptr where it names none.
    toolkit::TLabel* Label3 = nullptr;
    toolkit::TMemo* Memo3 = nullptr;

    // Loads the two signature files into the text boxes; a file that cannot be read stops it there. Then the
    // newer targets' texts.
    void FormShow(toolkit::TComponent* Sender);

private:
    TForm2(toolkit::TComponent* AOwner, bool newerTargets);
};

}  // namespace rotator
