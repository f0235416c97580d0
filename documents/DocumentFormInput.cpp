/*
 * Builds the Input tab and keeps its header editors in step with QMaster's current row: a header
 * panel, a line grid on QDetail, a search and posting band, and footer buttons. Each header editor
 * is recorded as a Binding in m_bindings. loadHeaderWidgets copies row values into the editors
 * with signals blocked and a reentry flag set, and headerEdited writes user edits back through
 * setValue. While headerEdited writes, m_editingFromWidget is set so that QMaster's dataChanged
 * does not reload the editor being typed in. updateHeaderEnabled decides what can be edited from
 * whether there is a document, m_hakInput, QMaster's read-only state, posting and the date lock.
 * Typed numbers are checked when a field is left and all again before a header save, and
 * divisionListed checks a division code against DMFrm's list, reading it again on a miss.
 */
#include "documents/DocumentFormParts.h"
#include "widgets/TextLimit.h"

#include <QTimer>

// DocumentForm, the "Input" tab: its widgets and the header fields bound to QMaster.

using namespace DocumentFormParts;

// The widgets created here (EdNoBukti, EdCariNota, wwDBGrid1, BtnDivisi and the bindings) are used
// by the other methods, so this must run before them.
QWidget* DocumentForm::buildInputTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    // Header panel.
    auto* header = new QGroupBox(page);
    auto* grid = new QGridLayout(header);
    int row = 0;
    // This helper places a caption label in the header grid at the given cell and returns it.
    auto caption = [&](const QString& text, int r, int c) {
        auto* l = new QLabel(text, header);
        grid->addWidget(l, r, c);
        return l;
    };

    caption(QStringLiteral("Tanggal"), row, 0);
    EdTgl = new DatePicker(header);
    EdTgl->setObjectName(QStringLiteral("EdTgl"));
    grid->addWidget(EdTgl, row, 1);
    caption(QStringLiteral("Divisi"), row, 2);
    auto* div = new QHBoxLayout;
    EdDivisi = new QLineEdit(header);
    EdDivisi->setObjectName(QStringLiteral("EdDivisi"));
    // Division codes are at most five characters, in a box about seven characters wide.
    EdDivisi->setMaxLength(5);
    EdDivisi->setMaximumWidth(charsToPixels(EdDivisi, 7));
    BtnDivisi = new QToolButton(header);
    BtnDivisi->setText(QStringLiteral("..."));
    LblNamaDivisi = new QLabel(header);
    div->addWidget(EdDivisi);
    div->addWidget(BtnDivisi);
    div->addWidget(LblNamaDivisi, 1);
    grid->addLayout(div, row, 3);
    ++row;

    // SHIFT and GRUP get a combo with an empty first entry when the window lists choices for them,
    // and a one-character line edit otherwise. Both kinds are bound to the field.
    auto shiftEditor = [&](const QString& field, const QStringList& choices) -> QWidget* {
        if (!choices.isEmpty()) {
            auto* combo = new QComboBox(header);
            combo->addItem(QString());
            combo->addItems(choices);
            addHeaderBinding(field, combo, Binding::Choice);
            return combo;
        }
        auto* edit = new QLineEdit(header);
        edit->setMaxLength(1);
        edit->setMaximumWidth(charsToPixels(edit, 3));
        addHeaderBinding(field, edit, Binding::Line);
        return edit;
    };
    QStringList shiftChoices, grupChoices;
    // Only the choices are taken from these entries; the loop below skips them, so they get no
    // second editor.
    for (const HeaderField& f : std::as_const(m_def.headerFields)) {
        if (f.field.compare(QStringLiteral("SHIFT"), Qt::CaseInsensitive) == 0)
            shiftChoices = f.choices;
        if (f.field.compare(QStringLiteral("GRUP"), Qt::CaseInsensitive) == 0)
            grupChoices = f.choices;
    }
    caption(QStringLiteral("Shift"), row, 0);
    EdShift = shiftEditor(QStringLiteral("SHIFT"), shiftChoices);
    EdShift->setObjectName(QStringLiteral("EdShift"));
    grid->addWidget(EdShift, row, 1, Qt::AlignLeft);
    caption(QStringLiteral("Grup"), row, 2);
    EdGrup = shiftEditor(QStringLiteral("GRUP"), grupChoices);
    EdGrup->setObjectName(QStringLiteral("EdGrup"));
    grid->addWidget(EdGrup, row, 3, Qt::AlignLeft);
    ++row;

    caption(m_def.referenceCaption, row, 0);
    EdNoBukti = new QLineEdit(header);
    EdNoBukti->setObjectName(QStringLiteral("EdNoBukti"));
    EdNoBukti->setMaxLength(25);
    grid->addWidget(EdNoBukti, row, 1);
    Barcode = DocumentOutput::createBarcode(header);
    Barcode->setObjectName(QStringLiteral("Barcode"));
    // The barcode spans two rows and two columns to the right of the reference field.
    grid->addWidget(Barcode, row, 2, 2, 2);
    ++row;

    caption(QStringLiteral("Keterangan"), row, 0);
    EdKeterangan = new QPlainTextEdit(header);
    EdKeterangan->setObjectName(QStringLiteral("EdKeterangan"));
    // The memo is about three text lines high, plus a small margin.
    EdKeterangan->setMaximumHeight(EdKeterangan->fontMetrics().lineSpacing() * 3 + 10);
    EdKeterangan->setTabChangesFocus(true); // Tab goes on to the next field
    grid->addWidget(EdKeterangan, row, 1);
    ++row;

    // Bindings keep creation order in m_bindings. checkTypedNumbers follows that order and stops
    // at the first bad number.
    addHeaderBinding(QStringLiteral("TGL"), EdTgl, Binding::Date);
    addHeaderBinding(QStringLiteral("KD_DIV"), EdDivisi, Binding::Line);
    addHeaderBinding(QStringLiteral("NO_BUKTI"), EdNoBukti, Binding::Line);
    addHeaderBinding(QStringLiteral("KETERANGAN"), EdKeterangan, Binding::Memo);

    // The window's own header fields, two to a row.
    int column = 0;
    // Fields are laid out two to a row: caption in column 0 or 2, editor in column 1 or 3. The
    // third field, for example, starts the next row at column 0.
    for (const HeaderField& f : std::as_const(m_def.headerFields)) {
        if (f.field.compare(QStringLiteral("SHIFT"), Qt::CaseInsensitive) == 0 ||
            f.field.compare(QStringLiteral("GRUP"), Qt::CaseInsensitive) == 0)
            continue;
        caption(f.caption, row, column);
        QWidget* editor = nullptr;
        switch (f.editor) {
        case HeaderField::Editor::Choice: {
            auto* combo = new QComboBox(header);
            combo->addItem(QString());
            combo->addItems(f.choices);
            if (f.typable) {
                combo->setEditable(true);
                // A typable combo accepts free text but never adds it to its list.
                combo->setInsertPolicy(QComboBox::NoInsert);
                if (f.maxLength > 0)
                    combo->lineEdit()->setMaxLength(f.maxLength);
            }
            editor = combo;
            addHeaderBinding(f.field, combo, Binding::Choice);
            break;
        }
        case HeaderField::Editor::Memo: {
            auto* memo = new QPlainTextEdit(header);
            memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 3 + 10);
            memo->setTabChangesFocus(true);
            editor = memo;
            addHeaderBinding(f.field, memo, Binding::Memo);
            break;
        }
        // A read-only field is shown as a label, formatted with the field's format.
        case HeaderField::Editor::ReadOnly: {
            editor = new QLabel(header);
            addHeaderBinding(f.field, editor, Binding::Label, f.format);
            break;
        }
        case HeaderField::Editor::Number:
        case HeaderField::Editor::Text: {
            auto* edit = new QLineEdit(header);
            if (f.maxLength > 0)
                edit->setMaxLength(f.maxLength);
            editor = edit;
            addHeaderBinding(f.field, edit,
                             f.editor == HeaderField::Editor::Number ? Binding::Number
                                                                     : Binding::Line,
                             f.format);
            break;
        }
        }
        // The object name is "Ed" followed by the field, so field QTY gives EdQTY.
        editor->setObjectName(QStringLiteral("Ed") + f.field);
        // The binding just added by the case above is the last one in m_bindings, and it gets the
        // field's withDate flag.
        m_bindings.last()->withDate = f.withDate;
        if (!f.suffix.isEmpty()) {
            auto* box = new QHBoxLayout;
            box->addWidget(editor);
            box->addWidget(new QLabel(f.suffix, header));
            box->addStretch();
            grid->addLayout(box, row, column + 1);
        } else {
            grid->addWidget(editor, row, column + 1);
        }
        column += 2;
        if (column >= 4) {
            column = 0;
            ++row;
        }
    }
    // An unfinished half row is closed, so the notice gets a row of its own.
    if (column != 0)
        ++row;
    LblNotice = new QLabel(m_def.notice, header);
    LblNotice->setVisible(!m_def.notice.isEmpty());
    QFont noticeFont = LblNotice->font();
    noticeFont.setBold(true);
    LblNotice->setFont(noticeFont);
    LblNotice->setStyleSheet(QStringLiteral("color: red"));
    // The notice spans all four columns, in bold red, and is hidden when the window gives none.
    grid->addWidget(LblNotice, row, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(header);

    // Line grid.
    wwDBGrid1 = new DbGrid(page);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setModel(QDetail);
    if (!m_def.lineColumns.isEmpty()) {
        QList<GridColumn> cols;
        for (const DocumentColumn& c : std::as_const(m_def.lineColumns))
            cols << GridColumn{c.field, c.title, c.group, charsToPixels(this, c.width), c.readOnly};
        wwDBGrid1->setColumns(cols);
    }
    if (DMFrm)
        wwDBGrid1->setGridColors(DMFrm->gridColors());
    wwDBGrid1->setCellColoring(m_def.variants.cellColors);
    wwDBGrid1->setFooterVisible(!m_def.inputFooter.isEmpty());
    // The form's eventFilter sees the grid's events before the grid does.
    wwDBGrid1->installEventFilter(this);
    connect(wwDBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click opens a lookup only for columns that have a LineLookup, matched by field
        // name without regard to case.
        const QString field = wwDBGrid1->fieldOfColumn(index.column());
        for (const LineLookup& l : std::as_const(m_def.lineLookups))
            if (l.field.compare(field, Qt::CaseInsensitive) == 0) {
                openLineLookup(field);
                return;
            }
    });
    layout->addWidget(wwDBGrid1, 1);
    // The grid's keys where the operator looks: under the grid, and on the grid itself.
    LblKeys = new QLabel(lineKeysHtml(), page);
    LblKeys->setObjectName(QStringLiteral("LblKeys"));
    LblKeys->setTextFormat(Qt::RichText);
    LblKeys->setStyleSheet(QStringLiteral("color: #404040"));
    layout->addWidget(LblKeys);
    wwDBGrid1->setToolTip(QStringLiteral("Baris baru: \u2193 di baris terakhir atau Insert\n"
                                         "Pilih dari daftar: F4 atau klik dua kali\n"
                                         "Hapus baris: Ctrl+Del\nBatalkan baris: Esc"));

    // Band under the grid.
    auto* band = new QHBoxLayout;
    m_inputBand = band;
    // The spacing bar is tied to wwDBGrid1 and sits first in the band under it.
    Spasi1 = new GridSpacingBar(wwDBGrid1, page);
    band->addWidget(Spasi1);
    band->addWidget(new QLabel(QStringLiteral("Cari Nota"), page));
    EdCariNota = new QLineEdit(page);
    EdCariNota->setObjectName(QStringLiteral("EdCariNota"));
    band->addWidget(EdCariNota);
    CbPosting = new QCheckBox(QStringLiteral("Posting"), page);
    CbPosting->setObjectName(QStringLiteral("CbPosting"));
    band->addWidget(CbPosting);
    band->addWidget(new QLabel(QStringLiteral("Tanggal Input"), page));
    LblTglInsert = new QLabel(page);
    band->addWidget(LblTglInsert);
    band->addWidget(new QLabel(QStringLiteral("Operator"), page));
    LblOprInsert = new QLabel(page);
    band->addWidget(LblOprInsert);
    band->addStretch();
    layout->addLayout(band);
    // CbPosting is bound to ISPOST. Toggling it writes "1" or "0" into the header.
    addHeaderBinding(kIspost, CbPosting, Binding::Check);
    addHeaderBinding(QStringLiteral("TGL_INSERT"), LblTglInsert, Binding::Label,
                     QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    addHeaderBinding(QStringLiteral("OPR_INSERT"), LblOprInsert, Binding::Label);

    // Footer.
    auto* footer = new QHBoxLayout;
    auto button = [&](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(name);
        // Buttons are not auto-default, so Enter in a field does not press one.
        b->setAutoDefault(false);
        footer->addWidget(b);
        return b;
    };
    BtnPrintInput = button(QStringLiteral("&Print"), QStringLiteral("BtnPrintInput"));
    BtnCloseInput = button(QStringLiteral("&Close"), QStringLiteral("BtnCloseInput"));
    footer->addSpacing(20);
    BtnBatal = button(QStringLiteral("Ba&tal"), QStringLiteral("BtnBatal"));
    BtnBaru = button(QStringLiteral("&Baru"), QStringLiteral("BtnBaru"));
    BtnSimpan = button(QStringLiteral("&Simpan"), QStringLiteral("BtnSimpan"));
    footer->addStretch();
    auto* paperLabel = new QLabel(QStringLiteral("Ukuran Ketas"), page);
    footer->addWidget(paperLabel);
    CbKertas = new QComboBox(page);
    CbKertas->setObjectName(QStringLiteral("CbKertas"));
    CbKertas->addItems({QStringLiteral("A4"), QStringLiteral("A5")});
    // A5 and preview are preset. Without paperChoice they are hidden but still exist with these
    // values.
    CbKertas->setCurrentText(QStringLiteral("A5"));
    footer->addWidget(CbKertas);
    CbPreview = new QCheckBox(QStringLiteral("Preview"), page);
    CbPreview->setObjectName(QStringLiteral("CbPreview"));
    CbPreview->setChecked(true);
    footer->addWidget(CbPreview);
    paperLabel->setVisible(m_def.variants.paperChoice);
    CbKertas->setVisible(m_def.variants.paperChoice);
    CbPreview->setVisible(m_def.variants.paperChoice);
    layout->addLayout(footer);

    connect(BtnPrintInput, &QPushButton::clicked, this, &DocumentForm::printDocument);
    connect(BtnCloseInput, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnBatal, &QPushButton::clicked, this, &DocumentForm::cancelDocument);
    connect(BtnBaru, &QPushButton::clicked, this, &DocumentForm::newDocument);
    connect(BtnSimpan, &QPushButton::clicked, this, &DocumentForm::saveDocument);
    connect(BtnDivisi, &QToolButton::clicked, this, &DocumentForm::openDivisiLookup);
    connect(EdCariNota, &QLineEdit::returnPressed, this,
            [this] { searchNota(EdCariNota->text()); });

    // The header widgets follow the header row.
    connect(QMaster, &DataSet::currentRowChanged, this, [this] { loadHeaderWidgets(); });
    connect(QMaster, &QAbstractItemModel::modelReset, this, [this] { loadHeaderWidgets(); });
    // Changes made by this form's own setValue are skipped, so the editor being typed in is not
    // rewritten under the cursor.
    connect(QMaster, &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_editingFromWidget)
            loadHeaderWidgets();
    });
    // A change of edit state re-evaluates which editors are enabled and which tabs are usable.
    connect(QMaster, &DataSet::stateChanged, this, [this] {
        updateHeaderEnabled();
        updateTabs();
    });
    return page;
}

