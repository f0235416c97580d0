/*
 * Opens, creates, saves, cancels and deletes a document whose header row lives in QMaster and
 * whose lines live in QDetail, and keeps the line grid's footer totals. Every change of document
 * goes through leaveDocument, which saves a pending line and an unsaved or changed header before
 * openMaster rebinds and reopens QMaster. saveHeader does the header write, the numbering and the
 * post actions in one Transaction and rolls all of it back when any step fails. Lines are saved
 * one at a time, each in its own transaction, and header or line deletes go through
 * removeInTransaction. After a change, several methods run the same refresh: rememberStoredState,
 * loadHeaderWidgets, showCariNota, refreshInputFooter and updateTabs.
 */
#include "documents/DocumentFormParts.h"

// DocumentForm, the document on the "Input" tab: opening, new, save, cancel, delete, and its lines.

using namespace DocumentFormParts;

// --- opening a document ------------------------------------------------------------------------

bool DocumentForm::openFromBrowse() {
    // When the browse is closed or has no current row, ibukti stays null and noNota empty, so
    // openMaster binds nulls.
    QVariant ibukti;
    QString noNota;
    if (QBrowse->isOpen() && QBrowse->currentRow() >= 0) {
        if (QBrowse->findField(kIbukti))
            ibukti = QBrowse->value(kIbukti);
        if (QBrowse->findField(kNoNota))
            noNota = QBrowse->text(kNoNota);
    }
    return openDocument(ibukti, noNota);
}

bool DocumentForm::openDocument(const QVariant& ibukti, const QString& noNota) {
    // If the line or header save is refused, the current document stays on screen with its edits,
    // and nothing is opened.
    if (!leaveDocument())
        return false;
    return openMaster(ibukti, noNota);
}

bool DocumentForm::leaveDocument() {
    // What was typed is saved rather than dropped when another document is shown.
    if (QDetail->isEditing() && !saveLine())
        return false;
    // A new header counts as unsaved even if nothing was typed into it, so leaving it tries to
    // store it.
    if (hasDocument() && (QMaster->state() == DataSet::State::Insert || QMaster->isModified()))
        return saveHeader(SaveReason::Leave);
    return true;
}

bool DocumentForm::openMaster(const QVariant& ibukti, const QString& noNota) {
    if (!sessionReady())
        return false;
    QMaster->close();
    // A blank or whitespace-only number binds null, and " 123 " binds "123".
    const QVariant number = noNota.trimmed().isEmpty() ? QVariant() : QVariant(noNota.trimmed());
    // NoNotaOnly opens by number alone. Otherwise myparam1 gets the ibukti (null when invalid) and
    // myparam2 gets the number.
    if (m_def.tables.openBy == DocumentTables::OpenBy::NoNotaOnly) {
        QMaster->setBind(QStringLiteral("pno_nota"), number);
    } else {
        QMaster->setBind(QStringLiteral("myparam1"),
                         ibukti.isNull() || !ibukti.isValid() ? QVariant() : ibukti);
        QMaster->setBind(QStringLiteral("myparam2"), number);
    }
    const bool ok = QMaster->open();
    // Per-document state is reset whether or not the open succeeded, and the refresh below also
    // runs on failure, so the widgets show whatever QMaster now holds.
    m_refusedIn = nullptr;
    m_savedHere = false;
    m_dateUnlocked = false;
    rememberStoredState();
    if (!ok)
        showError(QMaster->lastError());
    showCariNota(*this);
    refreshInputFooter();
    loadHeaderWidgets();
    updateTabs();
    if (m_def.hooks.documentShown)
        m_def.hooks.documentShown(*this);
    return ok;
}

