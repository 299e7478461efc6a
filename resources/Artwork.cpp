#include "Artwork.h"

#include <QtCore/QtGlobal>

void InitArtwork() {
    Q_INIT_RESOURCE(pokkel);
}
