#pragma once

#include "documents/DocumentForm.h"
#include "reports/FileDialogs.h"

#include <QDate>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

// Drives a document window through its widgets the way an operator does: opened from the main
// menu, a new document typed and saved, line values picked from lookups or typed into the grid,
// the document posted. The checks inside fail the running test.
namespace WindowDriver {

// Opens the main menu's entry `component` through the window registry; null when the menu has
// no such entry or no window opens.
QWidget* openMenuEntry(const QString& component);

// Gives the window `size` and waits until it is shown.
void showSized(QWidget* window, const QSize& size);

// The window of menu entry `component`, sized and shown; null unless it is a `W`.
template <typename W> W* openFromMenu(const QString& component, const QSize& size) {
    auto* window = qobject_cast<W*>(openMenuEntry(component));
    if (window)
        showSized(window, size);
    return window;
}

// "&Baru" on the input tab, shift 1, group A, the reference and the date; saved.
void newDocument(DocumentForm& form, const QString& reference, const QDate& day);

// Picks the row of the line lookup of `field` whose `key` is `value`.
void pick(DocumentForm& form, const QString& field, const QString& key, const QString& value);

// Types `value` into the line grid's cell of `field` on the current line.
void type(DocumentForm& form, const QString& field, const QVariant& value);

// Ticks posting and saves; the document is posted.
void post(DocumentForm& form);

// The rows the line lookup of `field` lists, with the values of `columns`; the lookup is closed
// again without a pick. Empty when the lookup does not open.
QList<QVariantList> lookupRows(DocumentForm& form, const QString& field,
                               const QStringList& columns);

// "&Filter" in the line lookup of `field` with `text` typed into its question: the `column`
// values the lookup then lists; the lookup is closed again. "no lookup" or "no question" where
// either does not show.
QStringList filterLookup(DocumentForm& form, const QString& field, const QString& text,
                         const QString& column);

} // namespace WindowDriver

// Takes the place of the file dialogs while it lives: every save goes to `path`; what would be
// opened is recorded.
class SaveTo final : public report::FileDialogs::Sink {
public:
    explicit SaveTo(QString path);
    ~SaveTo() override;
    SaveTo(const SaveTo&) = delete;
    SaveTo& operator=(const SaveTo&) = delete;

    QString saveFileName(QWidget*, const QString& suggested, const QString&,
                         const QString&) override;
    bool openFile(const QString& path) override;

    QString suggestedPath;
    QStringList opened;

private:
    QString m_path;
    report::FileDialogs::Sink* m_previous;
};
