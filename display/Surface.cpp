// SPDX-License-Identifier: GPL-3.0-or-later
#include "Surface.h"

#include "GothicFont.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define POKKEL_AVX2_DISPATCH 1
#else
#define POKKEL_AVX2_DISPATCH 0
#endif

namespace {

// Every result keeps the top byte at 0xff: the colour operations work on the low 24 bits, and
// an RGB32 picture wants its unused byte set.
constexpr uint32_t Opaque = 0xff000000u;

uint32_t RopCode(uint32_t Rop) {
    return (Rop >> 16) & 0xffu;
}

// The operations as functors, so the stretch's loops are compiled once for each. Those of the
// mole also come four and eight pixels at a time.
#if POKKEL_AVX2_DISPATCH
#define POKKEL_AVX2 __attribute__((target("avx2")))
#else
#define POKKEL_AVX2
#endif
struct CopyOp {
    static constexpr bool Wide = true;
    uint32_t operator()(uint32_t S, uint32_t) const { return S | Opaque; }
#if POKKEL_AVX2_DISPATCH
    POKKEL_AVX2 __m256i operator()(__m256i S, __m256i, __m256i Top) const {
        return _mm256_or_si256(S, Top);
    }
#endif
};
struct EraseOp {
    static constexpr bool Wide = true;
    uint32_t operator()(uint32_t S, uint32_t D) const { return (S & ~D) | Opaque; }
#if defined(__SSE2__)
    __m128i operator()(__m128i S, __m128i D, __m128i Top) const {
        return _mm_or_si128(_mm_andnot_si128(D, S), Top);
    }
#endif
#if POKKEL_AVX2_DISPATCH
    POKKEL_AVX2 __m256i operator()(__m256i S, __m256i D, __m256i Top) const {
        return _mm256_or_si256(_mm256_andnot_si256(D, S), Top);
    }
#endif
};
struct InvertOp {
    static constexpr bool Wide = true;
    uint32_t operator()(uint32_t S, uint32_t D) const { return (S ^ D) | Opaque; }
#if defined(__SSE2__)
    __m128i operator()(__m128i S, __m128i D, __m128i Top) const {
        return _mm_or_si128(_mm_xor_si128(S, D), Top);
    }
#endif
#if POKKEL_AVX2_DISPATCH
    POKKEL_AVX2 __m256i operator()(__m256i S, __m256i D, __m256i Top) const {
        return _mm256_or_si256(_mm256_xor_si256(S, D), Top);
    }
#endif
};
struct AnyOp {
    static constexpr bool Wide = false;
    uint32_t Rop, Pattern;
    uint32_t operator()(uint32_t S, uint32_t D) const { return ApplyRop(Rop, Pattern, S, D); }
};

// The two operations of the mole, row by row: D = S & ~D (the mask's pass) and D = S ^ D (the
// sprite's). SSE2 is always there on x86-64; AVX2, where the processor has it, takes 8 pixels
// at a time. Rows and surfaces may start anywhere, so every access is unaligned.
template <class Op>
void RowPlain(uint32_t* __restrict D, const uint32_t* __restrict S, long long Count) {
    long long i = 0;
#if defined(__SSE2__)
    const __m128i Top = _mm_set1_epi32(static_cast<int>(Opaque));
    for (; i + 4 <= Count; i += 4) {
        const __m128i Dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + i));
        const __m128i Sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i), Op{}(Sv, Dv, Top));
    }
#endif
    for (; i < Count; ++i)
        D[i] = Op{}(S[i], D[i]);
}

#if POKKEL_AVX2_DISPATCH
template <class Op>
POKKEL_AVX2 void RowAvx2(uint32_t* __restrict D, const uint32_t* __restrict S, long long Count) {
    long long i = 0;
    const __m256i Top = _mm256_set1_epi32(static_cast<int>(Opaque));
    for (; i + 8 <= Count; i += 8) {
        const __m256i Dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(D + i));
        const __m256i Sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + i), Op{}(Sv, Dv, Top));
    }
    RowPlain<Op>(D + i, S + i, Count - i);
}
#endif

