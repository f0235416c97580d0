#include "data/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QSqlError>

namespace {

QWidget* dialogParent() {
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

class BoxSink final : public Messages::Sink {
public:
    void show(Messages::Kind kind, const QString& text) override {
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

    void showDetailed(Messages::Kind kind, const QString& text, const QString& details) override {
        if (details.isEmpty()) {
            show(kind, text);
            return;
        }
        QMessageBox box(kind == Messages::Kind::Error ? QMessageBox::Critical
                                                      : QMessageBox::Warning,
                        QApplication::applicationName(), text, QMessageBox::Ok, dialogParent());
        // "Show Details..." opens the technical lines for support.
        box.setDetailedText(details);
        box.exec();
    }

    bool ask(const QString& text, Messages::Buttons buttons) override {
        const auto yes = buttons == Messages::Buttons::YesNo ? QMessageBox::Yes : QMessageBox::Ok;
        const auto no = buttons == Messages::Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
        return QMessageBox::warning(dialogParent(), QApplication::applicationName(), text,
                                    yes | no, no) == yes;
    }
};

BoxSink defaultSink;
Messages::Sink* current = &defaultSink;

} // namespace

void Messages::info(const QString& text) { current->show(Kind::Information, text); }
void Messages::warning(const QString& text) { current->show(Kind::Warning, text); }
void Messages::error(const QString& text) { current->show(Kind::Error, text); }
bool Messages::askYesNo(const QString& text) { return current->ask(text, Buttons::YesNo); }
bool Messages::askOkCancel(const QString& text) { return current->ask(text, Buttons::OkCancel); }

void Messages::databaseError(const QSqlError& error, const ErrorSource& source) {
    if (!error.isValid())
        return;
    if (!ServerError::isFromServer(error)) {
        current->show(Kind::Warning, error.text().trimmed());
        return;
    }
    const ServerError e = ServerError::parse(error);
    current->showDetailed(Kind::Error, ServerErrorText::forOperator(e, source.tooLongField),
                          e.technicalDetails(source.statement));
}

void Messages::setSink(Sink* sink) { current = sink ? sink : &defaultSink; }
Messages::Sink* Messages::sink() { return current; }
