/*
 * Shows each Messages kind as a Qt standard message box titled with the application name and
 * parented by dialogParent, so it stacks over whatever window is active. A detailed message
 * without details falls back to the plain box, and a question returns true only for its
 * affirmative button.
 */
#include "widgets/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// An open modal dialog comes before the active window, so a box raised from inside that dialog
// stays above it; with neither, the parent is null.
QWidget* dialogParent() {
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

} // namespace

void MessageBoxSink::show(Messages::Kind kind, const QString& text) {
    const QString title = QApplication::applicationName();
    switch (kind) {
    case Messages::Kind::Information:
        QMessageBox::information(dialogParent(), title, text);
        break;
    case Messages::Kind::Warning:
        QMessageBox::warning(dialogParent(), title, text);
        break;
    case Messages::Kind::Error:
        QMessageBox::critical(dialogParent(), title, text);
        break;
    }
}

void MessageBoxSink::showDetailed(Messages::Kind kind, const QString& text,
                                  const QString& details) {
    if (details.isEmpty()) {
        show(kind, text);
        return;
    }
    // Only Error gets the critical icon; Information and Warning both show with the warning icon
    // here.
    QMessageBox box(kind == Messages::Kind::Error ? QMessageBox::Critical : QMessageBox::Warning,
                    QApplication::applicationName(), text, QMessageBox::Ok, dialogParent());
    box.setDetailedText(details);
    box.exec();
}

bool MessageBoxSink::ask(const QString& text, Messages::Buttons buttons) {
    // YesNo asks Yes/No; any other value asks OK/Cancel.
    const auto yes = buttons == Messages::Buttons::YesNo ? QMessageBox::Yes : QMessageBox::Ok;
    const auto no = buttons == Messages::Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
    // The negative button is the default, so Enter alone does not confirm; the result is true only
    // for the yes button.
    return QMessageBox::warning(dialogParent(), QApplication::applicationName(), text, yes | no,
                                no) == yes;
}