// The mole's whole stamp in one pass over a row: the mask's erase and then the sprite's invert,
// D = S ^ (M & ~D).
void StampPlain(uint32_t* __restrict D, const uint32_t* __restrict M, const uint32_t* __restrict S,
                long long Count) {
    long long i = 0;
#if defined(__SSE2__)
    const __m128i Top = _mm_set1_epi32(static_cast<int>(Opaque));
    for (; i + 4 <= Count; i += 4) {
        const __m128i Dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + i));
        const __m128i Mv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(M + i));
        const __m128i Sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(D + i),
                         _mm_or_si128(_mm_xor_si128(Sv, _mm_andnot_si128(Dv, Mv)), Top));
    }
#endif
    for (; i < Count; ++i)
        D[i] = (S[i] ^ (M[i] & ~D[i])) | Opaque;
}

#if POKKEL_AVX2_DISPATCH
POKKEL_AVX2 void StampAvx2(uint32_t* __restrict D, const uint32_t* __restrict M,
                           const uint32_t* __restrict S, long long Count) {
    long long i = 0;
    const __m256i Top = _mm256_set1_epi32(static_cast<int>(Opaque));
    for (; i + 8 <= Count; i += 8) {
        const __m256i Dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(D + i));
        const __m256i Mv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(M + i));
        const __m256i Sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + i));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(D + i),
            _mm256_or_si256(_mm256_xor_si256(Sv, _mm256_andnot_si256(Dv, Mv)), Top));
    }
    StampPlain(D + i, M + i, S + i, Count - i);
}
#endif

using RowKernel = void (*)(uint32_t* __restrict, const uint32_t* __restrict, long long);
using StampKernel = void (*)(uint32_t* __restrict, const uint32_t* __restrict,
                             const uint32_t* __restrict, long long);

void CopyRow(uint32_t* __restrict D, const uint32_t* __restrict S, long long Count) {
    std::memcpy(D, S, size_t(Count) * 4);
}

// The kernels in use: chosen once from the processor, switchable for tests that compare the two.
struct KernelSet {
    bool Wide;
    RowKernel Erase, Invert;
    StampKernel Stamp;
};

KernelSet MakeKernels(bool Wide) {
#if POKKEL_AVX2_DISPATCH
    if (Wide) {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2"))
            return {true, RowAvx2<EraseOp>, RowAvx2<InvertOp>, StampAvx2};
    }
#endif
    (void)Wide;
    return {false, RowPlain<EraseOp>, RowPlain<InvertOp>, StampPlain};
}

KernelSet& Kernels() {
    static KernelSet Active = MakeKernels(true);
    return Active;
}

void GenericRow(uint32_t Rop, uint32_t Pattern, uint32_t* D, const uint32_t* S, long long Count) {
    for (long long i = 0; i < Count; ++i)
        D[i] = ApplyRop(Rop, Pattern, S[i], D[i]);
}

// One axis of a stretch: destination index I takes source indices [First, Last) with
// First = floor(I * Src / Dst) and Last = max(First + 1, floor((I + 1) * Src / Dst)). A shrink
// gives every source index to exactly one destination index (none is lost to the AND); an
// enlargement gives each destination index one source index, repeating some. Stepped without
// dividing.
class AxisStepper {
public:
    AxisStepper(long long Dst, long long Src, long long I) : Dst(Dst) {
        StepQ = Src / Dst;
        StepR = Src % Dst;
        const __int128 Product = __int128(I) * Src;
        Q = static_cast<long long>(Product / Dst);
        R = static_cast<long long>(Product % Dst);
    }
    long long First() const { return Q; }
    // Moves to the next index and returns the end of the current one's range.
    long long Advance() {
        const long long Start = Q;
        Q += StepQ;
        R += StepR;
        if (R >= Dst) {
            R -= Dst;
            ++Q;
        }
        return std::max(Start + 1, Q);
    }

private:
    long long Dst, StepQ, StepR, Q, R;
};

