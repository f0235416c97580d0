#pragma once

#include "data/DataSet.h"
#include "reports/ReportOutput.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

class DocumentForm;
namespace report {
class BrowseReport;
}

// The table pair of a document window, with the key sequences, the numbering function and how a
// document is found when it is opened.
struct DocumentTables {
    QString header;         // "korvan_db3.bukti"
    QString lines;          // "korvan_db3.bukti_detail"
    QString headerSequence; // key of a new header, applied when it is first saved
    QString lineSequence;   // key of a new line, applied as soon as it is started
    QString numbering = QStringLiteral("FNoUrut"); // "FNoUrut" or "FNoUrut2"
    // Opening a document from the browse or "Cari Nota": by IBUKTI or NO_NOTA, or by NO_NOTA
    // only (the receipt windows of the warehouse).
    enum class OpenBy { IbuktiOrNoNota, NoNotaOnly };
    OpenBy openBy = OpenBy::IbuktiOrNoNota;

    static DocumentTables bukti() {
        return {QStringLiteral("korvan_db3.bukti"), QStringLiteral("korvan_db3.bukti_detail"),
                QStringLiteral("korvan_db3.no_register"), QStringLiteral("korvan_db3.no_register")};
    }
    static DocumentTables bukti4() {
        return {QStringLiteral("korvan_db3.bukti4"), QStringLiteral("korvan_db3.bukti_detail4"),
                QStringLiteral("korvan_db3.no_register"), QStringLiteral("korvan_db3.no_register")};
    }
    static DocumentTables buktiMkl() {
        return {QStringLiteral("korvan_db3.bukti_mkl"),
                QStringLiteral("korvan_db3.bukti_detail_mkl"),
                QStringLiteral("korvan_db3.ibukti_mkl"), QStringLiteral("korvan_db3.no_register")};
    }
    static DocumentTables bukti2() {
        return {QStringLiteral("korvan_db3.bukti2"), QStringLiteral("korvan_db3.bukti_detail2"),
                QStringLiteral("korvan_db3.no_register4"),
                QStringLiteral("korvan_db3.no_register4"), QStringLiteral("FNoUrut2")};
    }
};

// The rules in which document windows differ from one another. Every window sets these instead
// of writing code; the defaults are what most windows do.
struct DocumentVariants {
    enum class BrowseDate { Tanggal, Tgl };
    enum class EndDate { EndOfMonth, SameDate }; // "Tgl. Akhir" after a new "Tgl. Awal"
    enum class ShiftGrup { LastSaved, LastSavedWithDivision, FormDefaults };
    enum class Numbering { AtPosting, AtFirstSaveAfterChange };
    enum class MasterError { Generic, OwnMessage };       // error on entering the line grid
    enum class LineLocation { General, InProcess, None }; // KdLokasi + "-00000" / "-10000" / none
    enum class PostAction { None, ProcUpdatePo };
    enum class Export { SylkFull, SylkRowsOnly, Html, SylkAskToOpen };

    BrowseDate browseDate = BrowseDate::Tanggal;
    bool browseHourRule = true;
    EndDate endDate = EndDate::EndOfMonth;
    bool cariNotaCodeCheck = true;
    ShiftGrup shiftGrup = ShiftGrup::LastSaved;
    Numbering numbering = Numbering::AtPosting;
    MasterError masterError = MasterError::Generic;
    LineLocation lineLocation = LineLocation::General;
    bool rememberLineOperator = false; // new lines propose the operator of the last line saved
    PostAction postAction = PostAction::None;
    bool paperChoice = true; // "Ukuran Ketas" and "Preview"; otherwise preview only
    bool sopFilled = false;  // the "SOP" tab shows the transaction's procedure text
    bool cellColors = true;  // editable/read-only colours in the input grid
    Export exportStyle = Export::SylkFull;
    bool lockDateWithLines = true; // "Tanggal" only before the first line is started
};

// A header field beyond the ones every document has (Tanggal, Divisi, Shift, Grup, Keterangan
// and the reference field).
struct HeaderField {
    enum class Editor { Text, Number, Choice, Memo, ReadOnly };
    QString field;
    QString caption;
    Editor editor = Editor::Text;
    QStringList choices; // Editor::Choice
    QString suffix;      // a unit shown after the editor ("Kg")
    QString format;      // display format of Editor::Number / ReadOnly
    int maxLength = 0;
    // Editable only while "Tanggal" is: before the first line of a new document.
    bool withDate = false;
    // Editor::Choice: a value may also be typed (up to `maxLength` characters when set).
    bool typable = false;
};

// A button of the window's own, placed and shown by the framework.
struct DocumentButton {
    enum class Place { BrowseFooter, InputBand };
    enum class Right { Always, Export }; // Export: shown only with the export right
    QString name; // object name; DocumentForm::widget<QPushButton>(name) finds it
    QString text;
    Place place = Place::BrowseFooter;
    // The framework button it stands before ("BtnExport"); empty: after the framework's own
    // (browse footer) or after the spacing bar (input band).
    QString before;
    Right right = Right::Always;
    QString picture; // from the Images folder ("EXPORT.Bmp")
    std::function<void(DocumentForm&)> clicked;
};

