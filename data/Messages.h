#pragma once

#include <QString>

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
        // Returns true for Yes / OK.
        virtual bool ask(const QString& text, Buttons buttons) = 0;
    };

    static void info(const QString& text);
    static void warning(const QString& text);
    static void error(const QString& text);
    static bool askYesNo(const QString& text);
    static bool askOkCancel(const QString& text);
    // A database error, untranslated, as the standard error dialog shows it.
    static void databaseError(const QSqlError& error);

    // Installs a sink; passing nullptr restores the default. The caller keeps ownership.
    static void setSink(Sink* sink);
    static Sink* sink();
};