// Inside test of the ellipse inscribed in a W x H box, for the pixel at offsets (U, V) from its
// top-left corner, measured at the pixel's centre and scaled by 2 to stay in integers.
struct EllipseShape {
    long long W, H;
    bool Inside(long long U, long long V) const {
        const __int128 X = 2 * U + 1 - W;
        const __int128 Y = 2 * V + 1 - H;
        const __int128 W2 = __int128(W) * W, H2 = __int128(H) * H;
        return X * X * H2 + Y * Y * W2 <= W2 * H2;
    }
    // Columns [First, Last) of row V that are inside; empty outside the box.
    void Span(long long V, long long& First, long long& Last) const {
        First = Last = 0;
        if (V < 0 || V >= H)
            return;
        // The row is symmetric about the centre, and inside is monotone towards it.
        long long Lo = 0, Hi = W / 2; // the centre column (W / 2) is inside if anything is
        if (!Inside(Hi, V))
            return;
        while (Lo < Hi) {
            const long long Mid = (Lo + Hi) / 2;
            if (Inside(Mid, V))
                Hi = Mid;
            else
                Lo = Mid + 1;
        }
        First = Lo;
        Last = W - Lo;
    }
};

} // namespace

bool UseWideKernels(bool On) {
    Kernels() = MakeKernels(On);
    return Kernels().Wide;
}

uint32_t ApplyRop(uint32_t Rop, uint32_t Pattern, uint32_t S, uint32_t D) {
    switch (RopCode(Rop)) {
    case 0xCC:
        return S | Opaque;
    case 0x44:
        return (S & ~D) | Opaque;
    case 0x66:
        return (S ^ D) | Opaque;
    case 0x88:
        return (S & D) | Opaque;
    case 0xEE:
        return (S | D) | Opaque;
    case 0x33:
        return ~S | Opaque;
    case 0xF0:
        return Pattern | Opaque;
    case 0x00:
        return Opaque;
    case 0xFF:
        return 0xffffffffu;
    default:
        break;
    }
    // Any other operation from its truth table: bit (P << 2 | S << 1 | D) of the code.
    const uint32_t Code = RopCode(Rop);
    uint32_t Result = 0;
    for (int m = 0; m < 8; ++m) {
        if (!(Code & (1u << m)))
            continue;
        Result |= ((m & 4) ? Pattern : ~Pattern) & ((m & 2) ? S : ~S) & ((m & 1) ? D : ~D);
    }
    return Result | Opaque;
}

Surface::Surface(int Width, int Height, int RowLength)
    : W(std::max(Width, 0)), H(std::max(Height, 0)), L(std::max(RowLength, W)),
      Pixels(size_t(L) * size_t(H), Opaque | clWhite) {}

Surface::Surface(Surface&& Other) noexcept
    : CopyMode(Other.CopyMode), BrushColor(Other.BrushColor), BrushKind(Other.BrushKind),
      PenColor(Other.PenColor), FontSize(Other.FontSize), FontColor(Other.FontColor),
      FontBold(Other.FontBold), W(std::exchange(Other.W, 0)), H(std::exchange(Other.H, 0)),
      L(std::exchange(Other.L, 0)), Pixels(std::move(Other.Pixels)) {
    Other.Pixels.clear();
}

Surface& Surface::operator=(Surface&& Other) noexcept {
    if (this != &Other) {
        CopyMode = Other.CopyMode;
        BrushColor = Other.BrushColor;
        BrushKind = Other.BrushKind;
        PenColor = Other.PenColor;
        FontSize = Other.FontSize;
        FontColor = Other.FontColor;
        FontBold = Other.FontBold;
        W = std::exchange(Other.W, 0);
        H = std::exchange(Other.H, 0);
        L = std::exchange(Other.L, 0);
        Pixels = std::move(Other.Pixels);
        Other.Pixels.clear();
    }
    return *this;
}

QImage Surface::View() const {
    return QImage(reinterpret_cast<const uchar*>(Pixels.data()), W, H, qsizetype(L) * 4,
                  QImage::Format_RGB32);
}

QImage Surface::View() {
    return QImage(reinterpret_cast<uchar*>(Pixels.data()), W, H, qsizetype(L) * 4,
                  QImage::Format_RGB32);
}

