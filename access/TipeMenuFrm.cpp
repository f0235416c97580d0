/*
 * Builds the Tipe Menu window on AdminForm: a browse list of korvan_db3.menu_tipe, the selected
 * type as QMaster and its entries as QDetail, tied by TIPE and shown in the rights grid.
 * buatMenu() saves the type, then calls the server procedure proc_buat_menu_tipe with the type and
 * the main menu as JSON inside one transaction, and re-reads the entries. printMenu() previews
 * entryPrintout(), whose right columns print the calculated C-prefixed fields as a "V" mark.
 */
#include "access/TipeMenuFrm.h"

#include "access/RightsGrid.h"
#include "app/MenuCatalog.h"
#include "data/DMFrm.h"
#include "data/DataSet.h"
#include "data/Messages.h"
#include "data/Transaction.h"
#include "reports/ReportEngine.h"
#include "reports/ReportPreview.h"
#include "widgets/DbGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The printed rights: a mark for a granted right.
QString printedRight(const QVariant& v) {
    // Only the exact text "1" prints the mark; NULL, "0" or anything else prints blank.
    return v.toString() == QLatin1String("1") ? QStringLiteral("V") : QString();
}

report::ReportContext printContext() {
    // Without a data module the printout gets a default-constructed context.
    return DMFrm ? DMFrm->printContext() : report::ReportContext();
}

} // namespace

TTipeMenuFrm::TTipeMenuFrm(QWidget* parent)
    : AdminForm(QStringLiteral("Tipe Menu"), QStringLiteral("TIPE"), parent) {
    setObjectName(QStringLiteral("TTipeMenuFrm"));
    QBrowse->setSql(QStringLiteral("select * from korvan_db3.menu_tipe order by tipe"));
    QBrowse->field(QStringLiteral("TIPE")).displayWidth = 16;
    QBrowse->field(QStringLiteral("KETERANGAN")).displayWidth = 60;

    QMaster->setSql(QStringLiteral("select a.* from korvan_db3.menu_tipe a where a.tipe = :tipe"));
    QMaster->setUpdateTable(QStringLiteral("korvan_db3.menu_tipe"), QStringLiteral("tipe"));
    QMaster->field(QStringLiteral("TIPE")).required = true;

    QDetail->setSql(QStringLiteral("select a.* from korvan_db3.menu_tipe_detail a "
                                   "where a.tipe = :tipe order by a.imenu"));
    QDetail->setUpdateTable(QStringLiteral("korvan_db3.menu_tipe_detail"), QStringLiteral("imenu"));
    // New entry rows take their key from the sequence korvan_db3.no_register when inserted.
    QDetail->setKeySequence(QStringLiteral("korvan_db3.no_register"), DataSet::KeyTiming::OnInsert);
    // Ties QDetail to QMaster through the master field TIPE and the query parameter tipe.
    QDetail->setMaster(QMaster, QStringLiteral("TIPE"), QStringLiteral("tipe"));
    RightsGrid::addMenuNameField(*QDetail);
    // Adds CHAK_BROWSE, CHAK_INPUT, CHAK_EXPORT and CHAK_DESIGN; entryPrintout() builds its column
    // names the same way, so both must keep the "C" prefix.
    for (const QString& f : RightsGrid::rightFields())
        QDetail->addCalculatedField(QStringLiteral("C") + f, [f](const DataSet& d, int row) {
            return printedRight(d.value(row, f));
        });

    EdTipe = bindLine(QStringLiteral("TIPE"), QStringLiteral("Tipe"), 16, 18);
    EdKeterangan = bindLine(QStringLiteral("KETERANGAN"), QStringLiteral("Keterangan"), 255, 60);

    BtnBuatMenu = new QPushButton(QStringLiteral("&Buat Menu"), this);
    BtnBuatMenu->setObjectName(QStringLiteral("BtnBuatMenu"));
    BtnPrint = new QPushButton(QStringLiteral("&Print"), this);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));

    finishUi();
    wwDBGrid2->setColumns(
        {GridColumn(QStringLiteral("TIPE"), QStringLiteral("TIPE"), QString(), 140),
         GridColumn(QStringLiteral("KETERANGAN"), QStringLiteral("KETERANGAN"), QString(), 420)});
    RightsGrid::setUp(*wwDBGrid1);
    inputButtons()->insertWidget(0, BtnBuatMenu);
    inputButtons()->insertWidget(1, BtnPrint);
    addInputOnly(BtnBuatMenu);
    connect(BtnBuatMenu, &QPushButton::clicked, this, &TTipeMenuFrm::buatMenu);
    connect(BtnPrint, &QPushButton::clicked, this, &TTipeMenuFrm::printMenu);
}

QString TTipeMenuFrm::menuJson() {
    QJsonArray menu;
    // Every catalogue element goes in, menus, separators, commands and hidden entries included, in
    // menu order.
    for (const MenuCatalog::Entry& e : MenuCatalog::entries())
        menu.append(QJsonObject{
            {QStringLiteral("nama_component"), e.componentName},
            {QStringLiteral("nama_menu"), MenuCatalog::removeFirstAccelerator(e.caption)},
            {QStringLiteral("lvl"), e.lvl}});
    return QString::fromUtf8(QJsonDocument(menu).toJson(QJsonDocument::Compact));
}