bool DocumentForm::searchNota(const QString& typed) {
    const QString text = typed.trimmed();
    // With cariNotaCodeCheck set, the typed number must begin with the first three characters of
    // the shown document's KD_TRANSAKSI. For example, KD_TRANSAKSI "ABC01" accepts "ABC-0012" but
    // refuses "ABX-1" and "AB". With no document shown, every search is refused.
    if (m_def.variants.cariNotaCodeCheck &&
        (!hasDocument() || text.left(3) != QMaster->text(QStringLiteral("KD_TRANSAKSI")).left(3) ||
         text.size() < 3)) {
        Messages::warning(QStringLiteral("Kode transaksi tidak sesuai"));
        return false;
    }
    if (!leaveDocument())
        return false;
    // Outside NoNotaOnly, the search binds 0 as myparam1 instead of null, together with the
    // trimmed text.
    const bool ok = m_def.tables.openBy == DocumentTables::OpenBy::NoNotaOnly
                        ? openMaster(QVariant(), text)
                        : openMaster(QVariant(qlonglong(0)), text);
    // The untrimmed text the user typed is put back, and focus returns to the field for another
    // search.
    EdCariNota->setText(typed);
    EdCariNota->setFocus();
    return ok;
}

// --- new, save, cancel, delete -----------------------------------------------------------------

bool DocumentForm::newDocument() {
    // The result is not checked here. If the open fails, QMaster stays closed and the append below
    // reports the problem.
    if (!QMaster->isOpen())
        openMaster(QVariant(), QString());
    if (hasDocument()) {
        // An unposted document is not kept when starting a new one. The user must agree to delete
        // it, and declining or a failed delete leaves it shown.
        if (!isPosted()) {
            if (!Messages::askYesNo(QStringLiteral("Data belum di-POSTING, batalkan ?")))
                return false;
            if (!deleteCurrentDocument())
                return false;
        } else {
            // Nothing can be saved on a posted document: its pending edits go.
            if (QDetail->isEditing())
                QDetail->cancel();
            if (QMaster->isEditing())
                QMaster->cancel();
        }
    }
    // The transaction row is opened once, so that newHeaderDefaults can copy TTD1 to TTD4 from it.
    if (!QTransaksi->isOpen() && !m_kdTransaksi.isEmpty()) {
        QTransaksi->setBind(QStringLiteral("kd_transaksi"), m_kdTransaksi);
        QTransaksi->open();
    }
    if (!QMaster->append()) {
        if (QMaster->lastError().isValid())
            showError(QMaster->lastError());
        return false;
    }
    m_savedHere = false;
    rememberStoredState();
    // A new document starts with its date unlocked.
    lockDate(false);
    loadHeaderWidgets();
    showCariNota(*this);
    refreshInputFooter();
    updateTabs();
    EdNoBukti->setFocus();
    return true;
}

// Values are set in this order: fixed fields, then the definition's headerDefaults (which may
// overwrite them), then the remembered shift, group and division, and the newHeader hook last. A
// later setValue on the same field wins.
void DocumentForm::newHeaderDefaults(DataSet& master) {
    master.setValue(QStringLiteral("KD_TRANSAKSI"), m_kdTransaksi);
    if (DMFrm && DMFrm->QTime->isOpen())
        master.setValue(QStringLiteral("TGL"), DMFrm->QTime->value(QStringLiteral("JAM")));
    master.setValue(kIspost, QStringLiteral("0"));
    if (QTransaksi->isOpen() && QTransaksi->currentRow() >= 0)
        for (int i = 1; i <= 4; ++i) {
            const QString ttd = QStringLiteral("TTD") + QString::number(i);
            master.setValue(ttd, QTransaksi->value(ttd));
        }
    for (auto it = m_def.headerDefaults.cbegin(); it != m_def.headerDefaults.cend(); ++it)
        master.setValue(it.key(), it.value());
    using Rule = DocumentVariants::ShiftGrup;
    // FormDefaults ignores remembered values. The other rules reuse the last saved SHIFT and GRUP,
    // and LastSavedWithDivision also reuses KD_DIV. An empty remembered value leaves the earlier
    // default in place.
    if (m_def.variants.shiftGrup != Rule::FormDefaults) {
        if (!m_lastShift.isEmpty())
            master.setValue(QStringLiteral("SHIFT"), m_lastShift);
        if (!m_lastGrup.isEmpty())
            master.setValue(QStringLiteral("GRUP"), m_lastGrup);
        if (m_def.variants.shiftGrup == Rule::LastSavedWithDivision && !m_lastDivisi.isEmpty())
            master.setValue(QStringLiteral("KD_DIV"), m_lastDivisi);
    }
    if (m_def.hooks.newHeader)
        m_def.hooks.newHeader(*this, master);
}