bool Surface::Load(const QString& Path) {
    // Named, the format is read by Qt's own BMP reader; left to be guessed, Qt would first load
    // every image format plugin to ask each whether it knows the file.
    QImageReader Reader(Path, "bmp");
    Reader.setAutoDetectImageFormat(false);
    QImage Picture = Reader.read();
    if (Picture.isNull())
        return false;
    // A palette picture (the background) is looked up straight into the surface: converting it
    // first would make, and fault in, a second full-size picture at start-up.
    const bool Indexed = Picture.format() == QImage::Format_Indexed8;
    // Indices beyond the palette are black, as Qt's own conversion has them.
    uint32_t Palette[256];
    if (Indexed) {
        std::fill(std::begin(Palette), std::end(Palette), Opaque);
        const QList<QRgb> Colours = Picture.colorTable();
        for (qsizetype i = 0; i < std::min<qsizetype>(Colours.size(), 256); ++i)
            Palette[i] = Colours[i] | Opaque;
    } else {
        Picture = Picture.convertToFormat(QImage::Format_RGB32);
    }

    W = Picture.width();
    H = Picture.height();
    L = W;
    Pixels.assign(size_t(L) * size_t(H), 0);
    for (int y = 0; y < H; ++y) {
        uint32_t* Out = Pixels.data() + size_t(y) * size_t(L);
        if (Indexed) {
            const uchar* Row = Picture.constScanLine(y);
            for (int x = 0; x < W; ++x)
                Out[x] = Palette[Row[x]];
        } else {
            const auto* Row = reinterpret_cast<const uint32_t*>(Picture.constScanLine(y));
            for (int x = 0; x < W; ++x)
                Out[x] = Row[x] | Opaque;
        }
    }
    return true;
}

namespace {

#if POKKEL_AVX2_DISPATCH
// One destination row of a stretch that takes one source column per destination column (an
// enlargement across): eight destination pixels at a time, from eight neighbouring source
// columns, ANDed down the rows and then permuted into place. Returns how many pixels it did; it
// stops where eight destination pixels take more than eight source columns.
template <class Op>
POKKEL_AVX2 int StretchRowWide(uint32_t* D, const uint32_t* S, long long Stride, long long Rows,
                               const int32_t* Cols, int Count, long long SourceW, Op Apply) {
    const __m256i Top = _mm256_set1_epi32(static_cast<int>(Opaque));
    int k = 0;
    for (; k + 8 <= Count; k += 8) {
        // The eight source columns read start at the first one's, or end at the row's end.
        const long long C = std::min<long long>(Cols[k], SourceW - 8);
        if (C < 0 || Cols[k + 7] - C >= 8)
            break;
        const __m256i Index =
            _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Cols + k)),
                             _mm256_set1_epi32(int32_t(C)));
        __m256i Block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + C));
        for (long long r = 1; r < Rows; ++r)
            Block = _mm256_and_si256(
                Block, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + r * Stride + C)));
        Block = _mm256_permutevar8x32_epi32(Block, Index);
        const __m256i Dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(D + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + k), Apply(Block, Dv, Top));
    }
    return k;
}
#endif

// Destination columns are mapped a chunk at a time, into tables on the stack.
constexpr int StretchChunk = 256;

struct StretchJob {
    uint32_t* Dest; // destination pixel (0, 0)
    long long DestStride;
    const uint32_t* Source; // source pixel (0, 0)
    long long SourceStride, SourceW, SourceH;
    long long DestLeft, DestTop, DW, DH, SourceLeft, SourceTop, SW, SH;
    long long FirstCol, LastCol, FirstRow, LastRow; // visible part of the destination rectangle
};

