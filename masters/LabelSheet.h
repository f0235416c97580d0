#pragma once

#include "reports/ReportEngine.h"

#include <QList>
#include <QString>

// Item labels: the code as a barcode with the plain code under it, the name and the unit.
namespace LabelSheet {

struct Label {
    QString code;
    QString name;
    QString unit;
};

// An A4 sheet of labels in two columns (Code 128), page after page, titled `title` on each page.
report::ReportDocument twoColumns(const QString& title, const QList<Label>& labels);

// One label of one item, Code 39, on a small page of its own.
report::ReportDocument single(const Label& label);

} // namespace LabelSheet
