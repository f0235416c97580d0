/*
 * Builders for the header fields, grid columns and line checks the document windows share. Each
 * check is a DocumentCheck whose lambda captures field names and texts by value. The lambda
 * returns true to let the next check run and false to stop the save after showing its own message.
 * refuse() wraps a predicate, and required, requiredPositive and notNegative supply predicates
 * over the line. Other checks set line values (byRatio, piecesFromRatio) or ask the server
 * (duplicateItem).
 */
#include "documents/DocumentBlocks.h"

#include "data/Messages.h"
#include "documents/DocumentForm.h"
#include "reports/BrowseReport.h"

#include <QSqlQuery>
#include <cmath>

namespace DocumentBlocks {

HeaderField choice(const QString& field, const QString& caption, const QStringList& choices) {
    // Only the listed members are set; typable, withDate and maxLength keep their defaults.
    HeaderField f;
    f.field = field;
    f.caption = caption;
    f.editor = HeaderField::Editor::Choice;
    f.choices = choices;
    return f;
}

HeaderField number(const QString& field, const QString& caption, const QString& format,
                   const QString& suffix) {
    HeaderField f;
    f.field = field;
    f.caption = caption;
    f.editor = HeaderField::Editor::Number;
    f.format = format;
    f.suffix = suffix;
    return f;
}

QList<HeaderField> shiftAndGroup() {
    return {
        choice(QStringLiteral("SHIFT"), QStringLiteral("Shift"),
               {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                QStringLiteral("4")}),
        choice(QStringLiteral("GRUP"), QStringLiteral("Grup"),
               {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")})};
}

DocumentColumn column(const QString& field, const QString& title, const QString& group, int chars,
                      const QString& format) {
    // A width of 0 leaves the width to the field.
    return DocumentColumn(field, title, group, format).chars(chars);
}

DocumentCheck refuse(const QString& id, const QString& message,
                     std::function<bool(const DataSet& line)> refused) {
    // The predicate is moved into the lambda. When it answers true, the check warns and returns
    // false; otherwise it returns true.
    return {id, [message, refused = std::move(refused)](DocumentForm&, DataSet& line) {
                if (!refused(line))
                    return true;
                Messages::warning(message);
                return false;
            }};
}

DocumentCheck required(const QString& field, const QString& label) {
    return refuse(field, label + QStringLiteral(" harus diisi !"),
                  [field](const DataSet& line) { return line.isBlank(field); });
}

DocumentCheck requiredPositive(const QString& field, const QString& label) {
    // Zero is refused as well as negatives, e.g. 0 or -1 both give the message.
    return refuse(field, label + QStringLiteral(" harus diisi !"),
                  [field](const DataSet& line) { return line.number(field) <= 0; });
}

DocumentCheck notNegative(const QString& field, const QString& label) {
    // Only values below zero are refused; 0 passes.
    return refuse(field, label + QStringLiteral(" tidak boleh minus !"),
                  [field](const DataSet& ds) { return ds.number(field) < 0; });
}

namespace {
void clear(DataSet& line, const QStringList& fields) {
    // The result of setValue is not checked.
    for (const QString& f : fields)
        line.setValue(f, 0);
}
} // namespace

DocumentCheck stockNotNegative(const QString& stock, const QStringList& cleared) {
    return {QStringLiteral("STOK MINUS"), [stock, cleared](DocumentForm&, DataSet& line) {
                // A stock of exactly 0 passes; only a negative stock warns, zeroes `cleared` and
                // stops the save.
                if (line.number(stock) >= 0)
                    return true;
                Messages::warning(QStringLiteral("QTY STOK MINUS, ANDA TIDAK BISA ENTRY !!!"));
                clear(line, cleared);
                return false;
            }};
}

DocumentCheck notMoreThanStock(const QString& quantity, const QString& stock,
                               const QStringList& cleared) {
    return {QStringLiteral("MELEBIHI"), [quantity, stock, cleared](DocumentForm&, DataSet& line) {
                // Quantity 12 with stock 10 warns and zeroes `cleared`, yet the check still
                // returns true so later checks decide.
                if (line.number(quantity) > line.number(stock)) {
                    Messages::warning(
                        QStringLiteral("QTY HASIL MELEBIHI QTY STOK, SILAHKAN DI ENTRY ULANG !!!"));
                    clear(line, cleared);
                }
                return true;
            }};
}

QString duplicateItemText() {
    return QStringLiteral("Kode Item SUDAH DI-PILIH, Silahkan PILIH Kode Item lainnya ! [ untuk "
                          "menghapus sebaris, tekan CTRL+DEL ]");
}

DocumentCheck duplicateItem() {
    return {QStringLiteral("ITEM GANDA"), [](DocumentForm& form, DataSet& line) {
                QSqlQuery q(form.QMaster->database());
                // The table name comes from the window's definition and is spliced in; the header
                // key and the item are bound values.
                q.prepare(QStringLiteral("select count(*) from %1 a "
                                         "where ibukti = ? and kd_item = ?")
                              .arg(form.definition().tables.lines));
                q.addBindValue(form.QMaster->value(QStringLiteral("IBUKTI")));
                q.addBindValue(line.value(QStringLiteral("KD_ITEM")));
                // A failed query refuses the line after showing the database error.
                if (!q.exec() || !q.next()) {
                    Messages::databaseError(q.lastError());
                    return false; // unknown: better refused than twice on the document
                }
                // A count of 0 passes; any other count refuses.
                if (q.value(0).toLongLong() == 0)
                    return true;
                Messages::warning(duplicateItemText());
                return false;
            }};
}

double byRatio(double quantity, double ratio) {
    // A zero quantity gives 0 whatever the ratio.
    if (quantity == 0)
        return 0;
    // Rounds to 4 decimals: 2.5 × 0.33333 = 0.833325, times 10000 is 8333.25, rounded 8333, so
    // 0.8333.
    return std::round(quantity * ratio * 10000) / 10000;
}

DocumentCheck quantityByRatio(const QString& id, const QString& target, const QString& quantity,
                              const QString& ratio) {
    return {id, [target, quantity, ratio](DocumentForm&, DataSet& line) {
                // The check's result is whether setValue accepted the value.
                return line.setValue(target, byRatio(line.number(quantity), line.number(ratio)));
            }};
}

DocumentCheck piecesFromRatio(const QString& id, const QString& pieces, const QString& kg,
                              const QString& ratio) {
    return {id, [pieces, kg, ratio](DocumentForm&, DataSet& line) {
                const double r = line.number(ratio);
                // kg 50 with ratio 2.5 sets 20 pieces. A ratio of 0 or below only informs and lets
                // the save go on with pieces unchanged.
                if (r > 0)
                    return line.setValue(pieces, line.number(kg) / r);
                Messages::info(QStringLiteral("CEK RASIO MASTER !"));
                return true;
            }};
}

QString noteLinesWithColour() {
    // coalesce prefers the name from warna_baru over the one from warna. The left joins keep lines
    // that match neither table, with WARNA null.
    return QStringLiteral("select a.*, coalesce(w.warna, w2.warna) as warna "
                          "from korvan_db3.bukti_detail a "
                          "left join korvan_db3.warna_baru w on w.kd_warna = a.kd_warna "
                          "left join korvan_db3.warna w2 on w2.kd_warna = a.kd_warna "
                          "where a.ibukti = :ibukti order by a.ibukti_detail");
}

std::function<void(report::BrowseReport&)> listReport(QList<report::BrowseColumn> columns,
                                                      int signatures) {
    // Each call copies the captured columns into the report and sets its signature count.
    return [columns = std::move(columns), signatures](report::BrowseReport& r) {
        r.columns = columns;
        r.signatureCount = signatures;
    };
}

} // namespace DocumentBlocks