// A value of the current line shown in the band under the line grid (after the window's band
// buttons): a field that is no grid column, such as the line's place.
struct LineValue {
    QString name;   // object name of the label
    QString field;  // of QDetail
    QString widest; // text the label is at least as wide as
};

// One column of a grid. For the input grid `defaultValue` is what a new line gets; for both grids
// a `calculate` function makes the column a calculated field and `lookupSource` a looked-up one.
struct DocumentColumn {
    QString field;
    QString title;
    QString group;
    QString format;
    bool readOnly = false;
    int width = 0; // characters; 0: from the field
    QVariant defaultValue;
    bool required = false;
    std::function<QVariant(const DataSet&, int row)> calculate;
    // Lookup: `lookupResult` of the row of `lookupSource()` whose `lookupKey` equals
    // `lookupKeyField`.
    std::function<DataSet*()> lookupSource;
    QString lookupKeyField;
    QString lookupKey;
    QString lookupResult;

    DocumentColumn() = default;
    DocumentColumn(const QString& f, const QString& t, const QString& g = QString(),
                   const QString& fmt = QString())
        : field(f), title(t), group(g), format(fmt) {}
    DocumentColumn& readonly() {
        readOnly = true;
        return *this;
    }
    DocumentColumn& fmt(const QString& f) {
        format = f;
        return *this;
    }
    DocumentColumn& chars(int w) {
        width = w;
        return *this;
    }
    DocumentColumn& byDefault(const QVariant& v) {
        defaultValue = v;
        return *this;
    }
    DocumentColumn& needed() {
        required = true;
        return *this;
    }
    DocumentColumn& calculated(std::function<QVariant(const DataSet&, int)> f) {
        calculate = std::move(f);
        readOnly = true;
        return *this;
    }
    DocumentColumn& lookup(std::function<DataSet*()> source, const QString& keyField,
                           const QString& key, const QString& result) {
        lookupSource = std::move(source);
        lookupKeyField = keyField;
        lookupKey = key;
        lookupResult = result;
        readOnly = true;
        return *this;
    }
};

// A sum under a grid column: of the loaded rows (browse) or of a QTotal column (input grid).
struct FooterSum {
    QString field; // the grid column it stands under
    QString format;
    QString source; // QTotal column; empty: the same name as `field`
};

// A check of a header or line save. It shows its own message and returns false to cancel the
// save; it may change values and return true to let the next check decide.
struct DocumentCheck {
    QString id; // "BARANG", "LOKASI", "OPERATOR" for the framework's own steps; free otherwise
    std::function<bool(DocumentForm&, DataSet&)> run;
};

// A value bound into a lookup's statement each time the lookup is entered.
struct LookupBind {
    QString name; // the bind variable, without ':'
    // Its value; an invalid QVariant leaves the bind as it was.
    std::function<QVariant(const DocumentForm&)> value;

    static LookupBind of(const QString& name, std::function<QVariant(const DocumentForm&)> f) {
        return {name, std::move(f)};
    }
    static LookupBind fixed(const QString& name, const QVariant& v);
    static LookupBind header(const QString& name, const QString& field);    // QMaster's field
    static LookupBind headerDay(const QString& name, const QString& field); // its day, 00:00
    static LookupBind remembered(const QString& name, const QString& field);
    static LookupBind kdLokasi(const QString& name);
    static LookupBind jnsBrg(const QString& name);
};

// A column of a pick list, with the display format of its field.
struct LookupColumn {
    QString field;
    QString title;
    QString format;
    int chars = 0; // display width in characters; 0: from the field
    LookupColumn() = default;
    LookupColumn(const QString& f, const QString& t, const QString& fmt = QString(), int c = 0)
        : field(f), title(t), format(fmt), chars(c) {}
};

// A pick list that fills line columns: opened from the input grid in column `field`.
struct LineLookup {
    QString field;
    // The statement to pick from: the framework makes a read-only data set of it, named
    // `dataSetName` (lookups with the same name share it; DocumentForm::lookupData() finds it).
    QString dataSetName;
    QString sql;
    // A statement chosen when the lookup is entered (by mode, date or a header field); it
    // replaces `sql` when it returns one.
    std::function<QString(const DocumentForm&)> sqlFor;
    QList<LookupBind> binds;
    // Instead of the above: binds and returns a data set of the window's own.
    std::function<DataSet*(DocumentForm&)> dataSet;

    QList<LookupColumn> columns;
    // "&Filter": the lookup has a filter of its own. Its text (empty at first, offered again
    // every time the lookup opens, kept until the window closes) is bound as `:pfilter`, a value
    // and never SQL text: the statement looks for it as plain text (strpos, not like), so '%'
    // and '_' are only characters. DocumentForm::filterText(field) reads it.
    bool filter = false;
    bool reopenOnEntry = false; // reopen on every entry (current stock figures)

