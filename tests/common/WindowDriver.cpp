/*
 * Works a DocumentForm through its buttons, combo boxes, line grid and lookup dialogs as an
 * operator would, and checks each outcome with QtTest macros. It also provides SaveTo, which
 * replaces the report file dialogs with a fixed path. A failing QVERIFY or QCOMPARE only returns
 * from the helper, so a caller learns of the failure through the test's failed state, for example
 * QTest::currentTestFailed(). The lookup helpers rely on openLineLookup() leaving its dialog as
 * activeLookup(). lookupRows() and filterLookup() reject that dialog at the end, so the next
 * lookup can open. SaveTo installs itself as the file-dialog sink on construction and puts the
 * previous sink back on destruction, so instances must end in reverse order of creation.
 */
#include "WindowDriver.h"

#include "app/MenuCatalog.h"
#include "app/WindowRegistry.h"
#include "data/DataSet.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace WindowDriver {

QWidget* openMenuEntry(const QString& component) {
    const MenuCatalog::Entry* entry = MenuCatalog::find(component);
    // The window is opened with no parent and with the entry's own caption as its title.
    return entry ? WindowRegistry::open(*entry, entry->caption, nullptr) : nullptr;
}

void showSized(QWidget* window, const QSize& size) {
    window->resize(size);
    // Waits until the window system reports the window as shown. A timeout only produces a
    // warning; the test goes on.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window not exposed");
}

void newDocument(DocumentForm& form, const QString& reference, const QDate& day) {
    form.showTab(DocumentForm::InputTab);
    form.BtnBaru->click();
    // Baru must start an insert; any other state fails the test here, before the fields are filled
    // in.
    QVERIFY(form.QMaster->state() == DataSet::State::Insert);
    qobject_cast<QComboBox*>(form.EdShift)->setCurrentText(QStringLiteral("1"));
    qobject_cast<QComboBox*>(form.EdGrup)->setCurrentText(QStringLiteral("A"));
    // keyClicks types character by character, so the editor's own key handling runs as it would
    // for an operator.
    QTest::keyClicks(form.EdNoBukti, reference);
    form.EdTgl->setDate(day);
    form.BtnSimpan->click();
    // Saving must bring the master back to Browse; a refused save leaves it in Insert and fails
    // the test.
    QCOMPARE(form.QMaster->state(), DataSet::State::Browse);
}

void pick(DocumentForm& form, const QString& field, const QString& key, const QString& value) {
    QVERIFY(form.openLineLookup(field));
    LookupDialog* look = form.activeLookup();
    QVERIFY(look);
    // find() gives -1 when no row has that key value; the failure message names the value that was
    // looked for.
    const int row = look->dataSet()->find(key, value);
    QVERIFY2(row >= 0, qPrintable(value + QStringLiteral(" is not offered")));
    QVERIFY(look->pickRow(row));
}

void type(DocumentForm& form, const QString& field, const QVariant& value) {
    QAbstractItemModel* m = form.wwDBGrid1->model();
    // Writes through the grid's model at the detail data set's current row, rather than through
    // the data set itself, so the editability the grid shows is checked too. A read-only cell
    // fails the test with the field's name.
    const QModelIndex index = m->index(form.QDetail->currentRow(), form.QDetail->fieldIndex(field));
    QVERIFY2(m->flags(index) & Qt::ItemIsEditable, qPrintable(field));
    QVERIFY(m->setData(index, value));
}

void post(DocumentForm& form) {
    form.CbPosting->click();
    form.BtnSimpan->click();
    // Checks the stored ISPOST text as well as the form's own isPosted().
    QCOMPARE(form.QMaster->text(QStringLiteral("ISPOST")), QStringLiteral("1"));
    QVERIFY(form.isPosted());
}

QList<QVariantList> lookupRows(DocumentForm& form, const QString& field,
                               const QStringList& columns) {
    QList<QVariantList> out;
    // Returns an empty list when the lookup does not open. Otherwise there is one list per record,
    // with its values in the order of `columns`.
    if (!form.openLineLookup(field))
        return out;
    LookupDialog* look = form.activeLookup();
    const DataSet* ds = look->dataSet();
    for (int r = 0; r < ds->recordCount(); ++r) {
        QVariantList row;
        for (const QString& column : columns)
            row << ds->value(r, column);
        out << row;
    }
    look->reject();
    return out;
}

QStringList filterLookup(DocumentForm& form, const QString& field, const QString& text,
                         const QString& column) {
    QStringList values;
    if (!form.openLineLookup(field))
        return QStringList{QStringLiteral("no lookup")};
    LookupDialog* look = form.activeLookup();
    // After the click, the last visible QInputDialog among the lookup's children is taken as the
    // filter question.
    QTest::mouseClick(look->filterButton(), Qt::LeftButton);
    QInputDialog* ask = nullptr;
    for (QInputDialog* d : look->findChildren<QInputDialog*>())
        if (d->isVisible())
            ask = d;
    if (!ask)
        return QStringList{QStringLiteral("no question")};
    ask->setTextValue(text);
    // Accepting applies the filter; the column values are read only after that.
    ask->accept();
    for (int r = 0; r < look->dataSet()->recordCount(); ++r)
        values << look->dataSet()->value(r, column).toString();
    look->reject();
    return values;
}

} // namespace WindowDriver

// Keeps the sink that was active before, so the destructor can restore it.
SaveTo::SaveTo(QString path) : m_path(std::move(path)), m_previous(report::FileDialogs::sink()) {
    report::FileDialogs::setSink(this);
}

SaveTo::~SaveTo() {
    report::FileDialogs::setSink(m_previous);
}

// Every save request gets the fixed path. The name the caller suggested is kept for the test to
// check.
QString SaveTo::saveFileName(QWidget*, const QString& suggested, const QString&, const QString&) {
    suggestedPath = suggested;
    return m_path;
}

// Records the path instead of opening anything, and reports success.
bool SaveTo::openFile(const QString& path) {
    opened << path;
    return true;
}
