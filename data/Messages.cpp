#include "data/Messages.h"

#include <QSqlError>

namespace {

// Until the program installs its message boxes (widgets/MessageBoxSink), messages go to the
// log and questions are answered No: nothing is done that was not confirmed.
class LogSink final : public Messages::Sink {
public:
    void show(Messages::Kind, const QString& text) override {
        qWarning("%s", qPrintable(text));
    }
    bool ask(const QString& text, Messages::Buttons) override {
        qWarning("%s (no answer: No)", qPrintable(text));
        return false;
    }
};

LogSink defaultSink;
Messages::Sink* current = &defaultSink;

} // namespace

void Messages::info(const QString& text) { current->show(Kind::Information, text); }
void Messages::warning(const QString& text) { current->show(Kind::Warning, text); }
void Messages::error(const QString& text) { current->show(Kind::Error, text); }
bool Messages::askYesNo(const QString& text) { return current->ask(text, Buttons::YesNo); }
bool Messages::askOkCancel(const QString& text) { return current->ask(text, Buttons::OkCancel); }

void Messages::databaseError(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    current->show(Kind::Error, text);
}

void Messages::setSink(Sink* sink) { current = sink ? sink : &defaultSink; }
Messages::Sink* Messages::sink() { return current; }
