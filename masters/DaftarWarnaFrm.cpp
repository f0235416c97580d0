/*
 * Keeps the colour master list (korvan_db3.warna_baru) in memory and writes every change in one
 * transaction. It also builds an item information window with several read-only views and one
 * editable yarn-grouping table. After every read of the colours, each row's column values and
 * version are stored, keyed by the code as read. "&Simpan" compares the current rows with that
 * snapshot to choose inserts, updates and deletes, each checked against the stored version; a row
 * changed by another user rolls the whole save back and rereads the list. Browse mode, filtering
 * and sorting are refused while changes are pending, because each of them rereads the list and
 * would drop those changes.
 */
#include "masters/DaftarWarnaFrm.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "data/Transaction.h"
#include "masters/MasterForm.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The columns that are compared with the snapshot and written, in the order the insert and update
// statements bind them; element 0, KD_WARNA, is the code named in failure messages.
const QStringList kColourColumns{QStringLiteral("KD_WARNA"), QStringLiteral("WARNA"),
                                 QStringLiteral("JNS_WARNA"), QStringLiteral("CW"),
                                 QStringLiteral("ISFIXED")};

// Builds the bold window title at 1.4 times the label's default point size, so a 9 pt default
// becomes 12.6 pt.
QLabel* header(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("LblHeader"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    l->setFont(f);
    return l;
}

// Creates a named button, adds it to the end of the row and returns it so the caller can connect
// it.
QPushButton* button(QHBoxLayout* row, const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    row->addWidget(b);
    return b;
}

// The typed text matched literally: its own "%" and "_" are no wildcards.
QString containsPattern(const QString& text) {
    // The backslash is doubled first; otherwise the backslashes added in front of "%" and "_"
    // would be escaped again. For example, "5%_a" becomes "%5\%\_a%".
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

} // namespace

TDaftarWarnaFrm::TDaftarWarnaFrm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TDaftarWarnaFrm"));
    setWindowTitle(QStringLiteral("DaftarWarnaFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Uses the DMFrm connection when that object exists, and the application's default connection
    // otherwise.
    const QSqlDatabase db = DMFrm ? DMFrm->OS() : QSqlDatabase::database();
    QWarna = new DataSet(db, this);
    QWarna->setObjectName(QStringLiteral("QWarna"));
    // No update table: rows change in memory until "&Simpan" writes them together.
    QWarna->setSql(QStringLiteral(
        "select a.*, a.kd_warna as kd_warna_asal from korvan_db3.warna_baru a :myparam"));
    // The list starts with an empty clause; openList, filter and sortBy later replace it.
    QWarna->setSubstitution(QStringLiteral("myparam"), SqlFragment());
    QWarna->field(QStringLiteral("KD_WARNA")).required = true;
    QWarna->field(QStringLiteral("KD_WARNA")).label = QStringLiteral("KODE");
    QWarna->field(QStringLiteral("ISFIXED")).required = true;
    // KD_WARNA_ASAL is the code as read from the server. It stays empty on new rows, and that is
    // how simpan tells an insert from an update.
    QWarna->field(QStringLiteral("KD_WARNA_ASAL")).readOnly = true;
    // A new row starts with ISFIXED "0". A filtered list shows only ISFIXED = '1', so such a row
    // drops out of the list after a filter.
    QWarna->events.afterInsert = [](DataSet& d) {
        d.setValue(QStringLiteral("ISFIXED"), QStringLiteral("0"));
    };
    // Posting, editing and deleting each mark the list as pending, so that "&Simpan" is enabled
    // and browsing, filtering and sorting are refused.
    QWarna->events.afterPost = [this](DataSet&) { markPending(); };
    QWarna->events.afterEdit = [this](DataSet&) { markPending(); };
    QWarna->events.afterDelete = [this](DataSet&) { markPending(); };

    auto* root = new QVBoxLayout(this);
    root->addWidget(header(QStringLiteral("MASTER WARNA"), this));
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Input"));
    root->addWidget(tabs, 1);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    BtnBrowse = button(top, QStringLiteral("&Browse"), QStringLiteral("BtnBrowse"));
    BtnEditing = button(top, QStringLiteral("&Editing"), QStringLiteral("BtnEditing"));
    top->addWidget(new QLabel(QStringLiteral("Cari Data"), page));
    EdCari = new QLineEdit(page);
    EdCari->setObjectName(QStringLiteral("EdCari"));
    EdCari->setMaxLength(50);
    top->addWidget(EdCari);
    CbOtomatis = new QCheckBox(QStringLiteral("Otomatis"), page);
    CbOtomatis->setObjectName(QStringLiteral("CbOtomatis"));
    top->addWidget(CbOtomatis);
    BtnFilter = button(top, QStringLiteral("Filte&r"), QStringLiteral("BtnFilter"));
    top->addStretch(1);
    layout->addLayout(top);
    LblOtomatis = new QLabel(page);
    LblOtomatis->setObjectName(QStringLiteral("LblOtomatis"));
    LblOtomatis->hide();
    layout->addWidget(LblOtomatis);
    Grid = new DbGrid(page);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(QWarna);
    Grid->setColumns({GridColumn(QStringLiteral("KD_WARNA"), QStringLiteral("KODE")),
                      GridColumn(QStringLiteral("WARNA"), QStringLiteral("WARNA"), QString(), 260),
                      GridColumn(QStringLiteral("JNS_WARNA"), QStringLiteral("JENIS")),
                      GridColumn(QStringLiteral("CW"), QStringLiteral("CW")),
                      GridColumn(QStringLiteral("ISFIXED"), QStringLiteral("ISFIXED"))});
    Grid->setRowSelect(true);
    Grid->setReadOnly(true);
    Grid->setCellColoring(false);
    layout->addWidget(Grid, 1);
    auto* bottom = new QHBoxLayout;
    LblJml = new QLabel(page);
    LblJml->setObjectName(QStringLiteral("LblJml"));
    bottom->addWidget(LblJml);
    bottom->addStretch(1);
    BtnSimpan = button(bottom, QStringLiteral("&Simpan"), QStringLiteral("BtnSimpan"));
    BtnSimpan->setEnabled(false);
    BtnExport = button(bottom, QStringLiteral("&export"), QStringLiteral("BtnExport"));
    BtnClose = button(bottom, QStringLiteral("&Close"), QStringLiteral("BtnClose"));
    layout->addLayout(bottom);

    connect(BtnBrowse, &QPushButton::clicked, this, [this] { browseMode(); });
    connect(BtnEditing, &QPushButton::clicked, this, &TDaftarWarnaFrm::editing);
    connect(BtnSimpan, &QPushButton::clicked, this, [this] { simpan(); });
    connect(BtnFilter, &QPushButton::clicked, this, [this] { filter(); });
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(CbOtomatis, &QCheckBox::toggled, this, &TDaftarWarnaFrm::setOtomatis);
    // Typing jumps to a matching row only while "Otomatis" is checked; otherwise the text waits
    // for "Filte&r".
    connect(EdCari, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (CbOtomatis->isChecked())
            searchLeftColumn(t);
    });
    connect(Grid, &DbGrid::titleClicked, this, [this](const QString& f) { sortBy(f); });
    // The record count is refreshed on every open and on every inserted or removed row.
    connect(QWarna, &DataSet::opened, this, [this] { showCount(); });
    connect(QWarna, &QAbstractItemModel::rowsInserted, this, [this] { showCount(); });
    connect(QWarna, &QAbstractItemModel::rowsRemoved, this, [this] { showCount(); });
    resize(720, 560);
    // The list is read at construction, with whatever m_filter holds at that point.
    openList();
}

// Without the input right the data set becomes read-only, "&Editing" is disabled, and the grid is
// put back into row-select browse mode.
void TDaftarWarnaFrm::applyRights(const MenuRights& rights) {
    m_hakInput = rights.input;
    QWarna->setReadOnly(!m_hakInput);
    BtnEditing->setEnabled(m_hakInput);
    if (!m_hakInput) {
        Grid->setReadOnly(true);
        Grid->setRowSelect(true);
    }
}

// Rereads with m_filter alone, so any sort order is dropped. On success it takes a fresh snapshot,
// which clears the pending state. On failure the old snapshot is kept.
bool TDaftarWarnaFrm::openList() {
    QWarna->close();
    QWarna->setSubstitution(QStringLiteral("myparam"), m_filter);
    if (!QWarna->open()) {
        Messages::databaseError(QWarna->lastError());
        return false;
    }
    takeSnapshot();
    return true;
}

bool TDaftarWarnaFrm::reopen() {
    return openList();
}

// Rebuilds the snapshot from every row just read, keyed by KD_WARNA_ASAL. Each entry holds the
// kColourColumns values and VERSI; simpan checks both against the current rows.
void TDaftarWarnaFrm::takeSnapshot() {
    m_saved.clear();
    m_versi.clear();
    for (int r = 0; r < QWarna->recordCount(); ++r) {
        QVariantList values;
        for (const QString& c : kColourColumns)
            values << QWarna->value(r, c);
        const QString asal = QWarna->value(r, QStringLiteral("KD_WARNA_ASAL")).toString();
        m_saved.insert(asal, values);
        m_versi.insert(asal, QWarna->value(r, QStringLiteral("VERSI")).toLongLong());
    }
    m_pending = false;
    BtnSimpan->setEnabled(false);
}

// Simpan is enabled only with the input right, even though the pending flag is always set.
void TDaftarWarnaFrm::markPending() {
    m_pending = true;
    BtnSimpan->setEnabled(m_hakInput);
}

// A row still open in the editor counts as pending even before it is posted.
bool TDaftarWarnaFrm::hasPending() const {
    return m_pending || QWarna->isEditing();
}

void TDaftarWarnaFrm::showCount() {
    LblJml->setText(QStringLiteral("Jml. Record : ") + QString::number(QWarna->recordCount()));
}

// Switches the grid to cell editing with cell colouring; it does nothing without the input right.
void TDaftarWarnaFrm::editing() {
    if (!m_hakInput)
        return;
    Grid->setRowSelect(false);
    Grid->setReadOnly(false);
    Grid->setCellColoring(true);
}

// Refused while anything is pending, so unsaved edits are never left behind in a read-only grid.
bool TDaftarWarnaFrm::browseMode() {
    if (hasPending()) {
        Messages::warning(QStringLiteral("Simpan/ Posting Data Dulu !"));
        return false;
    }
    Grid->setReadOnly(true);
    Grid->setRowSelect(true);
    Grid->setCellColoring(false);
    return true;
}

// Posts any open edit first, so that the row in the editor takes part in the comparison.
bool TDaftarWarnaFrm::simpan() {
    if (!m_hakInput)
        return false;
    if (QWarna->isEditing() && !QWarna->post()) {
        MasterForm::showRefusal(*QWarna);
        return false;
    }
    QSqlDatabase db = QWarna->database();
    // Every insert, update and delete below runs in this one transaction; any failure rolls all of
    // them back.
    Transaction tx(db);
    if (!tx.isActive()) {
        Messages::databaseError(tx.lastError());
        return false;
    }
    // Rolls back, shows the text and re-enables Simpan so the operator can retry. The rows in
    // memory are kept as they are.
    auto refuse = [&](const QString& text) {
        tx.rollback();
        Messages::warning(text);
        BtnSimpan->setEnabled(true);
        return false;
    };
    // A row changed or deleted by someone else since it was read is not written over: nothing
    // of the list is saved, and the list is read again so that the operator sees what is there
    // now and makes his changes over it.
    // (The code by value: reading the list again drops the snapshot the caller's key lives in.)
    auto changedMeanwhile = [&](const QString kode) {
        // Rolls back before rereading, so openList reads the other user's data and not this
        // transaction's half-done writes.
        tx.rollback();
        openList();
        Grid->setReadOnly(true);
        Grid->setRowSelect(true);
        Grid->setCellColoring(false);
        Messages::warning(QStringLiteral("Maaf, data ini sudah diubah user lain sejak dibaca; "
                                         "perubahan Anda TIDAK disimpan.\nWarna %1 diubah user "
                                         "lain; daftar sudah dibaca ulang, ulangi perubahan Anda.")
                              .arg(kode));
        return false;
    };
    // A statement error with native code TS007 is handled as a row changed by another user; any
    // other error is shown as a refusal, and the list is kept.
    auto fail = [&](const QSqlQuery& q, const QString kode) {
        if (q.lastError().nativeErrorCode() == QLatin1String("TS007"))
            return changedMeanwhile(kode);
        return refuse(MasterForm::refusalText(q.lastError()));
    };
    // Collects the codes of every row that was read and is still in the list; codes in the
    // snapshot but missing from this set are deleted below.
    QSet<QString> present;
    for (int r = 0; r < QWarna->recordCount(); ++r) {
        const QVariant asal = QWarna->value(r, QStringLiteral("KD_WARNA_ASAL"));
        QVariantList values;
        for (const QString& c : kColourColumns)
            values << QWarna->value(r, c);
        QSqlQuery q(db);
        // A row with no code as read was added here, so it is inserted without any version check.
        if (asal.isNull() || asal.toString().isEmpty()) {
            q.prepare(QStringLiteral("insert into korvan_db3.warna_baru "
                                     "(kd_warna, warna, jns_warna, cw, isfixed) values (?, ?, ?, ?, ?)"));
        } else {
            present.insert(asal.toString());
            // An update is sent only when at least one of the five columns differs from the
            // snapshot; unchanged rows are skipped.
            if (m_saved.value(asal.toString()) == values)
                continue;
            // The version read plus one: the server takes the change only over that version.
            q.prepare(QStringLiteral("update korvan_db3.warna_baru set kd_warna = ?, warna = ?, "
                                     "jns_warna = ?, cw = ?, isfixed = ?, versi = ? "
                                     "where kd_warna = ?"));
        }
        for (const QVariant& v : values)
            q.addBindValue(v);
        // An update binds two more values after the five column values: the new version, and the
        // code as read, which is used in the where clause.
        const bool update = !asal.isNull() && !asal.toString().isEmpty();
        if (update) {
            q.addBindValue(m_versi.value(asal.toString()) + 1);
            q.addBindValue(asal);
        }
        if (!q.exec())
            return fail(q, values.value(0).toString());
        // An update that matched no row means that the code as read no longer exists on the
        // server, so nothing is saved.
        if (update && q.numRowsAffected() == 0)
            return changedMeanwhile(asal.toString());
    }
    // Deletes every snapshot row that is no longer in the list, using the version that was read.
    // If another user changed or removed the row, no row matches and the whole save is abandoned.
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
        if (present.contains(it.key()))
            continue;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("delete from korvan_db3.warna_baru where kd_warna = ? and "
                                 "versi = ? and korvan_db3.versi_hapus(?, ?, ?)"));
        const qlonglong versi = m_versi.value(it.key());
        q.addBindValue(it.key());
        q.addBindValue(versi);
        q.addBindValue(QStringLiteral("korvan_db3.warna_baru"));
        q.addBindValue(it.key());
        q.addBindValue(versi);
        if (!q.exec())
            return fail(q, it.key());
        if (q.numRowsAffected() == 0)
            return changedMeanwhile(it.key());
    }
    if (!tx.commit()) {
        Messages::databaseError(tx.lastError());
        BtnSimpan->setEnabled(true);
        return false;
    }
    // Remembers the current code so that, after the reread, the cursor returns to the same colour,
    // including one whose code was just changed.
    const QString current = QWarna->text(QStringLiteral("KD_WARNA"));
    // The reread takes a new snapshot, which clears the pending state and disables Simpan.
    openList();
    QWarna->locate(QStringLiteral("KD_WARNA"), current);
    Grid->setReadOnly(true);
    Grid->setRowSelect(true);
    Grid->setCellColoring(false);
    return true;
}

