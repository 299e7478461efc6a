// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes of the game's windows as the game's own headers give them, for the scenarios.
#pragma once

// Prints "WIDTH HEIGHT" of the main window's client area, then of the version dialog's.
int PrintClientAreas();