template <class Op>
void Stretch(const StretchJob& J, Op Apply) {
    int32_t ColFirst[StretchChunk], ColLast[StretchChunk];
    for (long long Chunk = J.FirstCol; Chunk < J.LastCol; Chunk += StretchChunk) {
        const int Count = int(std::min<long long>(StretchChunk, J.LastCol - Chunk));
        // Source columns of each destination column, clipped; an empty range skips the column.
        bool OneEach = true;
        AxisStepper Cols(J.DW, J.SW, Chunk);
        for (int k = 0; k < Count; ++k) {
            const long long C0 = Cols.First() + J.SourceLeft;
            const long long C1 = Cols.Advance() + J.SourceLeft;
            ColFirst[k] = int32_t(std::clamp(C0, 0LL, J.SourceW));
            ColLast[k] = int32_t(std::clamp(C1, 0LL, J.SourceW));
            OneEach = OneEach && ColLast[k] - ColFirst[k] == 1;
        }
        AxisStepper Rows(J.DH, J.SH, J.FirstRow);
        for (long long j = J.FirstRow; j < J.LastRow; ++j) {
            const long long R0 = std::max(Rows.First() + J.SourceTop, 0LL);
            const long long R1 = std::min(Rows.Advance() + J.SourceTop, J.SourceH);
            if (R0 >= R1)
                continue;
            uint32_t* D = J.Dest + ((J.DestTop + j) * J.DestStride + J.DestLeft + Chunk);
            const uint32_t* S = J.Source + R0 * J.SourceStride;
            const long long RowCount = R1 - R0;
            if (OneEach) {
                // The common stretch: one source column for each destination column.
                int k = 0;
#if POKKEL_AVX2_DISPATCH
                if constexpr (Op::Wide) {
                    if (Kernels().Wide)
                        k = StretchRowWide(D, S, J.SourceStride, RowCount, ColFirst, Count,
                                           J.SourceW, Apply);
                }
#endif
                for (; k < Count; ++k) {
                    const uint32_t* P = S + ColFirst[k];
                    uint32_t Block = *P;
                    for (long long r = 1; r < RowCount; ++r)
                        Block &= P[r * J.SourceStride];
                    D[k] = Apply(Block, D[k]);
                }
                continue;
            }
            for (int k = 0; k < Count; ++k) {
                if (ColFirst[k] >= ColLast[k])
                    continue;
                uint32_t Block = 0xffffffffu;
                for (long long r = 0; r < RowCount; ++r) {
                    const uint32_t* Row = S + r * J.SourceStride;
                    for (int c = ColFirst[k]; c < ColLast[k]; ++c)
                        Block &= Row[c];
                }
                D[k] = Apply(Block, D[k]);
            }
        }
    }
}

} // namespace

void Surface::CopyRect(Rect Dest, const Surface& Source, Rect SourceRect) {
    CopyRect(Dest, Source, SourceRect, {0, 0, W, H});
}

