/*
 * Shows the given fields of a data set's current row in line edits and writes changed text back
 * through the data set. The constructor builds one editor per field in order, so m_fields and
 * m_editors share indices. reload then fills the editors, and setEditing locks or unlocks them
 * from the data set's edit state. edit puts the data set into edit mode, post copies only the
 * editors whose text differs from the stored value and then posts, and accept and reject finish
 * with a post or a cancel.
 */
#include "widgets/RecordViewDialog.h"

#include "data/DataSet.h"
#include "data/Messages.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString DateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// Null or invalid values show as empty text, so an untouched editor of a NULL field compares equal
// in post and the NULL is kept.
QString toText(const QVariant& v, bool dateTime) {
    if (v.isNull() || !v.isValid())
        return {};
    if (dateTime)
        return v.toDateTime().toString(DateTimeFormat);
    return v.toString();
}

// Parses what a person typed in a date-time field; an invalid QVariant when it is not a date.
QVariant parseDateTime(const QString& text, bool* ok) {
    *ok = true;
    const QString t = text.trimmed();
    // An empty entry is accepted (ok stays true) as a null date-time value, which clears the
    // column.
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    // Date-time patterns are tried before date-only ones; single-digit day, month or hour only
    // match the last pattern.
    for (const QString& f :
         {DateTimeFormat, QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("d/M/yyyy H:mm")}) {
        const QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid())
            return dt;
    }
    // A date alone becomes midnight of that day; anything else reports ok = false with an invalid
    // value.
    for (const QString& f : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    *ok = false;
    return {};
}

} // namespace

RecordViewDialog::RecordViewDialog(DataSet* dataSet, const QList<RecordViewField>& fields,
                                   QWidget* parent)
    : QDialog(parent), m_ds(dataSet), m_fields(fields) {
    auto* form = new QFormLayout;
    const QFontMetrics fm(font());
    for (const RecordViewField& f : m_fields) {
        auto* e = new QLineEdit(this);
        // Editors carry their field name as object name, so they can be found by name.
        e->setObjectName(f.field);
        if (isDateTimeField(f.field))
            e->setPlaceholderText(QStringLiteral("dd/mm/yyyy hh:mm"));
        // Width is in characters: average character width times width, plus 12 pixels; e.g. 10
        // characters at 7 px give 82 px.
        if (f.width > 0)
            e->setMinimumWidth(fm.averageCharWidth() * f.width + 12);
        if (m_ds) {
            // When the data set gives a display width, the editor takes no more characters than
            // that.
            if (const Field* field = m_ds->findField(f.field); field && field->displayWidth > 0)
                e->setMaxLength(field->displayWidth);
        }
        form->addRow(f.label, e);
        m_editors.append(e);
    }

    m_edit = new QPushButton(QStringLiteral("Edit"), this);
    m_post = new QPushButton(QStringLiteral("Post"), this);
    m_edit->setObjectName(QStringLiteral("BtnEdit"));
    m_post->setObjectName(QStringLiteral("BtnPost"));
    connect(m_edit, &QPushButton::clicked, this, [this] { edit(); });
    connect(m_post, &QPushButton::clicked, this, [this] { post(); });
    auto* navigator = new QHBoxLayout;
    navigator->addWidget(m_edit);
    navigator->addWidget(m_post);
    navigator->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    // OK does not become the default button when it takes focus.
    m_ok->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &RecordViewDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RecordViewDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(navigator);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The editors start filled and locked or unlocked to match the data set's state at
    // construction.
    reload();
}

bool RecordViewDialog::isDateTimeField(const QString& field) const {
    if (!m_ds)
        return false;
    const Field* f = m_ds->findField(field);
    return f && f->isDateTime();
}

// Field names match case-insensitively and the first match wins; null when the field was not
// given.
QLineEdit* RecordViewDialog::editor(const QString& field) const {
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return m_editors[i];
    return nullptr;
}

void RecordViewDialog::reload() {
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QString& name = m_fields[i].field;
        m_editors[i]->setText(m_ds ? toText(m_ds->value(name), isDateTimeField(name)) : QString());
    }
    setEditing(m_ds && m_ds->isEditing());
}

void RecordViewDialog::setEditing(bool on) {
    for (QLineEdit* e : std::as_const(m_editors))
        e->setReadOnly(!on);
    // Edit needs a current row, no pending edit and a writable data set; Post is usable only while
    // editing.
    const bool hasRow = m_ds && m_ds->currentRow() >= 0;
    m_edit->setEnabled(hasRow && !on && !m_ds->isReadOnly());
    m_post->setEnabled(on);
}

bool RecordViewDialog::edit() {
    if (!m_ds || m_ds->currentRow() < 0)
        return false;
    // A data set already in edit mode is kept as it is; on a refusal the data set's error is shown
    // only when it recorded one.
    if (!m_ds->isEditing() && !m_ds->edit()) {
        if (m_ds->lastError().isValid())
            Messages::databaseError(m_ds->lastError());
        return false;
    }
    setEditing(true);
    if (!m_editors.isEmpty())
        m_editors.first()->setFocus();
    return true;
}

bool RecordViewDialog::post() {
    // With nothing pending there is nothing to save, so accept still closes.
    if (!m_ds || !m_ds->isEditing())
        return true;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const QString& name = m_fields[i].field;
        // Untouched fields stay as they are (NULL stays NULL).
        if (m_editors[i]->text() == toText(m_ds->value(name), isDateTimeField(name)))
            continue;
        QVariant value;
        if (isDateTimeField(name)) {
            bool ok = false;
            // A text that is not a date stops the save with a warning naming the label and puts
            // focus on that editor; the data set stays in edit mode.
            value = parseDateTime(m_editors[i]->text(), &ok);
            if (!ok) {
                Messages::warning(m_fields[i].label + QStringLiteral(" : format tanggal "
                                                                     "dd/mm/yyyy hh:mm !"));
                m_editors[i]->setFocus();
                return false;
            }
        } else {
            value = m_editors[i]->text();
        }
        // A value the data set refuses stops the loop; its error is shown only if one was
        // recorded.
        if (!m_ds->setValue(name, value)) {
            if (m_ds->lastError().isValid())
                Messages::databaseError(m_ds->lastError());
            return false;
        }
    }
    if (!m_ds->post()) {
        if (m_ds->lastError().isValid())
            Messages::databaseError(m_ds->lastError());
        return false;
    }
    // Re-reading shows what the data set stored, including values its own events set while
    // posting.
    reload();
    return true;
}

void RecordViewDialog::accept() {
    // A failed save keeps the dialog open with the typed text.
    if (!post())
        return;
    QDialog::accept();
}

void RecordViewDialog::reject() {
    // Pending changes are dropped before closing.
    if (m_ds && m_ds->isEditing())
        m_ds->cancel();
    QDialog::reject();
}
