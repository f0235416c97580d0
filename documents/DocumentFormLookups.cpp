/*
 * Builds and opens the document form's pick lists: the line lookups named in the definition and
 * the division list of the header. setupLookups creates one read-only data set for each distinct
 * data set name, and every lookup naming that set shares it. Each time a lookup opens,
 * lookupSource sets that set's SQL and binds. openLineLookup then shows a LookupDialog over it,
 * and on a pick applyChoice writes into the current detail line. Filter texts and remembered
 * values are stored under the upper-cased field name, so the field's case does not matter.
 */
#include "documents/DocumentFormParts.h"

// DocumentForm, the pick lists: the line lookups of the definition and the division.

using namespace DocumentFormParts;

// Set by openLineLookup and openDivisiLookup just before their dialog opens.
LookupDialog* DocumentForm::activeLookup() const {
    return m_activeLookup;
}

// --- what a lookup binds ------------------------------------------------------------------------

LookupBind LookupBind::fixed(const QString& name, const QVariant& v) {
    // The value is captured in the lambda, so every opening binds the same value.
    return {name, [v](const DocumentForm&) { return v; }};
}

LookupBind LookupBind::header(const QString& name, const QString& field) {
    return {name, [field](const DocumentForm& f) { return f.QMaster->value(field); }};
}

// The header's date-time is cut to midnight, so a time of 14:35 on a day binds 00:00 of that same
// day.
LookupBind LookupBind::headerDay(const QString& name, const QString& field) {
    return {name, [field](const DocumentForm& f) {
                return QVariant(
                    QDateTime(f.QMaster->value(field).toDateTime().date(), QTime(0, 0)));
            }};
}

// Binds the text that applyChoice stored through a lookup's remember list, or an empty string if
// nothing was stored yet.
LookupBind LookupBind::remembered(const QString& name, const QString& field) {
    return {name, [field](const DocumentForm& f) { return QVariant(f.remembered(field)); }};
}

LookupBind LookupBind::kdLokasi(const QString& name) {
    return {name, [](const DocumentForm& f) { return QVariant(f.KdLokasi()); }};
}

LookupBind LookupBind::jnsBrg(const QString& name) {
    return {name, [](const DocumentForm& f) { return QVariant(f.JnsBrg()); }};
}

// --- the lookups' data sets ------------------------------------------------------------------

void DocumentForm::setupLookups() {
    // A lookup with its own dataSet function, or with no data set name, gets no shared set here.
    for (const LineLookup& l : std::as_const(m_def.lineLookups)) {
        if (l.dataSet || l.dataSetName.isEmpty())
            continue;
        // Two lookups naming the same set share one DataSet, which is created with the SQL of the
        // first of them.
        DataSet* ds = m_lookupSets.value(l.dataSetName);
        if (!ds) {
            ds = new DataSet(QMaster->database(), this);
            ds->setObjectName(l.dataSetName);
            ds->setSql(l.sql);
            ds->setReadOnly(true);
            m_lookupSets.insert(l.dataSetName, ds);
        }
        // Formats are written onto the shared field, so a later lookup that formats the same field
        // overrides an earlier one.
        for (const LookupColumn& c : l.columns) {
            if (c.format.isEmpty() && c.chars <= 0)
                continue;
            Field& f = ds->field(c.field);
            if (!c.format.isEmpty())
                f.displayFormat = c.format;
            if (c.chars > 0)
                f.displayWidth = c.chars;
        }
    }
}

DataSet* DocumentForm::lookupData(const QString& name) const {
    return m_lookupSets.value(name);
}

QString DocumentForm::remembered(const QString& field) const {
    return m_remembered.value(field.toUpper());
}

QString DocumentForm::filterText(const QString& field) const {
    return m_filterTexts.value(field.toUpper());
}

void DocumentForm::setFilterText(const QString& field, const QString& text) {
    m_filterTexts.insert(field.toUpper(), text);
}

// A lookup's own dataSet function wins. Otherwise the shared set gets the SQL from sqlFor, falling
// back to the fixed sql. It is closed only when that text changes.
DataSet* DocumentForm::lookupSource(const LineLookup& lookup) {
    if (lookup.dataSet)
        return lookup.dataSet(*this);
    DataSet* ds = lookupData(lookup.dataSetName);
    if (!ds)
        return nullptr;
    QString sql = lookup.sqlFor ? lookup.sqlFor(*this) : QString();
    if (sql.isEmpty())
        sql = lookup.sql;
    // Closing before setSql makes the next open run the new text; an unchanged SQL keeps the set
    // open with its rows.
    if (!sql.isEmpty() && sql != ds->sql()) {
        ds->close();
        ds->setSql(sql);
    }
    for (const LookupBind& b : lookup.binds) {
        // An invalid value sets no bind, so whatever the set was bound to before stays.
        const QVariant v = b.value ? b.value(*this) : QVariant();
        if (v.isValid())
            ds->setBind(b.name, v);
    }
    // Lookups sharing a data set each bring their own text.
    if (lookup.filter)
        ds->setBind(QStringLiteral("pfilter"), filterText(lookup.field).isNull()
                                                   ? QStringLiteral("")
                                                   : filterText(lookup.field));
    return ds;
}