// Refused while changes are pending, because the reread would discard them.
bool TDaftarWarnaFrm::filter() {
    if (hasPending()) {
        Messages::warning(
            QStringLiteral("Mode CARI berfungsi jika perubahan data sudah di-POSTING/ SIMPAN !"));
        return false;
    }
    // Every column is tested with LIKE against the literal text. For example, "12" finds any row
    // in which one of the five columns contains "12". The matches are further limited to rows with
    // isfixed = '1'.
    const QString pattern = containsPattern(EdCari->text());
    QList<SqlFragment> tests;
    for (const QString& c : kColourColumns)
        tests << SqlFragment::compare(c.toLower(), QStringLiteral("like"), pattern);
    const SqlFragment where = SqlFragment::where(SqlFragment::allOf(
        {SqlFragment::compare(QStringLiteral("isfixed"), QStringLiteral("="), QStringLiteral("1")),
         SqlFragment::anyOf(tests)}));
    // Only the where clause is kept in m_filter. openList and sortBy build on it; the order by the
    // first visible column applies to this read only.
    m_filter = where;
    SqlFragment clause = where;
    const QStringList fields = Grid->visibleFields();
    if (!fields.isEmpty())
        clause.append(SqlFragment::orderBy(fields.first().toLower()));
    QWarna->close();
    QWarna->setSubstitution(QStringLiteral("myparam"), clause);
    if (!QWarna->open()) {
        Messages::databaseError(QWarna->lastError());
        return false;
    }
    takeSnapshot();
    return true;
}

