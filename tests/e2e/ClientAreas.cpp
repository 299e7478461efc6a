// SPDX-License-Identifier: GPL-3.0-or-later
// A file of its own: the game's layout header and the probe's field header both name the field's
// size, and no file includes both.
#include "ClientAreas.h"

#include "AboutBoxSize.h"
#include "FieldLayout.h"

#include <cstdio>

int PrintClientAreas() {
    std::printf("%d %d\n%d %d\n", ClientAreaWidth, ClientAreaHeight, AboutBoxClientWidth,
                AboutBoxClientHeight);
    return 0;
}
