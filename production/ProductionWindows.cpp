#include "production/ProductionWindows.h"

#include "access/Openers.h"
#include "production/HasilSoftCones.h"

namespace ProductionWindows {

void registerOpeners() {
    Openers::registerDocument(QStringLiteral("THasilSoftConesFrm"),
                              [](const OpenParameters&) { return new THasilSoftConesFrm; });
}

} // namespace ProductionWindows
