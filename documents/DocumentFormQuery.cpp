#include "documents/DocumentFormParts.h"

// DocumentForm, query by example ("Mode Cari", "Oke") on the "Browse" tab.

using namespace DocumentFormParts;

void DocumentForm::enterQueryMode() {
    QStringList fallback;
    for (const DocumentColumn& c : std::as_const(m_def.browseColumns))
        fallback << c.field;
    QbeRow->setColumns(*wwDBGrid2, *QBrowse, fallback);
    // Every search starts from an empty row; the list keeps its criteria until "Oke" or "Ok".
    QbeRow->clearTyped();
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
    QbeRow->clearTyped();
    m_criteria = SqlFragment();
    m_criteriaText.clear();
}

bool DocumentForm::collectCriteria() {
    QueryRow::Result typed;
    if (!QbeRow->read(*QBrowse, &typed))
        return false;
    m_criteria = typed.criteria;
    m_criteriaText = typed.described;
    return true;
}

bool DocumentForm::runQuery() {
    if (!isQueryMode())
        return false;
    if (!collectCriteria())
        return false;
    return readBrowse();
}
