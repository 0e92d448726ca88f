// The about window: the program icon, its name and version, its maker, what it does and the settings file it
// rotates from, and the "Ok!" button that puts it away.
#pragma once

#include <QDialog>

namespace qtrotator {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(const QString& settingsFile);

    // Centres the window on its screen and brings it into view, also when it is in view already.
    void showCentred();
};

}  // namespace qtrotator