bool DocumentForm::headerChecks(DataSet& master) {
    const QList<QPair<QString, QString>> standard{
        {QStringLiteral("TGL"), QStringLiteral("TANGGAL harus diisi !")},
        {QStringLiteral("KD_DIV"), QStringLiteral("DIVISI harus diisi !")},
        {QStringLiteral("SHIFT"), QStringLiteral("SHIFT harus diisi !")},
        {QStringLiteral("GRUP"), QStringLiteral("GRUP harus diisi !")}};
    // Checks stop at the first blank standard field, so the user sees one warning at a time, in
    // the order date, division, shift, group.
    for (const auto& [field, message] : standard) {
        if (master.isBlank(field)) {
            Messages::warning(message);
            return false;
        }
    }
    // A division typed by hand must be one of the list.
    const QString divisi = master.text(QStringLiteral("KD_DIV"));
    if (!divisionListed(divisi)) {
        Messages::warning(unknownDivisionText(divisi));
        return false;
    }
    // Window-specific checks run after the division check, in definition order. A refusing check
    // gives its own message.
    for (const DocumentCheck& c : std::as_const(m_def.headerChecks))
        if (c.run && !c.run(*this, master))
            return false;
    return true;
}

bool DocumentForm::numberDocument(DataSet& master) {
    // Numbering runs only if m_numberAfterWrite was set again after saveHeader cleared it before
    // the write. It is cleared here, so one write gets at most one number.
    if (!m_numberAfterWrite)
        return true;
    m_numberAfterWrite = false;
    if (!DMFrm)
        return false;
    const QString code =
        m_kdTransaksi.isEmpty() ? master.text(QStringLiteral("KD_TRANSAKSI")) : m_kdTransaksi;
    const QDate day = master.value(QStringLiteral("TGL")).toDateTime().date();
    const qlonglong ibukti = master.value(kIbukti).toLongLong();
    // The table setting "FNoUrut2" selects FNoUrut2; any other value uses FNoUrut. Both get the
    // code, "-", the document day and the ibukti, and an empty result counts as failure.
    const QString number = m_def.tables.numbering == u"FNoUrut2"
                               ? DMFrm->FNoUrut2(code, QStringLiteral("-"), day, ibukti)
                               : DMFrm->FNoUrut(code, QStringLiteral("-"), day, ibukti);
    if (number.isEmpty()) {
        showError(DMFrm->lastError());
        return false;
    }
    // If the number cannot be stored in the row, saveHeader treats it as a failed save and rolls
    // back.
    if (!master.storeValue(kNoNota, number)) {
        showError(master.lastError());
        return false;
    }
    return true;
}

bool DocumentForm::saveDocument() {
    return saveHeader(SaveReason::Simpan);
}

