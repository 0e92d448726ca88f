// The signature viewer: the primary and the alternate signature file side by side, as the mail client finds them.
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

    // Loads the two signature files into the text boxes; a file that cannot be read stops it there.
    void FormShow(toolkit::TComponent* Sender);
};

}  // namespace rotator
