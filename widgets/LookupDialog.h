#pragma once

#include "data/DataSet.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class DbGrid;
class QInputDialog;
class QLineEdit;
class QPushButton;

// A pick list over a DataSet: the columns the caller names, a search box that moves to the
// first row whose first column starts with the typed text, Up/Down/PageUp/PageDown from the
// search box, Enter (or a double click) picks, Esc cancels. The picked row becomes the data
// set's current row, so the caller reads the values from the data set.
//
// With a filter ("&Filter" button, setFilterEnabled) the button asks "Filter : " in a dialog
// captioned "Filter", preset with filterText(); OK binds the text as `:pfilter` and reopens the
// data set; Cancel leaves it as it was. The caller keeps the text for the next opening through
// setFilterText()/filterChanged().
//
// Modal use: `if (look.exec() == QDialog::Accepted) use(look.pickedRow());`
// Without a modal loop (tests): `look.open(); look.search("ben"); look.pick();` or
// `look.pickRow(n)`; the filter question is a child QInputDialog shown with open(), found with
// findChild<QInputDialog*>() and answered with setTextValue() + accept().
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title; // empty: the field's label
        int width = 0; // pixels; 0: from the field
    };

    explicit LookupDialog(DataSet* dataSet, const QList<Column>& columns,
                          QWidget* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    DbGrid* grid() const { return m_grid; }
    QLineEdit* searchBox() const { return m_search; }
    QPushButton* filterButton() const { return m_filterButton; }

    // Opens the data set if it is closed (with `:pfilter` := filterText() when the filter is
    // enabled), then selects the row whose search field equals `current` (or the first row).
    void prepare(const QVariant& current = QVariant());
    // Moves to the first row whose first column starts with `text` (case-insensitive);
    // false when none does (the current row stays).
    bool search(const QString& text);

    void setFilterEnabled(bool enabled);
    QString filterText() const { return m_filterText; }
    void setFilterText(const QString& text) { m_filterText = text; }
    // Binds `:pfilter` := text, reopens, remembers the text; false (with the data set's error)
    // when the reopen fails.
    bool applyFilter(const QString& text);

    // Accepts with the current / the given row; false when there is no such row.
    bool pick();
    bool pickRow(int row);
    int pickedRow() const { return m_picked; } // -1 when nothing was picked

    int exec() override;
    void open() override;

    // Columns the caller gave no width take the width of their title and of the widest value
    // they hold (up to a limit); the dialog then opens wide enough to show them all, as far as
    // the screen allows. Runs when the dialog is shown and after a filter.
    void fitToColumns();

signals:
    void picked(int row);
    void filterChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askFilter();

    QPointer<DataSet> m_dataSet;
    QList<Column> m_columns;
    QString m_searchField;
    DbGrid* m_grid;
    QLineEdit* m_search;
    QPushButton* m_filterButton;
    QPointer<QInputDialog> m_filterDialog;
    QString m_filterText;
    bool m_filterEnabled = false;
    int m_picked = -1;
};