// Only real data fields can be sorted; the field check comes before the pending check, so an
// unsortable column is refused even when nothing is pending.
bool TDaftarWarnaFrm::sortBy(const QString& field) {
    const Field* f = QWarna->findField(field);
    if (!f || !f->isData()) {
        Messages::warning(QStringLiteral("Maaf, tidak bisa diurutkan menurut ") + field +
                          QStringLiteral(" !"));
        return false;
    }
    if (hasPending()) {
        Messages::warning(QStringLiteral("Simpan/ Posting Data Dulu !"));
        return false;
    }
    SqlFragment clause = m_filter;
    // The direction is taken from m_descending and then toggled, so repeated clicks on a title
    // alternate between ascending and descending.
    clause.append(SqlFragment::orderBy(field.toLower() + (m_descending ? QStringLiteral(" desc")
                                                                       : QStringLiteral(" asc"))));
    m_descending = !m_descending;
    QWarna->close();
    QWarna->setSubstitution(QStringLiteral("myparam"), clause);
    if (!QWarna->open()) {
        Messages::databaseError(QWarna->lastError());
        return false;
    }
    takeSnapshot();
    return true;
}

// The hint label appears only while "Otomatis" is checked, and turning it on also shows the hint
// once as a message.
void TDaftarWarnaFrm::setOtomatis(bool on) {
    LblOtomatis->setText(QStringLiteral("Mencari data pada kolom paling kiri.\n"
                                        "Urutkan data terlebih dahulu supaya mudah mencari !"));
    LblOtomatis->setVisible(on);
    if (on)
        Messages::info(LblOtomatis->text());
}