bool DocumentForm::saveHeader(SaveReason reason) {
    // With no document, there is nothing to save, so this counts as success.
    if (!hasDocument())
        return true;
    if (!checkTypedNumbers() || !sessionReady())
        return false;
    if (QDetail->isEditing() && !saveLine())
        return false;
    // Reached after a pending line may have been saved. A header not in edit or insert has nothing
    // to write.
    if (!QMaster->isEditing())
        return true;
    // This is read before post(), because the write changes the state.
    const bool firstSave = QMaster->state() == DataSet::State::Insert;

    // The post action's call outlives the transaction: when the server refuses it, it can be
    // freed only after the rollback.
    QSqlQuery postCall(QMaster->database());
    // Checks, number, the write and the post actions: all of it or nothing.
    Transaction tx(QMaster->database());
    if (!tx.isActive()) {
        showError(tx.lastError());
        return false;
    }
    tx.watch(QMaster);
    tx.watch(QDetail);
    m_saving = true;
    // m_saving is true only around the header write itself.
    m_numberAfterWrite = false;
    const bool written = QMaster->post();
    m_saving = false;
    QSqlError error = written ? QSqlError() : QMaster->lastError();
    // Each step runs only if the one before it succeeded. Numbering and post actions show their
    // own errors, so error stays invalid for them and the non-generic branch shows nothing a
    // second time.
    bool ok = written && numberDocument(*QMaster) && runPostActions(postCall);
    if (ok && !tx.commit()) {
        ok = false;
        error = tx.lastError();
    }
    if (!ok) {
        tx.rollback(); // the window shows again what the user typed
        loadHeaderWidgets();
        updateTabs();
        // The fixed MASTER message replaces the specific one only when the save came from entering
        // the line grid and the window uses the Generic variant.
        const bool generic = reason == SaveReason::EnterGrid &&
                             m_def.variants.masterError == DocumentVariants::MasterError::Generic;
        if (generic) {
            if (!ServerError::isFromServer(error))
                showError(error); // the program's own refusal names the field
            Messages::warning(QStringLiteral("Maaf, ada masalah di pengisian MASTER !"));
        } else if (error.isValid()) {
            showError(error, QMaster);
        }
        return false;
    }
    afterHeaderSaved(firstSave);
    return true;
}

bool DocumentForm::runPostActions(QSqlQuery& q) {
    // Post actions run only for a header whose ISPOST reads "1".
    if (QMaster->text(kIspost) != u"1")
        return true;
    if (m_def.variants.postAction == DocumentVariants::PostAction::ProcUpdatePo) {
        q.prepare(QStringLiteral("select korvan_db3.proc_update_po(?)"));
        const QString noPo = QMaster->text(QStringLiteral("NO_BUKTI"));
        // An empty NO_BUKTI is passed as a typed null string.
        q.addBindValue(noPo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(noPo));
        if (!q.exec()) {
            showError(q.lastError());
            return false;
        }
    }
    if (m_def.hooks.postActions) {
        QString error;
        // The hook may leave error empty, for example when it has already told the user; the save
        // fails either way.
        if (!m_def.hooks.postActions(*this, &error)) {
            if (!error.isEmpty())
                Messages::error(error);
            return false;
        }
    }
    return true;
}

void DocumentForm::afterHeaderSaved(bool firstSave) {
    static_cast<void>(firstSave);
    using Rule = DocumentVariants::ShiftGrup;
    // The remembered shift, group and division come from the header just stored. newHeaderDefaults
    // then reuses them for the next new document.
    if (m_def.variants.shiftGrup != Rule::FormDefaults) {
        m_lastShift = QMaster->text(QStringLiteral("SHIFT"));
        m_lastGrup = QMaster->text(QStringLiteral("GRUP"));
        if (m_def.variants.shiftGrup == Rule::LastSavedWithDivision)
            m_lastDivisi = QMaster->text(QStringLiteral("KD_DIV"));
    }
    m_savedHere = true;
    rememberStoredState();
    loadHeaderWidgets();
    showCariNota(*this); // the first save gives the IBUKTI, the posting save the number
    refreshInputFooter();
    updateTabs();
}

// Cancel asks no question. Pending line and header edits are dropped, an unsaved new header
// disappears, and the date is locked again.
void DocumentForm::cancelDocument() {
    if (QDetail->isEditing())
        QDetail->cancel();
    if (QMaster->state() == DataSet::State::Insert) {
        QMaster->cancel();
        lockDate(true);
    } else if (QMaster->isEditing()) {
        QMaster->cancel();
    }
    rememberStoredState();
    loadHeaderWidgets();
    showCariNota(*this);
    refreshInputFooter();
    updateTabs();
}