// --- header widgets ----------------------------------------------------------------------------

void DocumentForm::addHeaderBinding(const QString& field, QWidget* editor, int kind,
                                    const QString& format) {
    // The Binding is reached through a pointer in m_bindings, and the lambdas below capture that
    // same pointer.
    auto* b = new Binding{field, editor, Binding::Kind(kind), format};
    m_bindings << b;
    if (b->kind == Binding::Line || b->kind == Binding::Number || b->kind == Binding::Memo)
        editor->installEventFilter(this); // typing into a posted document
    switch (b->kind) {
    case Binding::Line:
    case Binding::Number:
        // textEdited fires only for user edits, not for setText, so loading a value never writes
        // it back.
        connect(static_cast<QLineEdit*>(editor), &QLineEdit::textEdited, this,
                [this, b] { headerEdited(*b); });
        // A number field is also checked when editing finishes, so text that is not a number
        // cannot be left behind.
        if (b->kind == Binding::Number)
            connect(static_cast<QLineEdit*>(editor), &QLineEdit::editingFinished, this,
                    [this, b] { checkTypedNumber(*b); });
        break;
    case Binding::Memo:
        // textChanged also fires on setPlainText. Loads are kept out by the signal blocker and
        // m_loadingWidgets.
        connect(static_cast<QPlainTextEdit*>(editor), &QPlainTextEdit::textChanged, this,
                [this, b] { headerEdited(*b); });
        break;
    case Binding::Choice:
        connect(static_cast<QComboBox*>(editor), &QComboBox::currentTextChanged, this,
                [this, b] { headerEdited(*b); });
        break;
    case Binding::Date:
        connect(static_cast<QDateEdit*>(editor), &QDateEdit::dateChanged, this,
                [this, b] { headerEdited(*b); });
        break;
    case Binding::Check:
        connect(static_cast<QCheckBox*>(editor), &QCheckBox::toggled, this,
                [this, b] { headerEdited(*b); });
        break;
    case Binding::Label:
        break;
    }
}

