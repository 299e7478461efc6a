// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the field on a scaled window is the field's own picture enlarged pixel for pixel:
// every device pixel shows the colour of the field pixel it maps to by nearest neighbour
// (sampled at the device pixel's centre or at its corner, the two ways a painter rounds a
// fractional scale), so neither an unpainted band, nor a smoothed colour, nor a shift goes
// through.
#pragma once

#include <QImage>
#include <QRect>

struct ScaledFieldReport {
    long Compared = 0;
    long Mismatched = 0;
    long Black = 0;        // of the mismatched pixels, those left black (unpainted)
    long Foreign = 0;      // of the mismatched pixels, colours found nowhere in the field
    long ExactNearest = 0; // pixels equal to the field scaled by nearest neighbour, sampled
                           // at pixel centres
    long Shifted = 0;      // pixels that match only when taken from a neighbouring column
    QRect MismatchBounds;
};

// Picture: the screen; Origin: the field's device origin there; Reference: the field's
// 620 x 400 pixels at scale 1. ShiftedColumns: how many device columns a compositor may have
// moved a column by, where it fits a window whose width is no whole number of device pixels
// (the columns are then its, still no smoothed colour goes through); 0 elsewhere.
ScaledFieldReport CompareScaledField(const QImage& Picture, QPoint Origin, double Scale,
                                     const QImage& Reference, int ShiftedColumns);