bool TTipeMenuFrm::buatMenu() {
    if (!hakInput())
        return false;
    if (!QMaster->isOpen() || QMaster->currentRow() < 0) {
        Messages::warning(masterErrorText());
        return false;
    }
    // The type is saved first; a failed save stops here before anything is counted or rebuilt.
    if (!saveMaster())
        return false;
    const QString tipe = QMaster->text(QStringLiteral("TIPE"));
    const QSqlDatabase db = QMaster->database();

    QSqlQuery count(db);
    count.prepare(
        QStringLiteral("select count(*) from korvan_db3.menu_tipe_detail where tipe = ?"));
    count.addBindValue(tipe);
    if (!count.exec() || !count.next()) {
        Messages::databaseError(count.lastError());
        return false;
    }
    // Only an existing set of entries is asked about; a type without entries is built without a
    // question.
    if (count.value(0).toLongLong() > 0 &&
        !Messages::askYesNo(QStringLiteral("Detail sudah ada, hapus dan buat lagi ?")))
        return false;

    Transaction tx(db);
    if (!tx.isActive()) {
        Messages::databaseError(tx.lastError());
        return false;
    }
    QSqlQuery build(db);
    // The menu travels as one JSON text parameter and is cast to jsonb on the server.
    build.prepare(QStringLiteral("select korvan_db3.proc_buat_menu_tipe(?, cast(? as jsonb))"));
    build.addBindValue(tipe);
    build.addBindValue(menuJson());
    // Returning here leaves the transaction uncommitted.
    if (!build.exec()) {
        Messages::databaseError(build.lastError());
        return false;
    }
    // finish() releases the select's result before the commit.
    build.finish();
    if (!tx.commit()) {
        Messages::databaseError(tx.lastError());
        return false;
    }
    // Re-reads the entries so the grid shows what the procedure left; a failed re-read returns
    // false even though the rebuild was committed.
    if (!QDetail->refresh()) {
        Messages::databaseError(QDetail->lastError());
        return false;
    }
    return true;
}

report::Printout TTipeMenuFrm::entryPrintout() const {
    using namespace report;
    Layout l;
    l.name = windowTitle() + QStringLiteral(" ") + QMaster->text(QStringLiteral("TIPE"));
    l.paper = PaperA4;
    l.column(Column::number(QStringLiteral("NO"), 10));
    l.column(Column(QStringLiteral("CNAMA_MENU"), QStringLiteral("NAMA MENU"), 100));
    const QStringList titles{QStringLiteral("Lihat"), QStringLiteral("Input"),
                             QStringLiteral("Export"), QStringLiteral("Design")};
    for (int i = 0; i < titles.size(); ++i)
        l.column(Column(QStringLiteral("C") + RightsGrid::rightFields().at(i), titles.at(i), 16)
                     .center());
    const double full = l.printableWidth();
    const double nameHeight =
        measure::lineHeight(measure::font(l.fontFamily, l.fontSize + 3, true));
    const double lineHeight = measure::lineHeight(measure::font(l.fontFamily, l.fontSize));
    // The caption starts below room for one bold line three points larger and two ordinary lines,
    // plus 1.
    const double captionY = nameHeight + 2 * lineHeight + 1;
    const double captionHeight =
        measure::lineHeight(measure::font(l.fontFamily, l.fontSize + 5, true));
    Band& title = l.title();
    // The company header takes the left 60% and the printing user the right 40%; with a printable
    // width of 190 they are 114 and 76 wide.
    title.companyHeader(0, 0, full * 0.6, l.fontSize, l.fontFamily);
    title.text(full * 0.6, 0, full * 0.4, QStringLiteral("{VUSER_CETAK}"), Style().right());
    title.text(0, captionY, full, QStringLiteral("TIPE MENU : {TIPE}"),
               Style().size(l.fontSize + 5).bold().center());
    title.text(0, captionY + captionHeight, full, QStringLiteral("{KETERANGAN}"), Style().center());
    // The band ends one ordinary line plus 2 below the caption line, which leaves room for
    // KETERANGAN.
    title.height(captionY + captionHeight + lineHeight + 2);
    l.pageFooter()
        .line(0, 1, full)
        .text(0, 1.5, full, QStringLiteral("Hal : {PAGE}"), Style().right());

    Printout p;
    p.layout = l;
    p.data.lines = QDetail;
    p.data.values.insert(QStringLiteral("TIPE"), QMaster->text(QStringLiteral("TIPE")));
    p.data.values.insert(QStringLiteral("KETERANGAN"), QMaster->text(QStringLiteral("KETERANGAN")));
    // The function itself is handed over, not its result; no context is built here.
    p.context = printContext;
    return p;
}

QWidget* TTipeMenuFrm::printMenu() {
    if (!QDetail->isOpen() || QDetail->isEmpty()) {
        Messages::info(QStringLiteral("Tidak ada data!"));
        return nullptr;
    }
    return report::preview(entryPrintout(), this);
}
