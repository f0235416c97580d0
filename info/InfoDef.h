#pragma once

#include "reports/TableExport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class DataSet;
class InfoWindow;

// What an information window declares: per kind of list, the server routine that fills the
// session's work table for the period, the view read over it, the columns, the closing balances
// computed here, the row filter, the history of a row and the per-day figures of the chart.
// InfoWindow does the rest (period, hours, sort, footers, export, print, rights).

struct InfoColumn {
    QString field;  // view column or computed field
    QString title;  // "~" breaks the title into lines
    QString group;  // caption over neighbouring columns ("" none)
    QString format; // display format ("#,0.0000;-#,0.0000;-"); numbers without one show plain
    int width = 0;  // pixels; 0: from the field
};

// A column computed here for each listed row (a closing balance). The grid refuses to sort by it.
struct InfoComputed {
    QString field;
    std::function<double(const DataSet& list, int row)> value;

    // The closing balance of a row: the fields of `plus` (the opening and what came in) less the
    // fields of `minus` (what went out).
    static InfoComputed balance(QString field, QStringList plus, QStringList minus);
};

// The documents behind the selected row's movements, beside the list.
struct InfoHistory {
    // Binds: :pawal and :pakhir (start and end of the period) and any list field by its name
    // (:kd_item).
    QString sql;
    QList<InfoColumn> columns;
    QString captionPrefix;                         // "Dalam Proses : "
    QString captionField = QStringLiteral("NAMA_ITEM"); // appended to the caption
};

// The selected row's movements per day for the chart: in, out and the closing balance.
struct InfoSeries {
    // Columns HARI (date), MASUK and KELUAR, one row per day in date order; binds as the history.
    QString sql;
    QString openingField; // the list field holding the balance at the start of the period
    QString titleField = QStringLiteral("NAMA_ITEM"); // the chart's title
};

// What the stock-card opener gets: the selected row and the period.
struct StockCardRequest {
    QString rightsKey; // the window's header text
    QString kdItem;
    QString kdLokasi; // the window's department
    double awal1 = 0; // opening kg
    double awal2 = 0; // opening second unit
    QDate awal;
    QDate akhir;
    QVariantMap row; // every field of the row, lower-case names
};

struct InfoStockCard {
    QString itemField = QStringLiteral("KD_ITEM");
    QString awal1Field = QStringLiteral("AWAL1");
    QString awal2Field = QStringLiteral("AWAL2");
    bool onDoubleClick = true; // a double-click on the list opens it too
};

// Which rows "Yang ada transaksinya saja" keeps: those with a figure in one of `fields` (empty:
// every numeric column, computed ones included). With `wholePart`, a figure counts only from 1
// up (its whole part is not 0), so rows of crumbs below one kilogram are hidden too.
struct InfoFilter {
    QStringList fields;
    bool wholePart = false;
    bool initiallyOn = true;
};

// One way of listing a kind's rows ("PER KONSTRUKSI", "PER WARNA", "PER BATCH"): its own filler
// writing the same work table, read through the kind's view with the kind's columns.
struct InfoVariant {
    QString name;
    QString filler;
    std::function<QVariantList(const InfoWindow&)> fillerArguments; // empty: the kind's
};

struct InfoKind {
    QString name; // the choice under "Jenis WIP" when the window has more than one kind
    // schema.function(start date, end date, extra...), called with SELECT on the main session:
    // the work table's rows belong to that session.
    QString filler;
    std::function<QVariantList(const InfoWindow&)> fillerArguments; // the extra arguments
    QString view;         // read as "select * from <view>" + the order
    QString defaultOrder; // column when no title was clicked ("" the view's order)
    QList<InfoColumn> columns;
    QList<InfoComputed> computed;
    InfoFilter filter;
    QString exportTitle; // "HASIL PRODUKSI CELUP"; empty: the header text
    std::optional<InfoHistory> history;
    std::optional<InfoSeries> series;
    std::optional<InfoStockCard> stockCard;
    // A title click fills the work table again before reading (false: only reads again).
    bool refillOnSort = true;
    // The header text while this kind is chosen under "Jenis WIP" (empty: the opener's header).
    QString headerText;
    // The list choice beside "Jenis WIP" (see InfoVariant): enabled only while this kind is
    // current; choosing another kind sets it back to the first. Only the first kind with variants
    // gets the choice.
    QList<InfoVariant> variants;
};

struct InfoDef {
    QList<InfoKind> kinds;
    QString filterText = QStringLiteral("Yang ada transaksinya saja");
    QString historyText = QStringLiteral("Tampilkan Riwayat Mutasi");
    bool browseHourRule = true;
    QString browseHourMessage; // a fixed refusal instead of the one naming JAM2
    bool dateOrderRule = true;
    // Whether the last kind's grid keeps its layout and appearance between openings (ColumnIni,
    // LayoutIni); false: every opening shows the built-in columns.
    bool keepGridLayout = true;
    // "Mode &Cari" and "&Oke": criteria typed into an example row over a list narrow the rows
    // read from its view (bound values, see documents/QueryByExample.h). "Mode &Cari" acts on
    // the list shown, or with queryAllKinds on every list at once.
    bool queryByExample = false;
    bool queryAllKinds = false;
    // SYLK (".xlK", "Simpan Sukses !") or HTML (".html", the period under the title); HTML
    // exports of the stock reports ask "Ekspor Data Sukses, Lihat Hasil ?" and fail with
    // "Ekspor Data Gagal !".
    report::ExportFormat exportFormat = report::ExportFormat::Sylk;
    bool exportAskToOpen = false;
    QString exportFailureText; // empty: "Simpan Gagal !"
    // "&Print" (the list printout) and "Design"; false where the window has printouts of its own.
    bool listPrint = true;
};
