// The tray program's message boxes: a caption, a text and OK, waited for.
#pragma once

#include <QMessageBox>
#include <QString>

namespace qtrotator {

enum class BoxText { kFixed, kSelectable };

// Shows the box until OK. Qt sizes a box by its text alone, and a window manager then cuts a long caption ("Orvo95
// 2.1 (c) Orvo So"): the box is made wide enough for its caption in a title bar beside the frame's icon and
// buttons. A selectable text can be copied, such as a path for a browser's address bar.
void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                    BoxText kind = BoxText::kFixed);

}  // namespace qtrotator
