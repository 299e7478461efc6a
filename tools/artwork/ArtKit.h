// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the artwork generator: a fixed-seed random source, smooth noise, pixel-art
// helpers, and writers for the exact bitmap and wave layouts the game ships.
#pragma once

#include <QString>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <cstdint>
#include <utility>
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

// Gradient fills and the unpremultiplying, in arithmetic of our own: Qt's paths for them are
// SIMD code written for each architecture (SSE on amd64, NEON on arm64) whose rounding differs
// by one here and there, so a picture drawn with them is not the same on both.
struct Gradient {
    enum class Kind { Radial, Linear };
    Kind kind;
    QPointF from; // the centre of a radial gradient, the start of a linear one
    QPointF to;   // the end of a linear gradient
    double radius;
    std::vector<std::pair<double, QRgb>> stops; // opaque colours at 0 .. 1, in order

    static Gradient Radial(QPointF centre, double radius,
                           std::vector<std::pair<double, QRgb>> stops);
    static Gradient Linear(QPointF from, QPointF to, std::vector<std::pair<double, QRgb>> stops);
    QRgb At(QPointF point) const; // padded beyond the ends, as Qt's are
};

// Fills `shape` with `fill` over `canvas` (ARGB32 premultiplied, no painter active on it). Only
// the edge's coverage comes from Qt's antialiasing rasterizer, which counts in integers.
void FillShaded(QImage& canvas, const QPainterPath& shape, const Gradient& fill);

// ARGB32 premultiplied to ARGB32, each channel rounded to the nearest.
QImage Unpremultiplied(const QImage& premultiplied);
