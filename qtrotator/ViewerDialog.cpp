// The viewer's two read-only boxes and its "&OK!" button; the text is a snapshot taken when it opens.
#include "qtrotator/ViewerDialog.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/RotatorCommands.h"
#include "qtrotator/MessageBox.h"
#include "qtrotator/Text.h"
#include "rotator/RotatorTexts.h"
#include "toolkit/Messages.h"

namespace qtrotator {

namespace {

QPlainTextEdit* Memo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFixedSize(489, 81);
    return memo;
}

}  // namespace

ViewerDialog::ViewerDialog() : primary_(Memo(this)), alternate_(Memo(this)) {
    setWindowTitle(Text(rotator::kViewerCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* ok = new QPushButton(Text(rotator::kViewerButton), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(rotator::kPrimaryLabel), this));
    layout->addWidget(primary_);
    layout->addWidget(new QLabel(Text(rotator::kAlternateLabel), this));
    layout->addWidget(alternate_);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(505, 259)));
    ok->setFocus();
}

void ViewerDialog::load(const QString& primary, const QString& alternate,
                        const std::function<void(const QString&)>& beforeRead) {
    if (!primary.isEmpty() && !loadInto(primary_, primary, beforeRead)) {
        return;
    }
    if (!alternate.isEmpty()) {
        loadInto(alternate_, alternate, beforeRead);
    }
}

void ViewerDialog::showNewerTargets(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    auto* memo = Memo(this);
    memo->setFixedSize(489, 161);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setPlainText(text);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Above the button, which stays the last.
    layout->insertWidget(layout->count() - 1, new QLabel(Text(rotator::kNewerTargetsLabel), this));
    layout->insertWidget(layout->count() - 1, memo);
    setFixedSize(sizeHint().expandedTo(QSize(505, 259)));
}

bool ViewerDialog::loadInto(QPlainTextEdit* memo, const QString& file,
                            const std::function<void(const QString&)>& beforeRead) {
    QFile signature(file);
    if (!signature.open(QIODevice::ReadOnly)) {
        ShowMessageBox(QMessageBox::Critical, Text(rotator::kApplicationTitle),
                       Text(toolkit::kCannotOpenFile) + file + QStringLiteral("."));
        return false;
    }
    beforeRead(file);
    const QByteArray bytes = signature.readAll();
    // Signature files are 8-bit text in whatever code page the user writes them; UTF-8 where it is valid.
    const std::string text = commands::UniformLineBreaks(bytes.toStdString(), "\n");
    const QString shown = QString::fromUtf8(text);
    memo->setPlainText(shown.toUtf8() == QByteArray::fromStdString(text) ? shown : QString::fromLatin1(text));
    return true;
}

}  // namespace qtrotator
