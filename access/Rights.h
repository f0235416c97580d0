#pragma once

#include <QString>
#include <QVariant>

class DataSet;

// A user's rights for one menu entry, as the logon loaded them into DMFrm->QMenuUser.
struct MenuRights {
    bool browse = false; // loaded and maintained, but never consulted when a window opens
    bool input = false;
    bool exportData = false;
    bool design = false;

    bool operator==(const MenuRights&) const = default;
};

namespace Rights {

// Whether a stored right grants: only the exact value "1" does (NULL, "", "0", " 1" do not).
bool granted(const QVariant& stored);

// The rights of `componentName` in a data set of rights rows (NAMA_COMPONENT, HAK_BROWSE,
// HAK_INPUT, HAK_EXPORT, HAK_DESIGN). An entry without a row has no rights. The component name
// is compared letter for letter. The data set's current row does not move.
MenuRights find(const DataSet& menuUser, const QString& componentName);

// The first step of every opener: looks the entry up in DMFrm->QMenuUser and writes the result
// into DMFrm's HakInput, HakDesign and HakExport, which the window being created reads. Without
// a data module or session nothing is granted.
MenuRights lookUp(const QString& componentName);

} // namespace Rights