void DocumentForm::loadHeaderWidgets() {
    // The flag stops nested reloads started while editors are being filled. With no document,
    // every editor is cleared.
    if (m_loadingWidgets)
        return;
    m_loadingWidgets = true;
    const bool doc = hasDocument();
    for (const Binding* b : std::as_const(m_bindings)) {
        const QVariant v =
            doc && QMaster->findField(b->field) ? QMaster->value(b->field) : QVariant();
        const QSignalBlocker block(b->editor);
        switch (b->kind) {
        case Binding::Line: {
            auto* e = static_cast<QLineEdit*>(b->editor);
            const QString text = v.isNull() ? QString() : v.toString();
            if (e->text() != text)
                e->setText(text);
            break;
        }
        case Binding::Number: {
            auto* e = static_cast<QLineEdit*>(b->editor);
            const auto current = parseNumber(e->text());
            // The text is left alone when it is empty for a null value, or when it already parses
            // to the stored number, so the user's own spelling of the same value is kept.
            const bool same = (v.isNull() && e->text().trimmed().isEmpty()) ||
                              (!v.isNull() && current && *current == v.toDouble());
            if (!same)
                e->setText(plainNumber(v, QString()));
            break;
        }
        case Binding::Memo: {
            auto* e = static_cast<QPlainTextEdit*>(b->editor);
            const QString text = v.isNull() ? QString() : v.toString();
            if (e->toPlainText() != text)
                e->setPlainText(text);
            break;
        }
        case Binding::Choice: {
            auto* e = static_cast<QComboBox*>(b->editor);
            const QString text = v.isNull() ? QString() : v.toString().trimmed();
            int i = e->findText(text);
            // A stored value missing from the list is added, so it can still be shown. For
            // example, "C" with choices "A" and "B" adds "C".
            if (i < 0) {
                e->addItem(text);
                i = e->count() - 1;
            }
            e->setCurrentIndex(i);
            break;
        }
        case Binding::Date: {
            auto* e = static_cast<QDateEdit*>(b->editor);
            const QDate d = v.toDateTime().date();
            // A null or invalid date shows today, but only in the picker; QMaster is not changed,
            // since signals are blocked.
            e->setDate(d.isValid() ? d : QDate::currentDate());
            break;
        }
        case Binding::Check:
            // The checkbox is ticked only when the value reads "1" after trimming.
            static_cast<QCheckBox*>(b->editor)->setChecked(v.toString().trimmed() == u"1");
            break;
        case Binding::Label: {
            auto* e = static_cast<QLabel*>(b->editor);
            e->setText(b->format.isEmpty() ? (v.isNull() ? QString() : v.toString())
                                           : DisplayFormat::format(v, b->format));
            break;
        }
        }
    }
    const QString noNota = doc ? QMaster->text(kNoNota) : QString();
    LblNoNota->setText(noNota);
    DocumentOutput::setBarcodeText(Barcode, noNota);
    QString namaDivisi;
    // The division name is looked up in DMFrm->QDivisi, which is opened on demand. An unknown code
    // leaves the label empty.
    if (doc && DMFrm && DMFrm->QDivisi && !QMaster->isBlank(QStringLiteral("KD_DIV"))) {
        if (!DMFrm->QDivisi->isOpen())
            DMFrm->QDivisi->open();
        const int r =
            DMFrm->QDivisi->find(QStringLiteral("KD_DIV"), QMaster->text(QStringLiteral("KD_DIV")));
        if (r >= 0)
            namaDivisi = DMFrm->QDivisi->value(r, QStringLiteral("NAMA_DIVISI")).toString();
    }
    LblNamaDivisi->setText(namaDivisi);
    m_loadingWidgets = false;
    // Enabled and read-only states are recomputed after every load.
    updateHeaderEnabled();
}

