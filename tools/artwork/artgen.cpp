// SPDX-License-Identifier: GPL-3.0-or-later
// pokkel_artgen: draws all of the game's pictures and its hit sound into a directory, then reads
// every picture back to make sure it has the size, depth and pixel roles the game relies on.
//   pokkel_artgen OUTDIR
// To see the field the game composes from them, rebuild the project and run pokkel_render
// (tools/render).
#include "ArtKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGui/QImageReader>
#include <cstdio>

namespace {

int failures = 0;

void Check(bool ok, const QString& what) {
    if (!ok) {
        std::fprintf(stderr, "artgen: %s\n", qPrintable(what));
        ++failures;
    }
}

// The depth written in the file itself: QImage widens 4-bit pictures to 8 when loading.
int StoredDepth(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = f.read(30);
    if (head.size() < 30 || !head.startsWith("BM"))
        return -1;
    return static_cast<unsigned char>(head[28]) | static_cast<unsigned char>(head[29]) << 8;
}

QImage Reload(const QString& path, QSize size, int storedDepth, int colours) {
    const QImage image(path);
    Check(!image.isNull(), path + ": does not load");
    Check(image.size() == size, path + ": wrong size");
    if (storedDepth > 0)
        Check(StoredDepth(path) == storedDepth, path + ": wrong depth");
    if (colours > 0)
        Check(image.colorCount() == colours, path + ": wrong palette size");
    const int stored = StoredDepth(path);
    std::printf("%-15s %3d x %3d, %s, loads as QImage format %d (depth %d, %d colours)\n",
                qPrintable(QFileInfo(path).fileName()), image.width(), image.height(),
                stored > 0 ? qPrintable(QString("BMP %1-bit").arg(stored)) : "PNG",
                static_cast<int>(image.format()), image.depth(),
                static_cast<int>(image.colorCount()));
    return image;
}

bool NearWhite(QRgb c) {
    return qRed(c) >= 241 && qGreen(c) >= 241 && qBlue(c) >= 241;
}

void CheckMole(const QImage& sprite, const QImage& mask) {
    int top = 99, bottom = -1, left = 99, right = -1, surround = 0, exact = 0;
    for (int y = 0; y < sprite.height(); ++y) {
        for (int x = 0; x < sprite.width(); ++x) {
            const bool black = qGray(mask.pixel(x, y)) < 128;
            const QRgb c = sprite.pixel(x, y);
            Check(black != NearWhite(c),
                  QString("mole pixel (%1, %2) disagrees with its mask").arg(x).arg(y));
            if (black) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            } else {
                ++surround;
                exact += (c & 0xFFFFFF) == 0xFFFCFF;
            }
        }
    }
    Check(top == 1 && bottom == 60, QString("mole rows %1..%2").arg(top).arg(bottom));
    Check(left >= 1 && right <= 58, QString("mole columns %1..%2").arg(left).arg(right));
    Check(exact * 2 > surround, "mole surround is not mostly (255, 252, 255)");
    std::printf("mole: rows %d..%d, columns %d..%d, %d of %d surround pixels exact\n", top, bottom,
                left, right, exact, surround);
}

} // namespace

int main(int argc, char** argv) {
    // Raster drawing into QImage needs no application object, hence no display either.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: pokkel_artgen OUTDIR\n");
        return 2;
    }
    const QDir out(args[1]);
    auto path = [&](const char* name) { return out.filePath(QString::fromLatin1(name)); };

    const QImage background = DrawBackground();
    const MoleSprite mole = DrawMole();
    Check(WriteBmp(path("background.bmp"), background, 8), "cannot write background.bmp");
    Check(WriteBmp(path("mole.bmp"), mole.sprite, 24), "cannot write mole.bmp");
    Check(WriteBmp(path("mask.bmp"), mole.mask, 1), "cannot write mask.bmp");
    Check(DrawHammer().save(path("hammer.png")), "cannot write hammer.png");
    Check(WriteBmp(path("mainicon.bmp"), DrawMainIcon(), 4), "cannot write mainicon.bmp");
    Check(WriteBmp(path("about.bmp"), DrawAboutPicture(), 4), "cannot write about.bmp");
    Check(DrawDesktopIcon(32).save(path("pokkel-32.png")), "cannot write pokkel-32.png");
    Check(DrawDesktopIcon(128).save(path("pokkel-128.png")), "cannot write pokkel-128.png");
    constexpr int Rate = 22050;
    Check(WriteWav(path("aite.wav"), SynthesiseHit(Rate), Rate), "cannot write aite.wav");

    const QImage bg = Reload(path("background.bmp"), {640, 480}, 8, 256);
    Check(bg == background, "background.bmp does not read back as drawn");
    const QImage sprite = Reload(path("mole.bmp"), {60, 61}, 24, 0);
    const QImage mask = Reload(path("mask.bmp"), {60, 61}, 1, 2);
    Check(mask.format() == QImage::Format_Mono || mask.format() == QImage::Format_MonoLSB,
          "mask.bmp does not load as a one-bit image");
    Check(sprite.convertToFormat(QImage::Format_RGB32) == mole.sprite,
          "mole.bmp does not read back as drawn");
    CheckMole(sprite, mask);
    const QImage hammer = Reload(path("hammer.png"), {32, 32}, 0, 0);
    Check(hammer.hasAlphaChannel(), "hammer.png is not transparent outside the disc");
    const QImage icon = Reload(path("mainicon.bmp"), {32, 32}, 4, 16);
    Check(icon.colorTable() == VgaPalette(), "mainicon.bmp is not on the VGA palette");
    Check(icon.pixel(0, 0) == qRgb(255, 255, 255), "mainicon.bmp ground is not white");
    Reload(path("about.bmp"), {60, 64}, 4, 16);
    Reload(path("pokkel-32.png"), {32, 32}, 0, 0);
    Reload(path("pokkel-128.png"), {128, 128}, 0, 0);

    if (failures == 0)
        std::printf("artwork written to %s\n", qPrintable(out.absolutePath()));
    return failures == 0 ? 0 : 1;
}
