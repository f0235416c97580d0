/*
 * Gathers the opener registrations of the three information windows and of the stock card into one
 * call.
 */
#include "info/InfoWindows.h"

#include "info/InfoRealisasiPO.h"
#include "info/InfoWIPCelup.h"
#include "info/InfoWIPPengeringan.h"
#include "info/KartuStok.h"

namespace InfoWindows {

void registerOpeners() {
    TInfoRealisasiPOFrm::registerOpener();
    TInfoWIPCelupFrm::registerOpener();
    TInfoWIPPengeringanFrm::registerOpener();
    KartuStok::registerOpener();
}

} // namespace InfoWindows
