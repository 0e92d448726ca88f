// The signature viewer: the primary and the alternate signature file as the mail client finds them.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QPlainTextEdit;

namespace qtrotator {

class ViewerDialog : public QDialog {
    Q_OBJECT

public:
    ViewerDialog();

    // Loads the two signature files (an empty name is left out); a file that cannot be read is reported in a box
    // and stops the loading there. beforeRead is told of each file opened, before it is read and closed.
    void load(const QString& primary, const QString& alternate, const std::function<void(const QString&)>& beforeRead);

    // The texts of the targets after the first two, in a box of their own under the others; nothing for none.
    void showNewerTargets(const QString& text);

private:
    // False after the box for a file that cannot be read.
    bool loadInto(QPlainTextEdit* memo, const QString& file, const std::function<void(const QString&)>& beforeRead);

    QPlainTextEdit* primary_;
    QPlainTextEdit* alternate_;
};

}  // namespace qtrotator
