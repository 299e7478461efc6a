// SPDX-License-Identifier: GPL-3.0-or-later
// Random source, noise, pixel helpers and the bitmap and wave writers of the generator.
#include "ArtKit.h"

#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

std::uint64_t Rng::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

ValueNoise::ValueNoise(Rng& rng, int width, int height, double cell)
    : columns_(static_cast<int>(width / cell) + 3), rows_(static_cast<int>(height / cell) + 3),
      cell_(cell), lattice_(static_cast<std::size_t>(columns_ * rows_)) {
    for (double& v : lattice_)
        v = rng.Uniform();
}

double ValueNoise::Sample(double x, double y) const {
    const double gx = x / cell_, gy = y / cell_;
    const int ix = std::clamp(static_cast<int>(gx), 0, columns_ - 2);
    const int iy = std::clamp(static_cast<int>(gy), 0, rows_ - 2);
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double fx = smooth(std::clamp(gx - ix, 0.0, 1.0));
    const double fy = smooth(std::clamp(gy - iy, 0.0, 1.0));
    auto at = [&](int cx, int cy) {
        return lattice_[static_cast<std::size_t>(cy * columns_ + cx)];
    };
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

void OutlineOpaque(QImage& layer, QRgb ink) {
    const QImage before = layer.copy();
    auto clear = [&](int x, int y) {
        return x < 0 || y < 0 || x >= before.width() || y >= before.height() ||
               qAlpha(before.pixel(x, y)) == 0;
    };
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (!clear(x, y) &&
                (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)))
                layer.setPixel(x, y, ink);
}

QImage ToIndexed(const QImage& argb, const QVector<QRgb>& palette, int backgroundIndex) {
    QImage out(argb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            int best = backgroundIndex;
            if (qAlpha(c) != 0) {
                long bestDistance = std::numeric_limits<long>::max();
                for (int i = 0; i < palette.size(); ++i) {
                    const long dr = qRed(c) - qRed(palette[i]);
                    const long dg = qGreen(c) - qGreen(palette[i]);
                    const long db = qBlue(c) - qBlue(palette[i]);
                    const long d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
            }
            out.setPixel(x, y, static_cast<uint>(best));
        }
    }
    return out;
}

namespace {

void Put16(QByteArray& b, std::uint16_t v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void Put32(QByteArray& b, std::uint32_t v) {
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

bool Save(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace

bool WriteBmp(const QString& path, const QImage& image, int bitsPerPixel) {
    const int w = image.width(), h = image.height();
    const std::uint32_t stride = ((static_cast<std::uint32_t>(w) * bitsPerPixel + 31) / 32) * 4;
    const std::uint32_t paletteEntries = bitsPerPixel <= 8 ? 1u << bitsPerPixel : 0;
    const std::uint32_t offset = 14 + 40 + 4 * paletteEntries;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(h);
    if (bitsPerPixel <= 8 && (image.format() != QImage::Format_Indexed8 ||
                              image.colorCount() > static_cast<int>(paletteEntries)))
        return false;

    QByteArray b;
    b.append("BM", 2); // BITMAPFILEHEADER
    Put32(b, offset + imageSize);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40); // BITMAPINFOHEADER
    Put32(b, static_cast<std::uint32_t>(w));
    Put32(b, static_cast<std::uint32_t>(h)); // positive: rows stored bottom-up
    Put16(b, 1);
    Put16(b, static_cast<std::uint16_t>(bitsPerPixel));
    Put32(b, 0); // BI_RGB
    Put32(b, imageSize);
    Put32(b, 3780); // 96 dots per inch
    Put32(b, 3780);
    Put32(b, paletteEntries);
    Put32(b, 0);
    for (std::uint32_t i = 0; i < paletteEntries; ++i) {
        const QRgb c = static_cast<int>(i) < image.colorCount() ? image.color(static_cast<int>(i))
                                                                : qRgb(0, 0, 0);
        const char quad[4] = {static_cast<char>(qBlue(c)), static_cast<char>(qGreen(c)),
                              static_cast<char>(qRed(c)), 0};
        b.append(quad, 4);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(static_cast<qsizetype>(stride), '\0');
        auto* bytes = reinterpret_cast<unsigned char*>(row.data());
        for (int x = 0; x < w; ++x) {
            if (bitsPerPixel == 24) {
                const QRgb c = image.pixel(x, y);
                bytes[3 * x] = static_cast<unsigned char>(qBlue(c));
                bytes[3 * x + 1] = static_cast<unsigned char>(qGreen(c));
                bytes[3 * x + 2] = static_cast<unsigned char>(qRed(c));
                continue;
            }
            const unsigned index = static_cast<unsigned>(image.pixelIndex(x, y));
            const int perByte = 8 / bitsPerPixel;
            const int shift = 8 - bitsPerPixel * (x % perByte + 1); // leftmost pixel in high bits
            bytes[x / perByte] |= static_cast<unsigned char>(index << shift);
        }
        b.append(row);
    }
    return Save(path, b);
}

bool WriteWav(const QString& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    QByteArray b;
    b.append("RIFF", 4);
    Put32(b, 36 + dataBytes);
    b.append("WAVEfmt ", 8);
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, 1); // mono
    Put32(b, static_cast<std::uint32_t>(sampleRate));
    Put32(b, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(b, 2);
    Put16(b, 16);
    b.append("data", 4);
    Put32(b, dataBytes);
    for (std::int16_t s : samples)
        Put16(b, static_cast<std::uint16_t>(s));
    return Save(path, b);
}

QVector<QRgb> VgaPalette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}
