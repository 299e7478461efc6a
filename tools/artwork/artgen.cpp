// SPDX-License-Identifier: GPL-3.0-or-later
// pokkel_artgen: draws all of the game's pictures and its hit sound into a directory, then reads
// every picture back to make sure it has the size, depth and pixel roles the game relies on.
//   pokkel_artgen OUTDIR [--preview DIR]
// With --preview it also writes a playfield composed the way the game composes it.
#include "ArtKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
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

// The game's stamping, on 24-bit values: mask with SRCERASE, then sprite with SRCINVERT; for
// the hit mole the 60 x 60 picture is squeezed into 80 x 20, rows ANDed together.
void Stamp(QImage& field, const QImage& mask, const QImage& sprite, QRect dest, QRect source) {
    auto sample = [&](const QImage& img, int dx, int dy) {
        const int sx0 = source.x() + dx * source.width() / dest.width();
        const int sy0 = source.y() + dy * source.height() / dest.height();
        const int sy1 = source.y() + (dy + 1) * source.height() / dest.height();
        QRgb v = 0xFFFFFFFF;
        for (int sy = sy0; sy < std::max(sy1, sy0 + 1); ++sy)
            v &= img.pixel(sx0, sy);
        return v;
    };
    for (int dy = 0; dy < dest.height(); ++dy) {
        for (int dx = 0; dx < dest.width(); ++dx) {
            const QPoint at = dest.topLeft() + QPoint(dx, dy);
            if (!field.rect().contains(at))
                continue;
            QRgb d = field.pixel(at);
            d = sample(mask, dx, dy) & ~d;
            d ^= sample(sprite, dx, dy);
            field.setPixel(at, d | 0xFF000000);
        }
    }
}

void WritePreview(const QString& dir, const QImage& background, const QImage& sprite,
                  const QImage& mask) {
    static const int hx[12] = {70, 230, 390, 550, 150, 320, 320, 490, 70, 230, 390, 550};
    static const int hy[12] = {100, 50, 50, 100, 200, 140, 260, 200, 300, 350, 350, 300};
    QImage field = background.convertToFormat(QImage::Format_RGB32).copy(0, 0, 620, 400);
    {
        QPainter p(&field);
        p.setBrush(Qt::black);
        p.setPen(Qt::black);
        for (int h = 0; h < 12; ++h)
            p.drawEllipse(hx[h] - 40, hy[h] - 20, 79, 39);
    }
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    const QImage s = sprite.convertToFormat(QImage::Format_RGB32);
    // One mole per state worth seeing: rising, fully up, sinking, hit.
    const int states[12] = {2, 6, 0, 4, 13, 6, 8, 0, 10, 14, 3, 6};
    for (int h = 0; h < 12; ++h) {
        const int x = hx[h], y = hy[h], g = 10 * states[h];
        if (states[h] >= 1 && states[h] <= 6)
            Stamp(field, m, s, QRect(x - 30, y + 15 - g, 60, g), QRect(0, 0, 60, g));
        else if (states[h] >= 7 && states[h] <= 11)
            Stamp(field, m, s, QRect(x - 30, y + g - 105, 60, 120 - g), QRect(0, 0, 60, 120 - g));
        else if (states[h] >= 12 && states[h] <= 16)
            Stamp(field, m, s, QRect(x - 40, y - 5, 80, 20), QRect(0, 0, 60, 60));
    }
    field.save(dir + "/playfield.png");
}

} // namespace

int main(int argc, char** argv) {
    // Raster drawing into QImage needs no application object, hence no display either.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--preview")) {
        std::fprintf(stderr, "usage: pokkel_artgen OUTDIR [--preview DIR]\n");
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

    if (args.size() == 4)
        WritePreview(args[3], bg, sprite, mask);
    if (failures == 0)
        std::printf("artwork written to %s\n", qPrintable(out.absolutePath()));
    return failures == 0 ? 0 : 1;
}