// The steps run in this order: apply, clears, copies, remember. A field that is both cleared and
// copied therefore ends with the copied value, and a copy overrides what apply wrote to the same
// field.
void DocumentForm::applyChoice(const LineLookup& lookup, const DataSet& source) {
    if (lookup.apply)
        lookup.apply(*this, source, *QDetail);
    for (const QString& f : lookup.clears)
        QDetail->setValue(f, QVariant());
    for (const auto& [lineField, sourceField] : lookup.copies)
        QDetail->setValue(lineField, source.value(sourceField));
    for (const QString& f : lookup.remember)
        m_remembered.insert(f.toUpper(), source.text(f));
}

// --- lookups -----------------------------------------------------------------------------------

bool DocumentForm::openLineLookup(const QString& field) {
    const LineLookup* lookup = nullptr;
    // The loop does not stop at a match, so if two lookups name the same field, the later one is
    // used.
    for (const LineLookup& l : std::as_const(m_def.lineLookups))
        if (l.field.compare(field, Qt::CaseInsensitive) == 0)
            lookup = &l;
    if (!lookup || !(lookup->dataSet || lookupData(lookup->dataSetName)) || !hasDocument() ||
        !sessionReady())
        return false;
    if (!enterLineGrid())
        return false;
    // With no current detail row, a new line is added first; if that fails, nothing opens.
    if (QDetail->currentRow() < 0 && !newLine())
        return false;
    DataSet* source = lookupSource(*lookup);
    if (!source)
        return false;
    // reopenOnEntry forces a fresh query on each opening instead of reusing the rows already read.
    if (lookup->reopenOnEntry)
        source->close();
    if (!source->isOpen() && !source->open()) {
        showError(source->lastError());
        return false;
    }
    QList<LookupDialog::Column> columns;
    for (const LookupColumn& c : lookup->columns)
        columns << LookupDialog::Column{c.field, c.title, 0};
    auto* dialog = new LookupDialog(source, columns, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (lookup->filter) {
        dialog->setFilterEnabled(true);
        // The saved text is found case-insensitively, because setFilterText and filterText both
        // upper-case the field.
        dialog->setFilterText(filterText(field));
        connect(dialog, &LookupDialog::filterChanged, this,
                [this, field](const QString& text) { setFilterText(field, text); });
    }
    // The definition outlives the dialog; the lookup is found again by its place in the list.
    const auto index = lookup - m_def.lineLookups.constData();
    connect(dialog, &LookupDialog::picked, this, [this, source, index](int) {
        const LineLookup& chosen = m_def.lineLookups.at(index);
        // A lookup with no apply, clears, copies or remember does nothing on a pick and never puts
        // the line into edit.
        const bool acts = chosen.apply || !chosen.clears.isEmpty() || !chosen.copies.isEmpty() ||
                          !chosen.remember.isEmpty();
        if (!acts || QDetail->currentRow() < 0)
            return;
        // A line in Browse state must enter edit first; on failure an error shows only when one
        // was recorded.
        if (QDetail->state() == DataSet::State::Browse && !QDetail->edit()) {
            if (QDetail->lastError().isValid())
                showError(QDetail->lastError());
            return;
        }
        // The picked row number is not used; values are read from the source's current row.
        applyChoice(chosen, *source);
    });
    // The field's current value is handed to the dialog before it opens.
    dialog->prepare(QDetail->value(field));
    m_activeLookup = dialog;
    dialog->open();
    return true;
}

// Uses DMFrm's QDivisi and opens it if it is closed. A pick writes KD_DIV into the header.
bool DocumentForm::openDivisiLookup() {
    if (!DMFrm || !hasDocument() || !sessionReady())
        return false;
    DataSet* divisi = DMFrm->QDivisi;
    if (!divisi->isOpen() && !divisi->open()) {
        showError(divisi->lastError());
        return false;
    }
    auto* dialog = new LookupDialog(divisi,
                                    {{QStringLiteral("KD_DIV"), QStringLiteral("KODE"), 0},
                                     {QStringLiteral("LNAMA_DIVISI"), QStringLiteral("DIVISI"), 0}},
                                    this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &LookupDialog::picked, this, [this, divisi](int row) {
        if (!QMaster->setValue(QStringLiteral("KD_DIV"),
                               divisi->value(row, QStringLiteral("KD_DIV")))) {
            if (QMaster->lastError().isValid())
                showError(QMaster->lastError());
        }
        // The header widgets and tabs are refreshed even when setValue failed.
        loadHeaderWidgets();
        updateTabs();
    });
    dialog->prepare(QMaster->value(QStringLiteral("KD_DIV")));
    m_activeLookup = dialog;
    dialog->open();
    return true;
}
