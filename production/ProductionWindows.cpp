#include "production/ProductionWindows.h"

#include "access/Openers.h"
#include "production/HasilCelup.h"
#include "production/HasilSoftCones.h"
#include "production/PindahLokasi.h"

namespace ProductionWindows {

void registerOpeners() {
    Openers::registerDocument(QStringLiteral("THasilSoftConesFrm"),
                              [](const OpenParameters&) { return new THasilSoftConesFrm; });
    Openers::registerDocument(QStringLiteral("TPindahLokasiFrm"),
                              [](const OpenParameters&) { return new TPindahLokasiFrm; });
    Openers::registerDocument(QStringLiteral("THasilCelupFrm"),
                              [](const OpenParameters&) { return new THasilCelupFrm; });
}

} // namespace ProductionWindows
