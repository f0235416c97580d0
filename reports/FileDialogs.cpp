/*
 * Routes the save dialog and the opening of files through one replaceable sink. A file-scope
 * pointer starts at a default sink, which shows a QFileDialog and opens files with
 * QDesktopServices; setSink swaps it. safeFileName turns data into a usable file name.
 */
#include "reports/FileDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace report {

namespace {

class DialogSink final : public FileDialogs::Sink {
public:
    QString saveFileName(QWidget* parent, const QString& suggestedPath, const QString& filter,
                         const QString& defaultSuffix) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(filter);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.selectFile(suggestedPath);
        // Cancelling, or accepting with no file selected, gives an empty name.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }

    bool openFile(const QString& path) override {
        // The result tells whether the desktop could hand the file to a program.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

DialogSink defaultSink;
FileDialogs::Sink* current = &defaultSink;

} // namespace

QString FileDialogs::saveFileName(QWidget* parent, const QString& suggestedPath,
                                  const QString& filter, const QString& defaultSuffix) {
    return current->saveFileName(parent, suggestedPath, filter, defaultSuffix);
}

bool FileDialogs::openFile(const QString& path) { return current->openFile(path); }
// The sink is held as a raw pointer, so an installed sink must outlive its use or be replaced
// first.
void FileDialogs::setSink(Sink* sink) { current = sink ? sink : &defaultSink; }
FileDialogs::Sink* FileDialogs::sink() { return current; }

QString safeFileName(const QString& name) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (refused.contains(c) || c.unicode() < 32) ? QLatin1Char('_') : c;
    while (!out.isEmpty() && (out.front() == QLatin1Char('.') || out.front().isSpace()))
        out.remove(0, 1);
    while (!out.isEmpty() && (out.back() == QLatin1Char('.') || out.back().isSpace()))
        out.chop(1);
    // Example: " a/b. " becomes "a_b"; a name made only of dots or blanks becomes "_".
    return out.isEmpty() ? QStringLiteral("_") : out;
}

} // namespace report