    // What a choice does, in this order (nothing happens without a choice): the window's own
    // step, the fields it empties, the copies (line field, lookup field), and the lookup
    // fields the window remembers (DocumentForm::remembered()).
    std::function<void(DocumentForm&, const DataSet& source, DataSet& line)> apply;
    QStringList clears;
    QList<QPair<QString, QString>> copies;
    QStringList remember;

    // A lookup in column `field` over a statement of its own, the usual kind.
    static LineLookup query(const QString& field, const QString& dataSetName, const QString& sql,
                            QList<LookupBind> binds = {}) {
        LineLookup l;
        l.field = field;
        l.dataSetName = dataSetName;
        l.sql = sql;
        l.binds = std::move(binds);
        return l;
    }
};

// The printed note of the input tab's "&Print" (see StandardNote for the usual layout). The
// framework reads the header (with its division's name, NAMA_DIVISI) and `linesSql` (bound with
// :ibukti) again for every print and gives the layout NAMA_TRANSAKSI, PREFIX, NAMA_DIVISI and
// CATATAN (the document's note).
struct DocumentNote {
    std::function<report::Layout()> layout;
    QString linesSql;
    QList<DocumentColumn> lineFields; // calculated fields of the printed lines
};

// Everything a document window says about itself: tables, queries, columns, defaults, the
// variant rules, and the hooks for what only it does.
struct DocumentDef {
    DocumentTables tables = DocumentTables::bukti();
    DocumentVariants variants;

    // --- browse tab ----------------------------------------------------------------------
    QString browseView;                  // "korvan_db3.vhasilsoftconesfrm"
    QList<DocumentColumn> browseColumns; // empty: every field of the view
    QList<FooterSum> browseFooter;       // summed over the loaded rows
    // The order of the list until a title is clicked: the period's lines in the order they were
    // made. Empty: as the view gives them (no order at all).
    SqlFragment browseOrder;
    // Windows whose browse view depends on the start date ("Tgl. Awal").
    std::function<QString(const DocumentForm&, const QDate& awal)> browseViewFor;
    // Windows with a browse statement of their own. It must bind :pawal, :pakhir and
    // :kd_transaksi and carry the substitutions :pqbe (extra conditions, "and ...") and :porder.
    std::function<QString(const DocumentForm&)> browseStatement;

    // --- input tab -----------------------------------------------------------------------
    QString referenceCaption = QStringLiteral("No. Bukti"); // caption of NO_BUKTI
    QString notice;                                         // a fixed text in the header panel
    QList<HeaderField> headerFields;
    QVariantMap headerDefaults; // STATUS, KD_DIV, SHIFT, GRUP, QTY_RESEP, ...
    QString detailSql;          // empty: all columns of the line table for :ibukti
    QList<DocumentColumn> lineColumns;
    QString totalSql;                  // QTotal, bound with :ibukti
    QList<FooterSum> inputFooter;      // QTotal columns under input grid columns
    QList<DocumentCheck> headerChecks; // after "TANGGAL", "DIVISI", "SHIFT", "GRUP"
    // In the window's order. The framework's own steps (checkBarang(), checkLokasi(),
    // rememberOperator()) go where the window puts them; those it leaves out run last.
    QList<DocumentCheck> lineChecks;
    QList<LineLookup> lineLookups;
    QString exportTitle;

    // --- the window's own widgets ------------------------------------------------------------
    QList<DocumentButton> buttons;
    QList<LineValue> lineValues;

    // --- printouts ---------------------------------------------------------------------------
    DocumentNote note;
    // The list of the browse tab ("&Print"), set up once when the window is made (see
    // DocumentBlocks::listReport()). Without it the list prints the browse grid's columns.
    std::function<void(report::BrowseReport&)> listReport;
    // The title of that list; empty or unset: the window's caption.
    std::function<QString(const DocumentForm&)> listTitle;

    // --- hooks ---------------------------------------------------------------------------
    struct Hooks {
        // After the framework's defaults of a new header / line.
        std::function<void(DocumentForm&, DataSet& master)> newHeader;
        std::function<void(DocumentForm&, DataSet& line)> newLine;
        // Inside the posting save's transaction, after the framework's own post action. Return
        // false after showing a message (or with `error` set) to undo the whole save.
        std::function<bool(DocumentForm&, QString* error)> postActions;
        // After a document was shown on the input tab (or none).
        std::function<void(DocumentForm&)> documentShown;
        // After the framework's own step when another tab is shown.
        std::function<void(DocumentForm&, int tab)> tabShown;
        // The first time the window is shown (after the opener's steps).
        std::function<void(DocumentForm&)> firstShown;
        // A field of the line being edited (inserted or changed, not yet saved) changed: typed,
        // picked or set by the window; the window may set other fields of the line in turn.
        std::function<void(DocumentForm&, DataSet& line, const QString& field)> lineEdited;
        // A printed document of the window's own ("&Print" on the input tab), instead of `note`.
        std::function<std::optional<report::Printout>(DocumentForm&)> documentPrintout;
    } hooks;

    // The framework's own line checks, to be placed in `lineChecks`.
    static DocumentCheck checkBarang();
    static DocumentCheck checkLokasi();
    static DocumentCheck rememberOperator();
};
