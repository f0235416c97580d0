#pragma once

// Registers the openers of the information windows and the stock cards with the main menu.
// Called once at start, before the menu is used.
namespace InfoWindows {
void registerOpeners();
}
