#include "reports/ValueFormat.h"

#include "data/DisplayFormat.h"

namespace report {

bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

double toNumber(const QVariant& value) {
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0.0;
}

// Printouts and exports show values exactly as the grids do, in the program's locale.
QString formatValue(const QVariant& value, const QString& format) {
    return DisplayFormat::format(value, format);
}

} // namespace report