bool DocumentForm::deleteCurrentDocument() {
    if (!hasDocument())
        return true;
    if (QDetail->isEditing())
        QDetail->cancel();
    // An unsaved new header is only cancelled, so nothing is written. A stored one is removed
    // together with its lines in one transaction, and if that fails the document stays shown.
    if (QMaster->state() == DataSet::State::Insert) {
        QMaster->cancel();
    } else {
        if (QMaster->isEditing())
            QMaster->cancel();
        // Header and lines go together (the lines follow their header in the database).
        if (!removeInTransaction(*QMaster, {QMaster, QDetail}))
            return false;
    }
    m_savedHere = false;
    lockDate(true);
    rememberStoredState();
    loadHeaderWidgets();
    showCariNota(*this);
    refreshInputFooter();
    updateTabs();
    return true;
}

// --- lines -------------------------------------------------------------------------------------

bool DocumentForm::enterLineGrid() {
    if (!hasDocument())
        return true;
    // A stored header with no change needs no save. One that entered edit without a change is
    // returned to browse, so it is not left held in edit.
    if (QMaster->state() != DataSet::State::Insert && !QMaster->isModified()) {
        if (QMaster->state() == DataSet::State::Edit)
            QMaster->cancel(); // entered edit without a change
        return true;
    }
    // Lines need a stored header, so entering the grid first saves a new or changed header. If
    // that fails, focus goes back to EdNoBukti.
    const bool ok = saveHeader(SaveReason::EnterGrid);
    if (!ok && EdNoBukti->isVisible())
        EdNoBukti->setFocus();
    return ok;
}

void DocumentForm::newLineDefaults(DataSet& line) {
    using Place = DocumentVariants::LineLocation;
    // For example, m_kdLokasi "G01" gives "G01-00000" for General and "G01-10000" for InProcess.
    // Other variants set no location here.
    if (m_def.variants.lineLocation == Place::General)
        line.setValue(QStringLiteral("KD_SUB_LOKASI"), m_kdLokasi + QStringLiteral("-00000"));
    else if (m_def.variants.lineLocation == Place::InProcess)
        line.setValue(QStringLiteral("KD_SUB_LOKASI"), m_kdLokasi + QStringLiteral("-10000"));
    // Column defaults come after the location, so a column default for KD_SUB_LOKASI overrides it.
    for (const DocumentColumn& c : std::as_const(m_def.lineColumns))
        if (c.defaultValue.isValid())
            line.setValue(c.field, c.defaultValue);
    if (m_def.variants.rememberLineOperator) {
        QString name = m_lastOperator;
        // When no operator is remembered yet, the name falls back to VUSER from DMFrm->QTime.
        if (name.isEmpty() && DMFrm && DMFrm->QTime->isOpen())
            name = DMFrm->QTime->text(QStringLiteral("VUSER"));
        line.setValue(QStringLiteral("OPR_INSERT"), name);
    }
    if (m_def.hooks.newLine)
        m_def.hooks.newLine(*this, line);
    // Adding a line locks the header date.
    lockDate(true);
}

bool DocumentForm::lineChecks(DataSet& line) {
    // The definition's list is copied, so the standard checks appended below never change it.
    QList<DocumentCheck> steps = m_def.lineChecks;
    auto has = [&](const QString& id) {
        for (const DocumentCheck& c : std::as_const(steps))
            if (c.id == id)
                return true;
        return false;
    };
    // Every window refuses a line without an item or a place; where the window does not say
    // when, those checks come after its own.
    if (!has(QStringLiteral("BARANG")) && line.findField(QStringLiteral("KD_ITEM")))
        steps << DocumentDef::checkBarang();
    if (!has(QStringLiteral("LOKASI")) && line.findField(QStringLiteral("KD_SUB_LOKASI")))
        steps << DocumentDef::checkLokasi();
    // Remembering the operator is added last, so it happens only once every check listed before it
    // has passed.
    if (m_def.variants.rememberLineOperator && !has(QStringLiteral("OPERATOR")))
        steps << DocumentDef::rememberOperator();
    for (const DocumentCheck& c : std::as_const(steps))
        if (c.run && !c.run(*this, line))
            return false;
    return true;
}