void DocumentForm::headerEdited(const Binding& b) {
    // Signals during a load, or with no document shown, change nothing.
    if (m_loadingWidgets || !hasDocument())
        return;
    QVariant v;
    switch (b.kind) {
    case Binding::Line:
        v = static_cast<QLineEdit*>(b.editor)->text();
        break;
    case Binding::Number: {
        const QString text = static_cast<QLineEdit*>(b.editor)->text().trimmed();
        // An emptied number field writes a null value.
        if (!text.isEmpty()) {
            const auto n = parseNumber(text);
            if (!n)
                return; // half typed; the value changes once it reads as a number
            v = *n;
        }
        break;
    }
    case Binding::Memo:
        v = static_cast<QPlainTextEdit*>(b.editor)->toPlainText();
        break;
    case Binding::Choice:
        v = static_cast<QComboBox*>(b.editor)->currentText();
        break;
    case Binding::Date: {
        // The picker changes the day; the time of the document stays.
        const QDateTime old = QMaster->value(b.field).toDateTime();
        // For example, a stored time of 14:30 is kept with the newly picked day. With no valid
        // stored value, the time is midnight.
        v = QDateTime(static_cast<QDateEdit*>(b.editor)->date(),
                      old.isValid() ? old.time() : QTime(0, 0));
        break;
    }
    case Binding::Check:
        v = static_cast<QCheckBox*>(b.editor)->isChecked() ? QStringLiteral("1")
                                                           : QStringLiteral("0");
        break;
    case Binding::Label:
        return;
    }
    m_editingFromWidget = true;
    const bool ok = QMaster->setValue(b.field, v);
    m_editingFromWidget = false;
    // If setValue is refused, the editors are reloaded to show what the row still holds.
    if (!ok) {
        if (QMaster->lastError().isValid())
            showError(QMaster->lastError());
        loadHeaderWidgets(); // refused: show what the document holds
    }
    // Even after a successful edit, a change to KD_DIV or NO_NOTA reloads the editors to refresh
    // the division name, the number label and the barcode.
    if (b.field.compare(QStringLiteral("KD_DIV"), Qt::CaseInsensitive) == 0 ||
        b.field.compare(kNoNota, Qt::CaseInsensitive) == 0)
        loadHeaderWidgets();
    updateTabs();
}

