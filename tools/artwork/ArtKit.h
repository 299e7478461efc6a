// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the artwork generator: a fixed-seed random source, smooth noise, pixel-art
// helpers, and writers for the exact bitmap and wave layouts the game ships.
#pragma once

#include <QString>
#include <QtGui/QImage>
#include <cstdint>
#include <vector>

// splitmix64: the same numbers on every compiler and library, unlike std distributions,
// so the committed files can be regenerated bit for bit.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    double Uniform(); // [0, 1)
    double Between(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Below(int n) { return static_cast<int>(Uniform() * n); }

private:
    std::uint64_t state_;
};

// Value noise on a square lattice, smoothly interpolated; Sample() lies in [0, 1].
class ValueNoise {
public:
    ValueNoise(Rng& rng, int width, int height, double cell);
    double Sample(double x, double y) const;

private:
    int columns_;
    int rows_;
    double cell_;
    std::vector<double> lattice_;
};

// Paints every opaque pixel that touches a transparent one (or the image edge) with `ink`:
// the one-pixel dark rim that keeps a small sprite readable on any ground.
void OutlineOpaque(QImage& layer, QRgb ink);

// Maps an ARGB picture onto `palette` (nearest colour); transparent pixels take `backgroundIndex`.
QImage ToIndexed(const QImage& argb, const QVector<QRgb>& palette, int backgroundIndex);

// Uncompressed Windows bitmap, bottom-up. For 1, 4 and 8 bits `image` is Indexed8 and its colour
// table becomes the palette (padded with black to 2^bits entries); 24 bits takes any image.
bool WriteBmp(const QString& path, const QImage& image, int bitsPerPixel);

// 16-bit mono PCM wave.
bool WriteWav(const QString& path, const std::vector<std::int16_t>& samples, int sampleRate);

// The pictures and the sound.
QImage DrawBackground(); // Indexed8, 256 colours, 640 x 480
struct MoleSprite {
    QImage sprite; // RGB32, 60 x 61
    QImage mask;   // Indexed8 with the table {black, white}, 60 x 61
};
MoleSprite DrawMole();
QImage DrawHammer();              // Indexed8 {transparent, black, white}, 32 x 32
QImage DrawMainIcon();            // Indexed8 on the 16 VGA colours, 32 x 32
QImage DrawAboutPicture();        // Indexed8, 16 colours, 60 x 64
QImage DrawDesktopIcon(int size); // ARGB32, transparent ground
QVector<QRgb> VgaPalette();
std::vector<std::int16_t> SynthesiseHit(int sampleRate);
