// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the playfield a frame changes: a few rectangles, fixed in number, or the whole
// field when more come (or when nothing is known of what a buffer holds).
#pragma once

#include "FieldLayout.h"
#include "Surface.h"

#include <algorithm>

class FieldDamage {
public:
    // A rectangle of the field, clipped to it; an empty one adds nothing. One that shares enough
    // with a rectangle already here (a mole's place in this frame and the last) is merged with
    // it, whenever the box around both is no larger than the two apart.
    void Add(Rect Area) {
        Area = {std::max(Area.Left, 0), std::max(Area.Top, 0), std::min(Area.Right, FieldWidth),
                std::min(Area.Bottom, FieldHeight)};
        if (All || Area.Left >= Area.Right || Area.Top >= Area.Bottom)
            return;
        for (int i = 0; i < Size;) {
            const Rect Both = Around(Areas[i], Area);
            if (Pixels(Both) > Pixels(Areas[i]) + Pixels(Area)) {
                ++i;
                continue;
            }
            // The merged box may now merge with one looked at before.
            Area = Both;
            Areas[i] = Areas[--Size];
            i = 0;
        }
        if (Size == Capacity)
            All = true;
        else
            Areas[Size++] = Area;
    }
    void Add(const FieldDamage& Other) {
        if (Other.All)
            All = true;
        for (int i = 0; i < Other.Size; ++i)
            Add(Other.Areas[i]);
    }
    void AddWholeField() { All = true; }
    void Clear() {
        All = false;
        Size = 0;
    }

    bool WholeField() const { return All; }
    // The rectangles, when not the whole field.
    const Rect* begin() const { return Areas; }
    const Rect* end() const { return Areas + Size; }
    // The smallest rectangle holding all of it: the field when whole, empty (0, 0, 0, 0) when
    // nothing changed.
    Rect Bounds() const {
        if (All)
            return {0, 0, FieldWidth, FieldHeight};
        if (Size == 0)
            return {0, 0, 0, 0};
        Rect B = Areas[0];
        for (int i = 1; i < Size; ++i)
            B = Around(B, Areas[i]);
        return B;
    }

private:
    static Rect Around(Rect A, Rect B) {
        return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                std::max(A.Bottom, B.Bottom)};
    }
    static long Pixels(Rect A) { return long(A.Right - A.Left) * (A.Bottom - A.Top); }

    // A frame draws six moles at most (they come three frames apart at the closest and are drawn
    // for seventeen at most): its changes are its own moles and the last frame's, twelve.
    static constexpr int Capacity = 16;
    Rect Areas[Capacity] = {};
    int Size = 0;
    bool All = true;
};