void DocumentForm::updateHeaderEnabled() {
    // Editing needs a document, the input right m_hakInput, and a QMaster that is not read-only.
    const bool editable = hasDocument() && m_hakInput && !QMaster->isReadOnly();
    // A posted document only shows: its text fields stay readable but take no input (the first
    // key says why, once), the other editors and the lines are locked.
    const bool frozen = isPosted();
    // Once the document is no longer posted, the next refused key will warn again.
    if (!frozen)
        m_refusedIn = nullptr;
    for (const Binding* b : std::as_const(m_bindings)) {
        if (b->kind == Binding::Label)
            continue;
        // Text editors of a posted document stay enabled but read-only, so they can still be read
        // and their keys reach refuseFrozenEdit.
        if (auto* line = qobject_cast<QLineEdit*>(b->editor)) {
            line->setReadOnly(frozen);
            line->setEnabled(editable);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b->editor)) {
            memo->setReadOnly(frozen);
            memo->setEnabled(editable);
        } else if (b->editor == EdTgl || b->withDate) {
            // The date picker, and fields flagged withDate, also need the date unlocked.
            b->editor->setEnabled(editable && !frozen && !isDateLocked());
        } else {
            b->editor->setEnabled(editable && !frozen);
        }
    }
    BtnDivisi->setEnabled(editable && !frozen);
    wwDBGrid1->setReadOnly(frozen);
}