// Moves to the first row whose leftmost visible column starts with the text, ignoring case. For
// example, "me" matches "Merah". An empty text, no visible column or no match leaves the cursor
// where it is and returns false.
bool TDaftarWarnaFrm::searchLeftColumn(const QString& text) {
    const QStringList fields = Grid->visibleFields();
    if (fields.isEmpty() || text.isEmpty())
        return false;
    for (int r = 0; r < QWarna->recordCount(); ++r) {
        if (QWarna->value(r, fields.first()).toString().startsWith(text, Qt::CaseInsensitive))
            return QWarna->setCurrentRow(r);
    }
    return false;
}

void TDaftarWarnaFrm::closeEvent(QCloseEvent* event) {
    // Pending colours are not dropped silently.
    if (hasPending() &&
        !Messages::askYesNo(QStringLiteral("Perubahan belum di-SIMPAN, tutup dan batalkan ?"))) {
        // Ignoring the event keeps the window open with its unsaved rows intact.
        event->ignore();
        return;
    }
    event->accept();
}

// --- "Info Semua Item" -------------------------------------------------------------------------

TInfoSemuaItemFrm::TInfoSemuaItemFrm(QWidget* parent) : QWidget(parent) {
    // The window deletes itself on close, so each opening creates a new instance.
    setObjectName(QStringLiteral("TInfoSemuaItemFrm"));
    setWindowTitle(QStringLiteral("Info Semua Item"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QSqlDatabase db = DMFrm ? DMFrm->OS() : QSqlDatabase::database();
    // Each view gets the same database and a ":porder" substitution, which starts with the given
    // default order and is later replaced by sortGrid.
    auto make = [&](const QString& name, const QString& sql, const QString& order) {
        auto* ds = new DataSet(db, this);
        ds->setObjectName(name);
        ds->setSql(sql);
        ds->setSubstitution(QStringLiteral("porder"),
                            order.isEmpty() ? SqlFragment() : SqlFragment::orderBy(order));
        return ds;
    };
    QProduksi = make(QStringLiteral("QProduksi"),
                     QStringLiteral("select * from korvan_db3.vitem_produksi :porder"),
                     QStringLiteral("kode_10"));
    QKonversi = make(QStringLiteral("QKonversi"),
                     QStringLiteral("select * from korvan_db3.vkonversi_item_nama :porder"),
                     QStringLiteral("kd_item1"));
    QBenang30 = make(QStringLiteral("QBenang30"),
                     QStringLiteral("select * from korvan_db3.vkonversi_item_benang30 :porder"),
                     QStringLiteral("kd_item"));
    QRekap = make(QStringLiteral("QRekap"),
                  QStringLiteral("select * from korvan_db3.vkonversi_item_benang30_kel :porder"),
                  QStringLiteral("kd_sub_kel"));
    QItem30 = make(QStringLiteral("QItem30"),
                   QStringLiteral("select t.kd_item, t.kd_sub_kel, t.nama_item, t.rasio "
                                  "from korvan_db3.item t where t.kd_jns_item='30' :porder"),
                   QStringLiteral("kd_item"));
    QGroup30 = make(QStringLiteral("QGroup30"),
                    QStringLiteral("select t.kd_item, t.kd_sub_kel, t.nama_item, t.rasio from "
                                   "korvan_db3.item t where t.kd_jns_item='30' and isjasa='1' "
                                   ":porder"),
                    QStringLiteral("kd_item"));
    // The six view data sets are read-only; only the grouping table below has an update table.
    for (DataSet* ds : {QProduksi, QKonversi, QBenang30, QRekap, QItem30, QGroup30})
        ds->setReadOnly(true);
    QKelBenang = make(QStringLiteral("QKelBenang"),
                      QStringLiteral("select a.* from korvan_db3.konversi_kel_benang a :porder"),
                      QStringLiteral("kd_item30"));
    // The grouping rows are written to korvan_db3.konversi_kel_benang and keyed by KD_ITEM30.
    QKelBenang->setUpdateTable(QStringLiteral("korvan_db3.konversi_kel_benang"),
                               QStringLiteral("KD_ITEM30"));
    QKelBenang->field(QStringLiteral("KD_ITEM30")).required = true;
    QKelBenang->field(QStringLiteral("KD_ITEM30")).label = QStringLiteral("KODE ITEM BENANG");
    // Both name columns are looked up in QItem30, so QItem30 must be open before the grouping rows
    // can show their names.
    QKelBenang->addLookupField(QStringLiteral("NAMA30"), QStringLiteral("KD_ITEM30"), QItem30,
                               QStringLiteral("KD_ITEM"), QStringLiteral("NAMA_ITEM"),
                               QStringLiteral("NAMA"));
    QKelBenang->addLookupField(QStringLiteral("NAMA_BENANG"), QStringLiteral("KD_ITEM_BENANG"),
                               QItem30, QStringLiteral("KD_ITEM"), QStringLiteral("NAMA_ITEM"),
                               QStringLiteral("NAMA"));
    // After a grouping row is posted, the joined benang30 view is reread so that it shows the new
    // grouping.
    QKelBenang->events.afterPost = [this](DataSet&) { reopen(QBenang30); };

    auto* root = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    root->addWidget(Tabs, 1);
    auto grid = [&](DataSet* ds, const QString& name, const QList<GridColumn>& columns) {
        auto* g = new DbGrid;
        g->setObjectName(name);
        g->setModel(ds);
        g->setColumns(columns);
        g->setRowSelect(true);
        g->setReadOnly(true);
        g->setCellColoring(false);
        // A sort request from any of these grids goes to sortGrid with that grid, which sorts the
        // grid's own data set.
        connect(g, &DbGrid::sortRequested, this, [this, g](const QString& f) { sortGrid(g, f); });
        return g;
    };
    const QString kode = QStringLiteral("Kode"), sub = QStringLiteral("Sub\nKelompok"),
                  nama = QStringLiteral("Nama Item");
    QList<GridColumn> produksi;
    const QList<QPair<QString, QString>> groups{{QStringLiteral("10"), QStringLiteral("SOFTCONES")},
                                                {QStringLiteral("21"), QStringLiteral("CELUP")},
                                                {QStringLiteral("22"), QStringLiteral("PENGERINGAN")},
                                                {QStringLiteral("30"), QStringLiteral("GUDANG WARNA")}};
    // Each production stage adds three columns (code, sub-group, name) under its own band. For
    // example, stage "21" adds KODE_21, KD_SUB_KEL_21 and NAMA_ITEM_21 under "CELUP".
    for (const auto& [d, g] : groups)
        produksi << GridColumn(QStringLiteral("KODE_") + d, kode, g, 80)
                 << GridColumn(QStringLiteral("KD_SUB_KEL_") + d, sub, g, 70)
                 << GridColumn(QStringLiteral("NAMA_ITEM_") + d, nama, g, 180);
    GridProduksi = grid(QProduksi, QStringLiteral("GridProduksi"), produksi);
    Tabs->addTab(GridProduksi, QStringLiteral("Item Produksi1"));

    const QString p1 = QStringLiteral("PRODUKSI1"), pu = QStringLiteral("PURCHASING");
    GridKonversi = grid(
        QKonversi, QStringLiteral("GridKonversi"),
        {GridColumn(QStringLiteral("KD_ITEM1"), QStringLiteral("Kode Item"), p1, 80),
         GridColumn(QStringLiteral("KD_SUB_KEL"), sub, p1),
         GridColumn(QStringLiteral("NAMA_ITEM1"), nama, p1, 180),
         GridColumn(QStringLiteral("KD_ITEM2"), QStringLiteral("Kode Item2"), pu, 80),
         GridColumn(QStringLiteral("BENANG2"), QStringLiteral("Benang2"), pu),
         GridColumn(QStringLiteral("NAMA_ITEM2"), QStringLiteral("Nama Item2"), pu, 160),
         GridColumn(QStringLiteral("KD_ITEM3"), QStringLiteral("Kode Item3"), pu, 80),
         GridColumn(QStringLiteral("BENANG3"), QStringLiteral("Benang3"), pu),
         GridColumn(QStringLiteral("NAMA_ITEM3"), QStringLiteral("Nama Item3"), pu, 160),
         GridColumn(QStringLiteral("KD_ITEM4"), QStringLiteral("Kode Item4"), pu, 80),
         GridColumn(QStringLiteral("BENANG4"), QStringLiteral("Benang4"), pu),
         GridColumn(QStringLiteral("NAMA_ITEM4"), QStringLiteral("Nama Item4"), pu, 160)});
    Tabs->addTab(GridKonversi, QStringLiteral("Konversi Item"));

    const QString ib = QStringLiteral("ITEM BENANG"), kb = QStringLiteral("KELOMPOK BENANG"),
                  jenis = QStringLiteral("JENIS BENANG\n(KD SUB KEL)");
    auto* pengelompokan = new QWidget;
    auto* split = new QHBoxLayout(pengelompokan);
    GridBenang30 = grid(QBenang30, QStringLiteral("GridBenang30"),
                        {GridColumn(QStringLiteral("KD_ITEM"), QStringLiteral("KD ITEM GW"), QString(), 80),
                         GridColumn(QStringLiteral("KD_ITEM30"), QStringLiteral("KD ITEM"), ib, 80),
                         GridColumn(QStringLiteral("KD_SUB_KEL30"), jenis, ib),
                         GridColumn(QStringLiteral("NAMA_ITEM30"), QStringLiteral("NAMA"), ib, 160),
                         GridColumn(QStringLiteral("RASIO30"), QStringLiteral("RASIO"), ib),
                         GridColumn(QStringLiteral("KD_ITEM_BENANG"), QStringLiteral("KD ITEM"), kb, 80),
                         GridColumn(QStringLiteral("KD_SUB_KEL"), jenis, kb),
                         GridColumn(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), kb, 160),
                         GridColumn(QStringLiteral("RASIO"), QStringLiteral("RASIO"), kb)});
    split->addWidget(GridBenang30, 3);
    auto* right = new QVBoxLayout;
    GridKelBenang = new DbGrid;
    GridKelBenang->setObjectName(QStringLiteral("GridKelBenang"));
    GridKelBenang->setModel(QKelBenang);
    // The two name columns are lookups from QItem30; only the two code columns hold data of the
    // grouping row.
    GridKelBenang->setColumns(
        {GridColumn(QStringLiteral("KD_ITEM30"), QStringLiteral("KODE"), ib, 80),
         GridColumn(QStringLiteral("NAMA30"), QStringLiteral("NAMA"), ib, 160, true),
         GridColumn(QStringLiteral("KD_ITEM_BENANG"), QStringLiteral("KODE"), kb, 80),
         GridColumn(QStringLiteral("NAMA_BENANG"), QStringLiteral("NAMA"), kb, 160, true)});
    connect(GridKelBenang, &DbGrid::sortRequested, this,
            [this](const QString& f) { sortGrid(GridKelBenang, f); });
    right->addWidget(GridKelBenang, 1);
    auto* nav = new QHBoxLayout;
    auto navButton = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        nav->addWidget(b);
        return b;
    };
    QPushButton* prior = navButton(QStringLiteral("<"), QStringLiteral("BtnPrior"));
    QPushButton* next = navButton(QStringLiteral(">"), QStringLiteral("BtnNext"));
    QPushButton* cancel = navButton(QStringLiteral("Batal"), QStringLiteral("BtnCancel"));
    QPushButton* insert = navButton(QStringLiteral("Tambah"), QStringLiteral("BtnInsert"));
    QPushButton* post = navButton(QStringLiteral("Simpan"), QStringLiteral("BtnPost"));
    BtnItem = navButton(QStringLiteral("Item..."), QStringLiteral("BtnItem"));
    BtnKelompok = navButton(QStringLiteral("Kelompok..."), QStringLiteral("BtnKelompok"));
    right->addLayout(nav);
    split->addLayout(right, 2);
    Tabs->addTab(pengelompokan, QStringLiteral("Pengelompokan Item Benang"));
    connect(prior, &QPushButton::clicked, this, [this] { QKelBenang->prior(); });
    connect(next, &QPushButton::clicked, this, [this] { QKelBenang->next(); });
    connect(cancel, &QPushButton::clicked, this, [this] { QKelBenang->cancel(); });
    connect(insert, &QPushButton::clicked, this, [this] {
        // Shows why the data set refused a new row, for example without the input right.
        if (!QKelBenang->append())
            MasterForm::showRefusal(*QKelBenang);
    });
    connect(post, &QPushButton::clicked, this, [this] { postGrouping(); });
    auto lookup = [this](DataSet* source, const std::function<bool(int)>& picked) {
        // A pick needs the input right and a current grouping row to write into; otherwise the
        // dialog is not opened.
        if (!m_hakInput || QKelBenang->currentRow() < 0)
            return;
        source->close(); // re-read on entering
        LookupDialog look(source,
                          {{QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), 0},
                           {QStringLiteral("KD_ITEM"), QStringLiteral("KODE"), 0},
                           {QStringLiteral("KD_SUB_KEL"), QStringLiteral("JENIS BENANG"), 0},
                           {QStringLiteral("RASIO"), QStringLiteral("RASIO"), 0}},
                          this);
        look.prepare();
        // The picked row is written into the current grouping row only when the dialog is
        // accepted.
        if (look.exec() == QDialog::Accepted)
            picked(look.pickedRow());
    };
    connect(BtnItem, &QPushButton::clicked, this,
            [this, lookup] { lookup(QItem30, [this](int r) { return pickItem30(r); }); });
    connect(BtnKelompok, &QPushButton::clicked, this,
            [this, lookup] { lookup(QGroup30, [this](int r) { return pickGroup(r); }); });
    // These buttons are marked so that applyRights can enable or disable them all together.
    for (QWidget* w : {static_cast<QWidget*>(insert), static_cast<QWidget*>(post),
                       static_cast<QWidget*>(BtnItem), static_cast<QWidget*>(BtnKelompok)})
        w->setProperty("inputOnly", true);

    GridRekap = grid(QRekap, QStringLiteral("GridRekap"),
                     {GridColumn(QStringLiteral("KD_ITEM_BENANG"), QStringLiteral("KD ITEM BENANG"), QString(), 110),
                      GridColumn(QStringLiteral("KD_SUB_KEL"), jenis),
                      GridColumn(QStringLiteral("NAMA_ITEM"), QStringLiteral("NAMA ITEM"), QString(), 200),
                      GridColumn(QStringLiteral("RASIO"), QStringLiteral("RASIO"))});
    Tabs->addTab(GridRekap, QStringLiteral("Rekap Kelompok Benang"));

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    root->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int i) { showTabIndex(i); });

    // Only the first two tabs are read at construction; the grouping tab and the summary tab are
    // read each time they are shown.
    reopen(QProduksi);
    reopen(QKonversi);
    resize(1000, 600);
}

