#pragma once

#include "data/ServerError.h"

#include <QString>

#include <functional>

class DataSet;
class QSqlError;

// Every message box and question of the program goes through here, so that tests can read the
// messages and answer the questions without a modal dialog.
class Messages {
public:
    enum class Kind { Information, Warning, Error };
    enum class Buttons { YesNo, OkCancel };

    // What shows the boxes: the program installs widgets/MessageBoxSink, tests their own.
    // Without one, messages go to the log and questions are answered No.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void show(Kind kind, const QString& text) = 0;
        // A message with technical details for support behind a button.
        virtual void showDetailed(Kind kind, const QString& text, const QString& details) {
            static_cast<void>(details);
            show(kind, text);
        }
        // Returns true for Yes / OK.
        virtual bool ask(const QString& text, Buttons buttons) = 0;
    };

    static void info(const QString& text);
    static void warning(const QString& text);
    static void error(const QString& text);
    static bool askYesNo(const QString& text);
    static bool askOkCancel(const QString& text);
    // What a refused write was writing, so that the message can name the field.
    struct ErrorSource {
        ServerErrorText::TooLongField tooLongField; // the field longer than its column
        QString statement;                          // shown among the details
    };
    // An error of a database call. From the server: its own message alone (or the clear text of
    // a refusal an operator can cause: too long, duplicate, missing reference, retry, connection
    // lost), with SQLSTATE, DETAIL, CONTEXT and the statement behind "Details". A refusal of the
    // program itself (no SQLSTATE, not from the driver) is shown as the warning it is.
    static void databaseError(const QSqlError& error, const ErrorSource& source = {});
    // The source of a refused write of `ds`'s current row: a "too long" refusal names the text
    // column of its update table that holds that many characters and got more, by `caption`
    // (default: the field's label).
    static ErrorSource writing(const DataSet& ds,
                               std::function<QString(const QString& field)> caption = {});

    // Installs a sink; passing nullptr restores the default. The caller keeps ownership.
    static void setSink(Sink* sink);
    static Sink* sink();
};
