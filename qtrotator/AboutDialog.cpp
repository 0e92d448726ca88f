// The about window's layout, after the Windows one: a framed box with icon and name over a rule, the button below.
#include "qtrotator/AboutDialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "engine/model/Messages.h"
#include "qtrotator/LinuxTexts.h"
#include "qtrotator/Text.h"
#include "rotator/RotatorTexts.h"

namespace qtrotator {

AboutDialog::AboutDialog(const QString& settingsFile) {
    setWindowTitle(Text(rotator::kApplicationTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* box = new QFrame(this);
    box->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* icon = new QLabel(box);
    icon->setPixmap(windowIcon().pixmap(32, 32));
    auto* name = new QLabel(Text(rotator::kAboutLabel), box);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSize(10);
    name->setFont(bold);
    // The Windows window leaves the box empty below the name; here it says what the program is and which settings
    // file this one rotates from, for a user who runs one rotator per folder.
    auto* about = new QLabel(Text(engine::kMakerNotice) + QStringLiteral("\n\n") + Text(kDescription) +
                                 QLatin1Char('\n') + Text(kAboutSettingsFile) + settingsFile,
                             box);
    about->setWordWrap(true);
    about->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* rule = new QFrame(box);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(name, 1, Qt::AlignTop);
    auto* inBox = new QVBoxLayout(box);
    inBox->addLayout(top);
    inBox->addWidget(about);
    inBox->addStretch(1);
    inBox->addWidget(rule);

    auto* ok = new QPushButton(Text(rotator::kAboutButton), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    setFixedSize(QSize(275, 207).expandedTo(sizeHint()));
}

void AboutDialog::showCentred() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(std::max(0, (screen.width() - width()) / 2), std::max(0, (screen.height() - height()) / 2));
    show();
    raise();
    activateWindow();
}

}  // namespace qtrotator
