/*
 * Registers the two access windows with the menu's administration openers, each under its class
 * name with a factory that builds a new window on every call.
 */
#include "access/AccessWindows.h"

#include "access/HakMenuFrm.h"
#include "access/Openers.h"
#include "access/TipeMenuFrm.h"

namespace AccessWindows {

void registerOpeners() {
    Openers::registerAdministration(QStringLiteral("TTipeMenuFrm"),
                                    [] { return new TTipeMenuFrm; });
    Openers::registerAdministration(QStringLiteral("THakMenuFrm"), [] { return new THakMenuFrm; });
}

} // namespace AccessWindows
