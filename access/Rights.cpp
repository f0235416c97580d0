/*
 * Reads a user's four menu rights for one component by scanning the loaded rights rows, and copies
 * three of them into the data module's session flags.
 */
#include "access/Rights.h"

#include "data/DMFrm.h"
#include "data/DataSet.h"

namespace Rights {

bool granted(const QVariant& stored) {
    return !stored.isNull() && stored.toString() == QLatin1String("1");
}

MenuRights find(const DataSet& menuUser, const QString& componentName) {
    MenuRights r;
    if (!menuUser.isOpen() || componentName.isEmpty())
        return r;
    const QString key = QStringLiteral("NAMA_COMPONENT");
    for (int row = 0; row < menuUser.recordCount(); ++row) {
        if (menuUser.value(row, key).toString() != componentName)
            continue;
        r.browse = granted(menuUser.value(row, QStringLiteral("HAK_BROWSE")));
        r.input = granted(menuUser.value(row, QStringLiteral("HAK_INPUT")));
        r.exportData = granted(menuUser.value(row, QStringLiteral("HAK_EXPORT")));
        r.design = granted(menuUser.value(row, QStringLiteral("HAK_DESIGN")));
        // The first matching row decides; later rows with the same name are ignored.
        break;
    }
    return r;
}

MenuRights lookUp(const QString& componentName) {
    // Without a data module nothing is written; without QMenuUser the three flags are set to
    // false.
    if (!DMFrm)
        return {};
    const MenuRights r = DMFrm->QMenuUser ? find(*DMFrm->QMenuUser, componentName) : MenuRights{};
    DMFrm->HakInput = r.input;
    DMFrm->HakDesign = r.design;
    DMFrm->HakExport = r.exportData;
    return r;
}

} // namespace Rights
