// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include <QtCore/QtGlobal>

void InitArtwork() {
    Q_INIT_RESOURCE(pokkel);
}
