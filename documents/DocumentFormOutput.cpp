/*
 * Sends the form's data out of the window. It fills the transaction's SOP text, prints, exports or
 * designs the browse list, and prints one document's note. Browse output first reads every row of
 * QBrowse, then hands the grid, titles and period to DocumentOutput. The preview or dialog that
 * comes back is kept in m_lastOutput. The note comes from the definition's documentPrintout hook
 * or, without one, from QCetakMaster and QCetakDetail bound to the header's IBUKTI.
 */
#include "documents/DocumentFormParts.h"
#include "reports/TableExport.h"

// DocumentForm, what leaves the window: the SOP text, printing, export and the list's design.

using namespace DocumentFormParts;

// --- SOP, printing, export -------------------------------------------------------------------

void DocumentForm::loadSop() {
    SopText->clear();
    // SopText was already cleared, so a definition without sopFilled shows an empty text.
    if (!m_def.variants.sopFilled)
        return;
    // The set is closed first so the new kd_transaksi bind takes effect on open.
    QSop->close();
    QSop->setBind(QStringLiteral("kd_transaksi"), m_kdTransaksi);
    if (!QSop->open()) {
        showError(QSop->lastError());
        return;
    }
    // With no SOP row the text is empty.
    const QString text =
        QSop->currentRow() >= 0 ? QSop->value(QStringLiteral("SINOPSIS")).toString() : QString();
    if (Qt::mightBeRichText(text))
        SopText->setHtml(text);
    else
        SopText->setPlainText(text);
}

bool DocumentForm::readWholeBrowse() {
    // A closed browse counts as success, since there is nothing to read.
    if (!QBrowse->isOpen() || QBrowse->readAll())
        return true;
    showError(QBrowse->lastError());
    return false;
}

void DocumentForm::printBrowse() {
    // Printing needs checkPeriod to pass; the exports do not check the period.
    if (!checkPeriod() || !readWholeBrowse())
        return;
    // The definition's listTitle hook names the printout; an empty result falls back to the window
    // title.
    QString title = m_def.listTitle ? m_def.listTitle(*this) : QString();
    if (title.isEmpty())
        title = windowTitle();
    m_lastOutput = DocumentOutput::printBrowse(this, *m_browseReport, *wwDBGrid2, title,
                                               TglAwal->date(), TglAkhir->date(),
                                               [this] { return reportContext(); });
}

void DocumentForm::exportBrowse() {
    if (!readWholeBrowse())
        return;
    DocumentOutput::BrowseExport request;
    request.style = m_def.variants.exportStyle;
    request.title = m_def.exportTitle;
    // The name is the header panel text, a space, the from-date text, " sd " and the to-date text.
    // exportBrowse adds the extension for the chosen style.
    request.fileName = headerPanel() + QStringLiteral(" ") + TglAwal->text() +
                       QStringLiteral(" sd ") + TglAkhir->text();
    DocumentOutput::exportBrowse(this, *wwDBGrid2, QBrowse->isOpen(), request);
}

// Unlike exportBrowse, this always sends the footer, even when all of it is empty, and gives
// QBrowse directly as the model.
bool DocumentForm::exportBrowseHtml() {
    if (!readWholeBrowse())
        return false;
    report::ExportRequest r;
    r.format = report::ExportFormat::Html;
    r.model = QBrowse->isOpen() ? QBrowse : nullptr;
    QVariantList footer;
    for (const QString& field : wwDBGrid2->visibleFields()) {
        r.columns << report::ExportColumn{field, wwDBGrid2->titleOf(field), QString()};
        footer << wwDBGrid2->footerText(field);
    }
    r.footer = footer;
    const QString period = TglAwal->text() + QStringLiteral(" sd ") + TglAkhir->text();
    r.title = headerPanel();
    r.subtitle = period;
    r.subtitleSize = 1;
    r.askToOpen = true;
    r.failureText = QStringLiteral("Ekspor Data Gagal !");
    r.fileName = headerPanel() + QStringLiteral(" ") + period + QStringLiteral(".html");
    return report::exportTable(this, r);
}

void DocumentForm::designBrowse() {
    // Designing is only offered while the design button is visible in this form.
    if (!BtnDesign->isVisibleTo(this))
        return;
    m_lastOutput = DocumentOutput::designBrowse(this, *m_browseReport, *wwDBGrid2);
}

std::optional<report::Printout> DocumentForm::notePrintout() {
    const QVariant ibukti = QMaster->value(kIbukti);
    // Without print data sets, or with a header that has no IBUKTI, there is no note.
    if (!QCetakMaster || ibukti.isNull())
        return std::nullopt;
    // Both sets are rebound and reopened in order; a failure on the master returns before the
    // detail is touched.
    for (DataSet* ds : {QCetakMaster, QCetakDetail}) {
        ds->close();
        ds->setBind(QStringLiteral("ibukti"), ibukti);
        if (!ds->open()) {
            showError(ds->lastError());
            return std::nullopt;
        }
    }
    report::Printout p;
    p.layout = m_def.note.layout();
    p.data.header = QCetakMaster;
    p.data.lines = QCetakDetail;
    // CATATAN takes the header's KETERANGAN text; the transaction name and prefix come from
    // QTransaksi.
    p.data.values = {
        {QStringLiteral("NAMA_TRANSAKSI"), QTransaksi->text(QStringLiteral("NAMA_TRANSAKSI"))},
        {QStringLiteral("PREFIX"), QTransaksi->text(QStringLiteral("PREFIX"))},
        {QStringLiteral("NAMA_DIVISI"), QCetakMaster->text(QStringLiteral("NAMA_DIVISI"))},
        {QStringLiteral("CATATAN"), QCetakMaster->text(QStringLiteral("KETERANGAN"))},
    };
    p.context = [this] { return reportContext(); };
    return p;
}

void DocumentForm::printOwn(const report::Printout& printout) {
    m_lastOutput = DocumentOutput::printDocument(this, printout, m_def.variants.paperChoice,
                                                 CbKertas->currentText(), CbPreview->isChecked());
}

void DocumentForm::printDocument() {
    // Printing needs either a documentPrintout hook or a note layout; the hook is preferred when
    // both exist.
    if (!hasDocument() || !(m_def.hooks.documentPrintout || m_def.note.layout))
        return;
    const std::optional<report::Printout> printout =
        m_def.hooks.documentPrintout ? m_def.hooks.documentPrintout(*this) : notePrintout();
    if (!printout)
        return;
    m_lastOutput = DocumentOutput::printDocument(this, *printout, m_def.variants.paperChoice,
                                                 CbKertas->currentText(), CbPreview->isChecked());
}
