#pragma once

// Registers the openers of the access windows ("Tipe Menu", "Otoritas User") with the main
// menu. Called once at start, before the menu is used.
namespace AccessWindows {
void registerOpeners();
}
