/*
 * Builds the "Browse" tab and runs the period list behind it: date pickers, the query buttons, a
 * stack holding the grid and the query-by-example row, the navigator and the footer buttons.
 * readBrowse() is the one path that rebuilds QBrowse. It checks the session, the optional browse
 * hours and the period, then leaves query mode and sets the SQL and binds. It opens the list with
 * the criteria and order in force, then fills footer sums, the filter label and the status line.
 * loadBrowse() drops the criteria first, while sortBrowse() keeps them and changes only the order.
 */
#include "documents/DocumentFormParts.h"

// DocumentForm, the "Browse" tab: its widgets, the list of the period, its order and navigation.

using namespace DocumentFormParts;

// QBrowse must already exist here: it becomes the grid's model, and its row changes are connected
// below.
QWidget* DocumentForm::buildBrowseTab() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tgl. Awal"), page));
    TglAwal = new DatePicker(page);
    TglAwal->setObjectName(QStringLiteral("TglAwal"));
    top->addWidget(TglAwal);
    top->addWidget(new QLabel(QStringLiteral("Tgl. Akhir"), page));
    TglAkhir = new DatePicker(page);
    TglAkhir->setObjectName(QStringLiteral("TglAkhir"));
    top->addWidget(TglAkhir);
    // Each of these buttons has autoDefault off, so none becomes the button that Enter presses.
    auto button = [&](QBoxLayout* box, const QString& text, const QString& name) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(name);
        b->setAutoDefault(false);
        box->addWidget(b);
        return b;
    };
    BtnOk = button(top, QStringLiteral("&Ok"), QStringLiteral("BtnOk"));
    BtnModeCari = button(top, QStringLiteral("Mode &Cari"), QStringLiteral("BtnModeCari"));
    BtnOke = button(top, QStringLiteral("&Oke"), QStringLiteral("BtnOke"));
    top->addStretch();
    layout->addLayout(top);

    auto* status = new QHBoxLayout;
    LblStatus = new QLabel(page);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    status->addWidget(LblStatus);
    LblFilter = new QLabel(page);
    LblFilter->setObjectName(QStringLiteral("LblFilter"));
    LblFilter->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    LblFilter->hide();
    status->addWidget(LblFilter, 1);
    layout->addLayout(status);

    BrowseStack = new QStackedWidget(page);
    wwDBGrid2 = new DbGrid(BrowseStack);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    wwDBGrid2->setModel(QBrowse);
    // Columns come from the definition only when it lists some; widths given in characters are
    // turned into pixels for this window's font.
    if (!m_def.browseColumns.isEmpty()) {
        QList<GridColumn> cols;
        for (const DocumentColumn& c : std::as_const(m_def.browseColumns))
            cols << GridColumn{c.field, c.title, c.group, charsToPixels(this, c.width), true};
        wwDBGrid2->setColumns(cols);
    }
    wwDBGrid2->setRowSelect(true);
    wwDBGrid2->setReadOnly(true);
    wwDBGrid2->setCellColoring(false);
    wwDBGrid2->setFooterVisible(!m_def.browseFooter.isEmpty());
    // Stack order matters: the grid is page 0 and the example row page 1.
    QbeRow = new QueryRow(BrowseStack);
    BrowseStack->addWidget(wwDBGrid2);
    BrowseStack->addWidget(QbeRow);
    layout->addWidget(BrowseStack, 1);

    auto* spacing = new QHBoxLayout;
    Spasi2 = new GridSpacingBar(wwDBGrid2, page);
    spacing->addWidget(Spasi2);
    spacing->addStretch();
    layout->addLayout(spacing);

    auto* footer = new QHBoxLayout;
    m_browseFooter = footer;
    const QList<QPair<QString, QString>> nav{
        {QStringLiteral("|<"), QStringLiteral("Awal")},
        {QStringLiteral("<<"), QStringLiteral("10 data sebelumnya")},
        {QStringLiteral("<"), QStringLiteral("Sebelumnya")},
        {QStringLiteral(">"), QStringLiteral("Berikutnya")},
        {QStringLiteral(">>"), QStringLiteral("10 data berikutnya")},
        {QStringLiteral(">|"), QStringLiteral("Akhir")},
        {QStringLiteral("[+]"), QStringLiteral("Tandai")},
        {QStringLiteral("[>]"), QStringLiteral("Kembali ke tanda")}};
    // A button's index in nav is the action navigate() switches on, so this list and navigate()'s
    // cases must keep the same order (0 first through 7 back to the bookmark).
    for (int i = 0; i < nav.size(); ++i) {
        auto* b = new QToolButton(page);
        b->setText(nav.at(i).first);
        b->setToolTip(nav.at(i).second);
        connect(b, &QToolButton::clicked, this, [this, i] { navigate(i); });
        footer->addWidget(b);
        Navigator << b;
    }
    footer->addStretch();
    BtnCloseBrowse = button(footer, QStringLiteral("&Close"), QStringLiteral("BtnCloseBrowse"));
    BtnExport = button(footer, QStringLiteral("&Export"), QStringLiteral("BtnExport"));
    BtnPrintBrowse = button(footer, QStringLiteral("&Print"), QStringLiteral("BtnPrintBrowse"));
    BtnDesign = button(footer, QStringLiteral("Design"), QStringLiteral("BtnDesign"));
    layout->addLayout(footer);

    // Picking a start date moves the end date to whatever DocumentRules::endDateFor() gives for
    // the window's end-date variant.
    connect(TglAwal, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        TglAkhir->setDate(DocumentRules::endDateFor(d, m_def.variants.endDate));
    });
    connect(BtnOk, &QPushButton::clicked, this, &DocumentForm::loadBrowse);
    connect(BtnModeCari, &QPushButton::clicked, this, &DocumentForm::modeCari);
    connect(BtnOke, &QPushButton::clicked, this, &DocumentForm::runQuery);
    connect(BtnCloseBrowse, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnExport, &QPushButton::clicked, this, &DocumentForm::exportBrowse);
    connect(BtnPrintBrowse, &QPushButton::clicked, this, &DocumentForm::printBrowse);
    connect(BtnDesign, &QPushButton::clicked, this, &DocumentForm::designBrowse);
    connect(wwDBGrid2, &DbGrid::sortRequested, this, &DocumentForm::sortBrowse);
    connect(wwDBGrid2, &QAbstractItemView::doubleClicked, this, [this] { showTab(InputTab); });
    // Moving through the list refreshes the status, but not while readBrowse() is reopening
    // QBrowse (m_loadingBrowse) or when there is no current row (-1).
    connect(QBrowse, &DataSet::currentRowChanged, this, [this](int row) {
        if (!m_loadingBrowse && row >= 0)
            LblStatus->setText(BrowseLoad::status(*QBrowse, true));
    });
    return page;
}