void Surface::CopyRect(Rect Dest, const Surface& Source, Rect SourceRect, Rect Within) {
    const long long DW = (long long)Dest.Right - Dest.Left, DH = (long long)Dest.Bottom - Dest.Top;
    const long long SW = (long long)SourceRect.Right - SourceRect.Left;
    const long long SH = (long long)SourceRect.Bottom - SourceRect.Top;
    if (DW <= 0 || DH <= 0 || SW <= 0 || SH <= 0)
        return;
    if (&Source == this) {
        // A copy within one surface reads the picture as it was before the copy.
        const Surface Before = *this;
        CopyRect(Dest, Before, SourceRect, Within);
        return;
    }
    // What may be written: Within, inside the bitmap.
    const long long ClipLeft = std::max(0, Within.Left), ClipTop = std::max(0, Within.Top);
    const long long ClipRight = std::min(W, Within.Right), ClipBottom = std::min(H, Within.Bottom);
    const uint32_t Code = RopCode(CopyMode);
    const uint32_t Pattern = BrushKind == BrushStyle::Solid ? BrushColor : clWhite;

    if (DW == SW && DH == SH) {
        // One to one: clip both rectangles against both bitmaps, then whole rows.
        const long long First = std::max({0LL, ClipLeft - Dest.Left, -(long long)SourceRect.Left});
        const long long Last =
            std::min({DW, ClipRight - Dest.Left, Source.W - (long long)SourceRect.Left});
        const long long Top = std::max({0LL, ClipTop - Dest.Top, -(long long)SourceRect.Top});
        const long long Bottom =
            std::min({DH, ClipBottom - Dest.Top, Source.H - (long long)SourceRect.Top});
        if (First >= Last || Top >= Bottom)
            return;
        long long Count = Last - First, Rows = Bottom - Top;
        uint32_t* D = Pixels.data() + (Dest.Top + Top) * L + (Dest.Left + First);
        const uint32_t* S =
            Source.Pixels.data() + (SourceRect.Top + Top) * Source.L + (SourceRect.Left + First);
        // Whole rows between surfaces of one row length are one run: a single large copy is
        // markedly faster than a copy per row (the whole-field restore and present are such
        // copies). What lands between the rows is the destination's unused row ends.
        if (Count == W && L == Source.L) {
            Count += (Rows - 1) * L;
            Rows = 1;
        }
        // The row operation is chosen once: a frame's copies are mostly short rows.
        RowKernel Row = nullptr;
        switch (Code) {
        case 0xCC:
            Row = CopyRow;
            break;
        case 0x44:
            Row = Kernels().Erase;
            break;
        case 0x66:
            Row = Kernels().Invert;
            break;
        }
        for (long long r = 0; r < Rows; ++r, D += L, S += Source.L) {
            if (Row)
                Row(D, S, Count);
            else
                GenericRow(CopyMode, Pattern, D, S, Count);
        }
        return;
    }

    // Stretch. Each destination pixel is the AND of the source block that maps onto it; source
    // pixels outside the source bitmap take no part, and a block with none leaves the pixel alone.
    StretchJob Job;
    Job.Dest = Pixels.data();
    Job.DestStride = L;
    Job.Source = Source.Pixels.data();
    Job.SourceStride = Source.L;
    Job.SourceW = Source.W;
    Job.SourceH = Source.H;
    Job.DestLeft = Dest.Left;
    Job.DestTop = Dest.Top;
    Job.DW = DW;
    Job.DH = DH;
    Job.SourceLeft = SourceRect.Left;
    Job.SourceTop = SourceRect.Top;
    Job.SW = SW;
    Job.SH = SH;
    Job.FirstCol = std::max(0LL, ClipLeft - Dest.Left);
    Job.LastCol = std::min(DW, ClipRight - Dest.Left);
    Job.FirstRow = std::max(0LL, ClipTop - Dest.Top);
    Job.LastRow = std::min(DH, ClipBottom - Dest.Top);
    if (Job.FirstCol >= Job.LastCol || Job.FirstRow >= Job.LastRow)
        return;
    switch (Code) {
    case 0xCC:
        Stretch(Job, CopyOp{});
        break;
    case 0x44:
        Stretch(Job, EraseOp{});
        break;
    case 0x66:
        Stretch(Job, InvertOp{});
        break;
    default:
        Stretch(Job, AnyOp{CopyMode, Pattern});
        break;
    }
}

void Surface::StampThroughMask(Rect Dest, const Surface& Mask, const Surface& Sprite,
                               Rect SourceRect) {
    const long long DW = (long long)Dest.Right - Dest.Left, DH = (long long)Dest.Bottom - Dest.Top;
    const bool OneToOne = DW == (long long)SourceRect.Right - SourceRect.Left &&
                          DH == (long long)SourceRect.Bottom - SourceRect.Top;
    if (!OneToOne || Mask.W != Sprite.W || Mask.H != Sprite.H || Mask.L != Sprite.L ||
        &Mask == this || &Sprite == this) {
        CopyMode = SRCERASE;
        CopyRect(Dest, Mask, SourceRect);
        CopyMode = SRCINVERT;
        CopyRect(Dest, Sprite, SourceRect);
        return;
    }
    CopyMode = SRCINVERT;
    // Clipped as each of the two copies would be: mask and sprite are the same size.
    const long long First = std::max({0LL, -(long long)Dest.Left, -(long long)SourceRect.Left});
    const long long Last =
        std::min({DW, W - (long long)Dest.Left, Mask.W - (long long)SourceRect.Left});
    const long long Top = std::max({0LL, -(long long)Dest.Top, -(long long)SourceRect.Top});
    const long long Bottom =
        std::min({DH, H - (long long)Dest.Top, Mask.H - (long long)SourceRect.Top});
    if (DW <= 0 || DH <= 0 || First >= Last || Top >= Bottom)
        return;
    uint32_t* D = Pixels.data() + (Dest.Top + Top) * L + (Dest.Left + First);
    const long long From = (SourceRect.Top + Top) * Mask.L + (SourceRect.Left + First);
    const uint32_t* M = Mask.Pixels.data() + From;
    const uint32_t* S = Sprite.Pixels.data() + From;
    const StampKernel Stamp = Kernels().Stamp;
    for (long long r = Top; r < Bottom; ++r, D += L, M += Mask.L, S += Mask.L)
        Stamp(D, M, S, Last - First);
}