void TInfoSemuaItemFrm::applyRights(const MenuRights& rights) {
    m_hakInput = rights.input;
    QKelBenang->setReadOnly(!m_hakInput);
    GridKelBenang->setReadOnly(!m_hakInput);
    // Every button marked "inputOnly" follows the input right.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->property("inputOnly").toBool())
            b->setEnabled(m_hakInput);
}

// Closes and opens again so that the data set's current substitutions take effect; a failure is
// shown to the user and returns false.
bool TInfoSemuaItemFrm::reopen(DataSet* ds) {
    ds->close();
    if (!ds->open()) {
        Messages::databaseError(ds->lastError());
        return false;
    }
    return true;
}

bool TInfoSemuaItemFrm::showTabIndex(int index) {
    // QItem30 is reread first because the grouping rows' name lookups read from it; if that fails,
    // the grouping and benang30 views are left as they are.
    if (index == 2) {
        if (!reopen(QItem30))
            return false;
        return reopen(QKelBenang) && reopen(QBenang30);
    }
    if (index == 3)
        return reopen(QRekap);
    return true;
}

// Unlike the colour list, this sort always applies one order per field with no direction toggle; a
// failed post keeps the pending edit and cancels the sort.
bool TInfoSemuaItemFrm::sortGrid(DbGrid* grid, const QString& field) {
    DataSet* ds = grid ? grid->dataSet() : nullptr;
    if (!ds)
        return false;
    if (const Field* f = ds->findField(field); !f || !f->isData()) {
        Messages::warning(DbGrid::sortRefusalText(field));
        return false;
    }
    if (ds->isEditing() && !ds->post()) {
        MasterForm::showRefusal(*ds);
        return false;
    }
    const SqlFragment order = SqlFragment::orderBy(field.toLower());
    if (!order.isValid())
        return false;
    // The new order replaces any earlier one, and only this grid's data set is reread.
    ds->setSubstitution(QStringLiteral("porder"), order);
    return reopen(ds);
}

bool TInfoSemuaItemFrm::postGrouping() {
    // The data set's refusal text is shown when the post is refused, for example because a
    // required code is missing.
    if (!QKelBenang->post()) {
        MasterForm::showRefusal(*QKelBenang);
        return false;
    }
    return true;
}

// Copies the picked item's code into KD_ITEM30 of the current grouping row; a negative row means
// nothing was picked.
bool TInfoSemuaItemFrm::pickItem30(int row) {
    return row >= 0 &&
           QKelBenang->setValue(QStringLiteral("KD_ITEM30"), QItem30->value(row, QStringLiteral("KD_ITEM")));
}

// The same for the group code, taken from the service items of type 30 and written into
// KD_ITEM_BENANG.
bool TInfoSemuaItemFrm::pickGroup(int row) {
    return row >= 0 && QKelBenang->setValue(QStringLiteral("KD_ITEM_BENANG"),
                                            QGroup30->value(row, QStringLiteral("KD_ITEM")));
}
