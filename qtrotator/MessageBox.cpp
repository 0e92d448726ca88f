#include "qtrotator/MessageBox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace qtrotator {

namespace {

// Room a title bar takes besides its text: the window's icon on the left, three buttons on the right, the
// frame's own margins; about what xfwm4, KWin and Mutter take at 96 dots per inch.
constexpr int kTitleBarRoom = 120;

}  // namespace

void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text, BoxText kind) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    if (kind == BoxText::kSelectable) {
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    // Title bars draw their text bold, and a little larger than a dialog's at most.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarRoom;
    // A message box keeps no minimum width of its own; a spacer across its grid gives it one.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
}

}  // namespace qtrotator