void Surface::Ellipse(int X1, int Y1, int X2, int Y2) {
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    const EllipseShape Shape{(long long)X2 - X1, (long long)Y2 - Y1};
    if (Shape.W == 0 || Shape.H == 0)
        return;
    const uint32_t Pen = PenColor | Opaque;
    const uint32_t Brush = BrushColor | Opaque;
    const bool Fill = BrushKind == BrushStyle::Solid;
    const long long FirstRow = std::max<long long>(Y1, 0), LastRow = std::min<long long>(Y2, H);
    for (long long y = FirstRow; y < LastRow; ++y) {
        const long long V = y - Y1;
        long long First, Last, AboveFirst, AboveLast, BelowFirst, BelowLast;
        Shape.Span(V, First, Last);
        if (First >= Last)
            continue;
        Shape.Span(V - 1, AboveFirst, AboveLast);
        Shape.Span(V + 1, BelowFirst, BelowLast);
        // The outline is every inside pixel with a neighbour (left, right, up, down) outside.
        uint32_t* Row = Pixels.data() + size_t(y) * size_t(L);
        const long long From = std::max<long long>(First, -(long long)X1);
        const long long To = std::min<long long>(Last, W - (long long)X1);
        for (long long U = From; U < To; ++U) {
            const bool Edge = U == First || U == Last - 1 || U < AboveFirst || U >= AboveLast ||
                              U < BelowFirst || U >= BelowLast;
            if (Edge)
                Row[X1 + U] = Pen;
            else if (Fill)
                Row[X1 + U] = Brush;
        }
    }
}

QFont Surface::CurrentFont() const {
    return GothicFont(std::clamp(PointsToPixels(std::clamp(FontSize, -1000, 1000)), 1, 1000),
                      FontBold);
}

Rect Surface::TextExtent(std::string_view Utf8Text) const {
    if (!qGuiApp)
        return Rect{0, 0, 0, 0};
    const QFontMetrics Metrics(CurrentFont());
    const QString Text = QString::fromUtf8(Utf8Text.data(), qsizetype(Utf8Text.size()));
    // Character cells: the advance of the string by the ascent plus the descent.
    return Rect{0, 0, Metrics.horizontalAdvance(Text), Metrics.ascent() + Metrics.descent()};
}

void Surface::TextOut(int X, int Y, std::string_view Utf8Text) {
    if (Pixels.empty() || !qGuiApp)
        return;
    const QFont Font = CurrentFont();
    const QFontMetrics Metrics(Font);
    const QString Text = QString::fromUtf8(Utf8Text.data(), qsizetype(Utf8Text.size()));
    const Rect Box = TextExtent(Utf8Text);
    QImage Target = View();
    QPainter Painter(&Target);
    Painter.setRenderHint(QPainter::TextAntialiasing, false);
    if (BrushKind == BrushStyle::Solid)
        Painter.fillRect(QRect(X, Y, Box.Right, Box.Bottom), QColor::fromRgb(BrushColor | Opaque));
    Painter.setFont(Font);
    Painter.setPen(QColor::fromRgb(FontColor | Opaque));
    Painter.drawText(QPoint(X, Y + Metrics.ascent()), Text);
}
