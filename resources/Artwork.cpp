// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

// Registers the built-in pictures with Qt, then decodes them on request by path.
void InitArtwork() {
    Q_INIT_RESOURCE(pokkel);
}

QImage ReadArtwork(const char* Path) {
    const QString Name = QString::fromLatin1(Path);
    QImageReader Reader(Name, QFileInfo(Name).suffix().toLatin1());
    Reader.setAutoDetectImageFormat(false);
    // A missing or undecodable picture comes back as a null QImage.
    return Reader.read();
}