// Icons come from Images/ under the application path and are set only when the file exists;
// without DMFrm every button keeps its text alone.
void DocumentForm::applyButtonPictures() {
    if (!DMFrm)
        return;
    const QString dir = DMFrm->AppPath + QStringLiteral("Images/");
    auto picture = [&](QAbstractButton* b, const QString& file) {
        if (QFile::exists(dir + file))
            b->setIcon(QIcon(dir + file));
    };
    picture(BtnPrintInput, QStringLiteral("PRINT.Bmp"));
    picture(BtnPrintBrowse, QStringLiteral("PRINT.Bmp"));
    picture(BtnCloseInput, QStringLiteral("CLOSE.Bmp"));
    picture(BtnCloseBrowse, QStringLiteral("CLOSE.Bmp"));
    picture(BtnOk, QStringLiteral("CHECK.Bmp"));
    picture(BtnOke, QStringLiteral("CHECK.Bmp"));
    picture(BtnModeCari, QStringLiteral("FIND.Bmp"));
    picture(BtnDesign, QStringLiteral("DESIGN.Bmp"));
    picture(BtnExport, QStringLiteral("EXPORT.Bmp"));
    // The definition's own buttons get a picture only when they name one and a push button of that
    // object name is found.
    for (const DocumentButton& d : std::as_const(m_def.buttons))
        if (!d.picture.isEmpty())
            if (auto* b = widget<QPushButton>(d.name))
                picture(b, d.picture);
}

// --- browse --------------------------------------------------------------------------------

bool DocumentForm::checkBrowseHours() {
    // Outside the allowed hours the list is closed and its footer and status cleared, so no
    // earlier rows stay on screen; false stops readBrowse().
    if (DocumentRules::browseHoursAllow())
        return true;
    QBrowse->close();
    wwDBGrid2->clearFooter();
    LblStatus->clear();
    return false;
}

bool DocumentForm::checkPeriod() {
    // Equal dates pass, giving a one-day period.
    if (TglAwal->date() > TglAkhir->date()) {
        Messages::warning(QStringLiteral("Tgl. Akhir harus lebih besar dari Tgl. Awal !"));
        return false;
    }
    return true;
}

QString DocumentForm::browseSql() const {
    // A definition's own statement replaces the whole standard query.
    if (m_def.browseStatement)
        return m_def.browseStatement(*this);
    QString view =
        m_def.browseViewFor ? m_def.browseViewFor(*this, TglAwal->date()) : m_def.browseView;
    // An unqualified view gets the schema prefix, so "v_jual" becomes "korvan_db3.v_jual"; a name
    // that still fails the identifier check yields empty SQL.
    if (!view.contains(u'.'))
        view = QStringLiteral("korvan_db3.") + view;
    if (!SqlFragment::isIdentifier(view)) {
        qWarning("DocumentForm: browse view %s refused", qPrintable(view));
        return QString();
    }
    const QString column = m_def.variants.browseDate == DocumentVariants::BrowseDate::Tgl
                               ? QStringLiteral("tgl")
                               : QStringLiteral("tanggal");
    // The chosen date column fills %2 in both bounds of the period.
    return QStringLiteral("select * from %1 where %2>=:pawal and %2<=:pakhir "
                          "and kd_transaksi=:kd_transaksi :pqbe :porder")
        .arg(view, column);
}

