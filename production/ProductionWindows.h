#pragma once

// Registers the openers of the production document windows with the main menu. Called once at
// start, before the menu is used.
namespace ProductionWindows {
void registerOpeners();
}