// This always returns true. Only the first key in a new place produces a message.
bool DocumentForm::refuseFrozenEdit(QObject* where) {
    // One attempt, one message: further keys in the same place are dropped silently.
    if (m_refusedIn != where) {
        m_refusedIn = where;
        if (runGuard(*QMaster)) // no guard installed: the window says it itself
            Messages::warning(postedMessage());
    }
    return true;
}

void DocumentForm::lockDate(bool locked) {
    // Locking clears m_dateUnlocked, and the editors are updated right away.
    m_dateUnlocked = !locked;
    updateHeaderEnabled();
}

// --- typed values ------------------------------------------------------------------------------

void DocumentForm::applyTextLimits() {
    // Limits come from QMaster's field lengths and apply only to line and memo editors; fields
    // without a length are skipped.
    for (const Binding* b : std::as_const(m_bindings)) {
        const Field* f = QMaster->findField(b->field);
        if (!f || f->maxLength <= 0)
            continue;
        const QString caption = fieldCaption(*QMaster, b->field);
        if (b->kind == Binding::Line)
            TextLimit::apply(static_cast<QLineEdit*>(b->editor), f->maxLength, caption);
        else if (b->kind == Binding::Memo)
            TextLimit::apply(static_cast<QPlainTextEdit*>(b->editor), f->maxLength, caption);
    }
}

