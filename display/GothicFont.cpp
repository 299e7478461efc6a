// SPDX-License-Identifier: GPL-3.0-or-later
#include "GothicFont.h"

#include <QtCore/QStringList>

QFont GothicFont(int PixelHeight, bool Bold) {
    // Qt does not alias the Japanese name of the Windows font to the Gothic faces found here, so
    // the families are named in order of preference.
    static const QStringList Families = {
        QStringLiteral("ＭＳ Ｐゴシック"),
        QStringLiteral("MS PGothic"),
        QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAGothic"),
        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Source Han Sans JP"),
        QStringLiteral("VL PGothic"),
        QStringLiteral("TakaoPGothic"),
        QStringLiteral("Hiragino Kaku Gothic ProN"),
        QStringLiteral("Yu Gothic"),
        QStringLiteral("Meiryo"),
        QStringLiteral("sans-serif"),
    };
    QFont Font;
    Font.setFamilies(Families);
    Font.setStyleHint(QFont::SansSerif);
    Font.setPixelSize(PixelHeight > 0 ? PixelHeight : 1);
    Font.setWeight(Bold ? QFont::Bold : QFont::Normal);
    // The game's texts (Japanese, Latin letters and digits, no kerning) come out the same
    // without shaping, and the status line, set anew with every mole, draws a quarter faster.
    Font.setStyleStrategy(
        QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch | QFont::PreferNoShaping));
    Font.setKerning(false);
    return Font;
}

int PointsToPixels(int Points) {
    // MulDiv(Points, 96, 72), rounding half away from zero.
    const long long Scaled = static_cast<long long>(Points) * 96;
    return static_cast<int>(Scaled >= 0 ? (Scaled + 36) / 72 : (Scaled - 36) / 72);
}