bool DocumentForm::newLine() {
    // The order matters: enterLineGrid saves the header before the detail is checked and appended.
    if (!hasDocument() || !enterLineGrid() || !QDetail->isOpen() || !sessionReady())
        return false;
    if (!QDetail->append()) {
        if (QDetail->lastError().isValid())
            showError(QDetail->lastError());
        return false;
    }
    // The cursor is put on the first column that is not read-only and that the grid accepts.
    for (const DocumentColumn& c : std::as_const(m_def.lineColumns))
        if (!c.readOnly && wwDBGrid1->setCurrentField(c.field))
            break;
    return true;
}

bool DocumentForm::saveLine() {
    if (!QDetail->isEditing())
        return true;
    if (!sessionReady())
        return false;
    Transaction tx(QDetail->database());
    if (!tx.isActive()) {
        showError(tx.lastError());
        return false;
    }
    tx.watch(QDetail);
    if (!QDetail->post()) {
        const QSqlError error = QDetail->lastError();
        if (!error.isValid()) {
            // A check refused the line before anything was written: the line keeps what the
            // checks left in it (some clear a refused quantity for it to be entered again).
            tx.commit();
            return false;
        }
        // A real write error undoes the transaction and is shown against the line.
        tx.rollback();
        showError(error, QDetail);
        return false;
    }
    if (!tx.commit()) {
        showError(tx.lastError(), QDetail);
        return false;
    }
    // Footer totals are refreshed only after the line is committed.
    refreshInputFooter();
    return true;
}

bool DocumentForm::deleteLine() {
    if (!QDetail->isOpen() || QDetail->currentRow() < 0)
        return false;
    // An unsaved new line is simply dropped, without a question.
    if (QDetail->state() == DataSet::State::Insert) {
        QDetail->cancel();
        refreshInputFooter();
        return true;
    }
    // A guard refusal stops the delete before the user is asked.
    if (!runGuard(*QDetail))
        return false;
    if (!Messages::askYesNo(QStringLiteral("Hapus baris ini ?")))
        return false;
    if (QDetail->isEditing())
        QDetail->cancel();
    if (!removeInTransaction(*QDetail, {QDetail}))
        return false;
    // Deleting a line locks the date, as adding one does.
    lockDate(true);
    refreshInputFooter();
    return true;
}

void DocumentForm::refreshInputFooter() {
    // The footer is cleared first, so stale totals vanish even when there is nothing to show.
    wwDBGrid1->clearFooter();
    if (!hasDocument() || m_def.inputFooter.isEmpty())
        return;
    // Without totalSql, footers sum the loaded QDetail rows. With it, QTotal is reopened for the
    // current IBUKTI and its columns are shown. A footer's source defaults to its own field name.
    if (m_def.totalSql.isEmpty()) {
        for (const FooterSum& s : std::as_const(m_def.inputFooter)) {
            const QString source = s.source.isEmpty() ? s.field : s.source;
            // A footer whose source column is missing stays empty.
            if (QDetail->isOpen() && QDetail->findField(source))
                wwDBGrid1->setFooterText(
                    s.field, DisplayFormat::formatNumber(QDetail->sum(source), s.format));
        }
        return;
    }
    QTotal->close();
    QTotal->setBind(QStringLiteral("ibukti"), QMaster->value(kIbukti));
    // If QTotal fails to open, the error is shown and the footer stays cleared.
    if (!QTotal->open()) {
        showError(QTotal->lastError());
        return;
    }
    for (const FooterSum& s : std::as_const(m_def.inputFooter)) {
        const QString source = s.source.isEmpty() ? s.field : s.source;
        if (QTotal->findField(source))
            wwDBGrid1->setFooterText(s.field,
                                     DisplayFormat::formatNumber(QTotal->number(source), s.format));
    }
}