bool DocumentForm::loadBrowse() {
    clearCriteria();
    return readBrowse();
}

bool DocumentForm::readBrowse() {
    if (!sessionReady())
        return false;
    if (m_def.variants.browseHourRule && !checkBrowseHours())
        return false;
    if (!checkPeriod())
        return false;
    leaveQueryMode();
    m_loadingBrowse = true;
    wwDBGrid2->setUpdatesEnabled(false);
    QBrowse->close();
    QBrowse->setSql(browseSql());
    // Binding the start of the first day and the end of the last day keeps every row of both end
    // days, e.g. 1 to 31 includes all of day 31.
    QBrowse->setBind(QStringLiteral("pawal"), TglAwal->startOfDay());
    QBrowse->setBind(QStringLiteral("pakhir"), TglAkhir->endOfDay());
    QBrowse->setBind(QStringLiteral("kd_transaksi"), m_kdTransaksi);
    // The order set by a title click wins; until then the definition's default order is used.
    const bool ok = BrowseLoad::open(*QBrowse, SqlFragment::andAlso(m_criteria),
                                     m_order.isEmpty() ? m_def.browseOrder : m_order);
    // The footer is refilled and grid updates re-enabled even when the open failed, so the grid is
    // never left frozen.
    fillBrowseFooter();
    wwDBGrid2->setUpdatesEnabled(true);
    m_loadingBrowse = false;
    // The filter notice shows only when the read succeeded with criteria in force.
    LblFilter->setVisible(ok && !m_criteria.isEmpty());
    LblFilter->setText(m_criteria.isEmpty()
                           ? QString()
                           : QStringLiteral("Mode Cari: %1  (\"Ok\" menampilkan semua data)")
                                 .arg(m_criteriaText.join(QStringLiteral("; "))));
    if (!ok) {
        LblStatus->clear();
        showError(QBrowse->lastError());
        return false;
    }
    showBrowseStatus();
    return true;
}

void DocumentForm::fillBrowseFooter() {
    wwDBGrid2->clearFooter();
    if (!QBrowse->isOpen())
        return;
    for (const FooterSum& s : std::as_const(m_def.browseFooter)) {
        // A footer sum reads its own field unless it names another source column; when the query
        // lacks that column, that footer cell stays empty.
        const QString source = s.source.isEmpty() ? s.field : s.source;
        if (QBrowse->findField(source))
            wwDBGrid2->setFooterText(s.field,
                                     DisplayFormat::formatNumber(QBrowse->sum(source), s.format));
    }
}

void DocumentForm::showBrowseStatus() {
    LblStatus->setText(BrowseLoad::status(*QBrowse, false));
}

bool DocumentForm::sortBrowse(const QString& field) {
    // orderFor() gives nothing for a field it cannot sort by; the list is then left as it is and
    // false returned.
    const std::optional<SqlFragment> order = BrowseLoad::orderFor(*QBrowse, field);
    if (!order)
        return false;
    m_order = *order;
    return readBrowse(); // the criteria in force stay
}

// A closed or empty list ignores every button.
void DocumentForm::navigate(int action) {
    if (!QBrowse->isOpen() || QBrowse->isEmpty())
        return;
    const int last = QBrowse->recordCount() - 1;
    const int row = QBrowse->currentRow();
    switch (action) {
    case 0:
        QBrowse->first();
        break;
    case 1:
        // Jumps of ten are clamped: from row 3 back ten lands on row 0, and from row 95 of 100
        // forward ten lands on row 99.
        QBrowse->setCurrentRow(std::max(0, row - 10));
        break;
    case 2:
        QBrowse->prior();
        break;
    case 3:
        QBrowse->next();
        break;
    case 4:
        QBrowse->setCurrentRow(std::min(last, row + 10));
        break;
    case 5:
        QBrowse->last();
        break;
    case 6:
        // The bookmark keeps the document's kIbukti value when the list has that column, so going
        // back finds the same document after a sort or reload; otherwise it keeps the row number,
        // clamped to the last row when used.
        m_bookmark = QBrowse->findField(kIbukti) ? QBrowse->value(kIbukti) : QVariant(row);
        break;
    case 7:
        if (m_bookmark.isValid()) {
            if (QBrowse->findField(kIbukti))
                QBrowse->locate(kIbukti, m_bookmark);
            else
                QBrowse->setCurrentRow(std::min(last, m_bookmark.toInt()));
        }
        break;
    default:
        break;
    }
}