bool DocumentForm::checkTypedNumber(const Binding& b) {
    // The check passes for non-number bindings, with no document, for an empty field, and for text
    // that parses as a number.
    if (b.kind != Binding::Number || !hasDocument())
        return true;
    auto* edit = static_cast<QLineEdit*>(b.editor);
    const QString typed = edit->text().trimmed();
    if (typed.isEmpty() || parseNumber(typed))
        return true;
    // Never the old value kept behind a text that says otherwise: the field shows what the
    // document holds, and the operator is told.
    if (b.hasBefore && !QMaster->isReadOnly() &&
        QMaster->value(b.field).toDouble() != b.before.toDouble()) {
        m_editingFromWidget = true;
        QMaster->setValue(b.field, b.before);
        m_editingFromWidget = false;
    }
    {
        // Signals are blocked so the corrected text does not count as a user edit.
        const QSignalBlocker block(edit);
        edit->setText(plainNumber(QMaster->value(b.field), QString()));
    }
    Messages::warning(DataSet::notANumberText(typed, fieldCaption(*QMaster, b.field)));
    // Back into the field once the focus has settled (this may run while it is leaving it).
    QTimer::singleShot(0, edit, [edit] {
        if (edit->isVisible() && edit->isEnabled()) {
            edit->setFocus();
            edit->selectAll();
        }
    });
    return false;
}

bool DocumentForm::checkTypedNumbers() {
    // The check stops at the first bad number, so a save attempt gives one warning and focuses one
    // field.
    for (const Binding* b : std::as_const(m_bindings))
        if (!checkTypedNumber(*b))
            return false;
    return true;
}

bool DocumentForm::divisionListed(const QString& code) {
    // Without DMFrm or its division list, any code is accepted. A list that cannot be opened
    // refuses the code and shows the error.
    if (!DMFrm || !DMFrm->QDivisi)
        return true;
    if (!DMFrm->QDivisi->isOpen() && !DMFrm->QDivisi->open()) {
        showError(DMFrm->QDivisi->lastError());
        return false;
    }
    // A division added since the list was read is found on a second reading.
    if (DMFrm->QDivisi->find(QStringLiteral("KD_DIV"), code) >= 0)
        return true;
    // The list is read again only after a miss. A failed refresh counts as not listed.
    return DMFrm->QDivisi->refresh() && DMFrm->QDivisi->find(QStringLiteral("KD_DIV"), code) >= 0;
}
