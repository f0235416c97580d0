#include "documents/DocumentFormParts.h"

// DocumentForm, query by example ("Mode Cari", "Oke") on the "Browse" tab.

using namespace DocumentFormParts;

void DocumentForm::enterQueryMode() {
    QStringList fields = wwDBGrid2->visibleFields();
    if (fields.isEmpty())
        for (const DocumentColumn& c : std::as_const(m_def.browseColumns))
            fields << c.field;
    if (fields != m_qbeFields) {
        m_qbeFields = fields;
        QbeRow->clear();
        QbeRow->setRowCount(1);
        QbeRow->setColumnCount(int(fields.size()));
        QStringList titles;
        for (int i = 0; i < fields.size(); ++i) {
            const QString title = wwDBGrid2->titleOf(fields.at(i));
            titles << (title.isEmpty() ? fields.at(i).toUpper() : title);
            auto* item = new QTableWidgetItem;
            const Field* f = QBrowse->findField(fields.at(i));
            if (f && !f->isData())
                item->setFlags(Qt::ItemIsEnabled); // calculated: nothing to ask the server
            QbeRow->setItem(0, i, item);
        }
        QbeRow->setHorizontalHeaderLabels(titles);
        for (int i = 0; i < fields.size(); ++i) {
            const int c = wwDBGrid2->columnOfField(fields.at(i));
            if (c >= 0)
                QbeRow->setColumnWidth(i, wwDBGrid2->columnWidth(c));
        }
    }
    // Every search starts from an empty row; the list keeps its criteria until "Oke" or "Ok".
    for (int i = 0; i < QbeRow->columnCount(); ++i)
        if (QTableWidgetItem* item = QbeRow->item(0, i))
            item->setText(QString());
    wwDBGrid2->setRowSelect(false);
    BrowseStack->setCurrentWidget(QbeRow);
    QbeRow->setCurrentCell(0, 0);
}

void DocumentForm::leaveQueryMode() {
    if (!isQueryMode())
        return;
    QbeRow->setCurrentItem(nullptr); // commits the cell being typed
    BrowseStack->setCurrentWidget(wwDBGrid2);
    wwDBGrid2->setRowSelect(true);
}

void DocumentForm::modeCari() {
    if (wwDBGrid2->columnOfField(QStringLiteral("NILAI")) >= 0)
        wwDBGrid2->setFooterText(QStringLiteral("NILAI"), QString());
    if (isQueryMode()) {
        clearCriteria();
        leaveQueryMode();
        readBrowse();
        return;
    }
    enterQueryMode();
}

void DocumentForm::clearCriteria() {
    for (int i = 0; i < QbeRow->columnCount(); ++i)
        if (QTableWidgetItem* item = QbeRow->item(0, i))
            item->setText(QString());
    m_criteria = SqlFragment();
    m_criteriaText.clear();
}

bool DocumentForm::collectCriteria() {
    QbeRow->setCurrentItem(nullptr); // commits a cell still being edited
    QList<SqlFragment> parts;
    QStringList described;
    for (int i = 0; i < m_qbeFields.size() && i < QbeRow->columnCount(); ++i) {
        const QTableWidgetItem* item = QbeRow->item(0, i);
        const QString typed = item ? item->text() : QString();
        if (typed.trimmed().isEmpty())
            continue;
        const QString field = m_qbeFields.at(i);
        const Field* f = QBrowse->findField(field);
        if (f && !f->isData())
            continue;
        const auto kind = !f                ? QueryByExample::ValueKind::Text
                          : f->isDateTime() ? QueryByExample::ValueKind::DateTime
                          : f->isNumeric()  ? QueryByExample::ValueKind::Number
                                            : QueryByExample::ValueKind::Text;
        const QueryByExample::Criterion c = QueryByExample::criterion(field, kind, typed);
        const QString title = QbeRow->horizontalHeaderItem(i)
                                  ? QbeRow->horizontalHeaderItem(i)->text()
                                  : field.toUpper();
        if (!c.ok()) {
            Messages::warning(QueryByExample::mismatchText(typed.trimmed(), title));
            return false;
        }
        parts << c.condition;
        described << title + QLatin1Char(' ') + typed.trimmed();
    }
    m_criteria = SqlFragment::allOf(parts);
    m_criteriaText = described;
    return true;
}

bool DocumentForm::runQuery() {
    if (!isQueryMode())
        return false;
    if (!collectCriteria())
        return false;
    return readBrowse();
}
