#pragma once

// Registers the openers of the master-data windows with the main menu. Called once at start,
// before the menu is used.
namespace MasterWindows {
void registerOpeners();
}
