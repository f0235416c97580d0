#pragma once

#include <QString>

class QWidget;

namespace report {

// The save dialog and the "open with its program" of printouts and exports go through here, so
// that tests can choose the file and see what would be opened.
class FileDialogs {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        // Empty when the user cancels.
        virtual QString saveFileName(QWidget* parent, const QString& suggestedPath,
                                     const QString& filter, const QString& defaultSuffix) = 0;
        virtual bool openFile(const QString& path) = 0;
    };

    static QString saveFileName(QWidget* parent, const QString& suggestedPath,
                                const QString& filter, const QString& defaultSuffix);
    static bool openFile(const QString& path);

    // Installs a sink; nullptr restores the default. The caller keeps ownership.
    static void setSink(Sink* sink);
    static Sink* sink();
};

// A file name made from data (item names hold "/", document numbers "-"): characters that
// Windows or Linux refuse in a name become "_", leading and trailing dots and blanks go.
QString safeFileName(const QString& name);

} // namespace report
