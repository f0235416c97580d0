#pragma once

// What the parts of DocumentForm share: the includes, the names of the key fields and the small
// helpers of more than one part. Only DocumentForm*.cpp include this.

#include "data/DMFrm.h"
#include "data/DisplayFormat.h"
#include "data/Messages.h"
#include "data/Transaction.h"
#include "documents/BrowseLoad.h"
#include "documents/DocumentBlocks.h"
#include "documents/DocumentForm.h"
#include "documents/DocumentRules.h"
#include "documents/QueryByExample.h"
#include "documents/QueryRow.h"
#include "reports/ReportContext.h"
#include "widgets/DatePicker.h"
#include "widgets/DbGrid.h"
#include "widgets/LookupDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace DocumentFormParts {

inline const QString kIbukti = QStringLiteral("IBUKTI");
inline const QString kNoNota = QStringLiteral("NO_NOTA");
inline const QString kIspost = QStringLiteral("ISPOST");

inline QString postedMessage() {
    return QStringLiteral("Maaf, sudah di-POST !, tidak bisa diubah...");
}

inline int charsToPixels(const QWidget* w, int chars) {
    return chars <= 0 ? 0 : chars * w->fontMetrics().averageCharWidth() + 12;
}

inline QString plainNumber(const QVariant& v, const QString& format) {
    if (!v.isValid() || v.isNull())
        return QString();
    return format.isEmpty() ? QLocale().toString(v.toDouble(), 'g', 15)
                            : DisplayFormat::formatNumber(v.toDouble(), format);
}

inline std::optional<double> parseNumber(const QString& text) {
    bool ok = false;
    double d = QLocale().toDouble(text, &ok);
    if (!ok)
        d = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// The search box names the document on the input tab: its number, or the IBUKTI of an
// unnumbered one; a new header has neither until it is saved.
inline void showCariNota(DocumentForm& form) {
    QString text;
    if (form.hasDocument())
        text = form.QMaster->isBlank(kNoNota) ? form.QMaster->text(kIbukti)
                                              : form.QMaster->text(kNoNota);
    form.EdCariNota->setText(text);
}

// A key that would change the text of a field or cell (shortcuts with Ctrl or Alt do not).
inline bool isEditKey(const QKeyEvent* key) {
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
        key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
        return true;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace DocumentFormParts

// A header field and the editor that shows it.
struct DocumentForm::Binding {
    enum Kind { Line, Number, Memo, Choice, Date, Check, Label };
    QString field;
    QWidget* editor = nullptr;
    Kind kind = Line;
    QString format;
    bool withDate = false; // editable only while the date is (HeaderField::withDate)
    // Number fields: the value when the field took the focus, which a refused text goes back to
    // (typing "2,5x" has stored 2 on the way).
    QVariant before;
    bool hasBefore = false;
};
