// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame changes, as FieldDamage keeps it: rectangles clipped to the field, empty ones
// dropped, those that share enough merged, and the whole field once more come than it holds.
#include "FieldDamage.h"

#include "Fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

const Rect Field{0, 0, FieldWidth, FieldHeight};
const Rect Nothing{0, 0, 0, 0};

// Count rectangles of 10 x 10 along the top row, 10 pixels apart: the box around any two is
// larger than the two, so none merges.
std::vector<Rect> Apart(int Count) {
    std::vector<Rect> Areas;
    for (int i = 0; i < Count; ++i)
        Areas.push_back({20 * i, 0, 20 * i + 10, 10});
    return Areas;
}

std::vector<Rect> Plus(std::vector<Rect> Areas, Rect More) {
    Areas.push_back(More);
    return Areas;
}

std::vector<Rect> Sorted(std::vector<Rect> Areas) {
    std::sort(Areas.begin(), Areas.end(), [](const Rect& A, const Rect& B) {
        return std::tie(A.Left, A.Top, A.Right, A.Bottom) <
               std::tie(B.Left, B.Top, B.Right, B.Bottom);
    });
    return Areas;
}

struct DamageCase {
    const char* Name;
    std::vector<Rect> Added; // in this order, after Clear
    bool Whole;
    std::vector<Rect> Kept; // when not whole, in any order
    Rect Bounds;
};

void PrintTo(const DamageCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class FieldDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(FieldDamageTest, KeepsTheChangedPlaces) {
    const DamageCase& Case = GetParam();
    FieldDamage Damage;
    Damage.Clear();
    for (const Rect& Area : Case.Added)
        Damage.Add(Area);

    EXPECT_EQ(Damage.WholeField(), Case.Whole);
    EXPECT_EQ(Damage.Bounds(), Case.Bounds);
    if (!Case.Whole) {
        EXPECT_EQ(Sorted({Damage.begin(), Damage.end()}), Sorted(Case.Kept));
    }

    // Another damage takes all of it over, whole or in parts.
    FieldDamage Copy;
    Copy.Clear();
    Copy.Add(Damage);
    EXPECT_EQ(Copy.WholeField(), Case.Whole);
    EXPECT_EQ(Copy.Bounds(), Case.Bounds);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, FieldDamageTest,
    testing::Values(
        DamageCase{"NothingAdded", {}, false, {}, Nothing},
        DamageCase{"OneRectangle", {{10, 20, 70, 80}}, false, {{10, 20, 70, 80}}, {10, 20, 70, 80}},
        // Empty, or inside out: nothing to copy.
        DamageCase{"EmptyRectangles",
                   {{10, 10, 10, 50}, {10, 10, 50, 10}, {50, 50, 10, 10}},
                   false,
                   {},
                   Nothing},
        // A mole at a corner of the field is stamped partly outside it.
        DamageCase{
            "ClippedAtTopLeft", {{-20, -25, 40, 35}}, false, {{0, 0, 40, 35}}, {0, 0, 40, 35}},
        DamageCase{"ClippedAtBottomRight",
                   {{590, 380, 650, 420}},
                   false,
                   {{590, 380, 620, 400}},
                   {590, 380, 620, 400}},
        DamageCase{"LargerThanTheField", {{-5, -5, 700, 500}}, false, {Field}, Field},
        DamageCase{"WhollyOutside",
                   {{620, 0, 700, 50}, {-60, 10, 0, 40}, {0, 400, 10, 420}},
                   false,
                   {},
                   Nothing},
        // A mole rising in its hole: this frame's place holds the last frame's.
        DamageCase{"RisingMoleInOne",
                   {{290, 145, 350, 155}, {290, 135, 350, 155}},
                   false,
                   {{290, 135, 350, 155}},
                   {290, 135, 350, 155}},
        // Side by side the box is exactly the two: merged.
        DamageCase{"Neighbours",
                   {{100, 100, 160, 130}, {160, 100, 220, 130}},
                   false,
                   {{100, 100, 220, 130}},
                   {100, 100, 220, 130}},
        DamageCase{"FarApart",
                   {{0, 0, 10, 10}, {100, 100, 110, 110}},
                   false,
                   {{0, 0, 10, 10}, {100, 100, 110, 110}},
                   {0, 0, 110, 110}},
        // Overlapping at a corner, the box would copy far more than the two: kept apart.
        DamageCase{"CornersOverlap",
                   {{0, 0, 60, 60}, {50, 50, 110, 110}},
                   false,
                   {{0, 0, 60, 60}, {50, 50, 110, 110}},
                   {0, 0, 110, 110}},
        // The last one merges with the second, and then the two with the first.
        DamageCase{"MergedBoxMergesWithAnEarlierOne",
                   {{0, 0, 20, 20}, {20, 0, 40, 10}, {20, 10, 40, 20}},
                   false,
                   {{0, 0, 40, 20}},
                   {0, 0, 40, 20}},
        // Sixteen fit; the seventeenth makes the whole field, unless it adds no rectangle.
        DamageCase{"SixteenApart", Apart(16), false, Apart(16), {0, 0, 310, 10}},
        DamageCase{"SeventeenApart", Apart(17), true, {}, Field},
        DamageCase{"SixteenAndOneMerging",
                   Plus(Apart(16), {0, 0, 10, 5}),
                   false,
                   Apart(16),
                   {0, 0, 310, 10}},
        DamageCase{"SixteenAndOneEmpty",
                   Plus(Apart(16), {50, 50, 50, 60}),
                   false,
                   Apart(16),
                   {0, 0, 310, 10}},
        DamageCase{"SixteenAndOneOutside",
                   Plus(Apart(16), {0, 400, 10, 410}),
                   false,
                   Apart(16),
                   {0, 0, 310, 10}},
        DamageCase{"SeventeenAndThenMore", Plus(Apart(17), {5, 5, 6, 6}), true, {}, Field}),
    [](const testing::TestParamInfo<DamageCase>& Info) { return std::string(Info.param.Name); });

TEST(FieldDamage, IsTheWholeFieldUntilCleared) {
    // Nothing is known yet of what a new buffer holds.
    FieldDamage Damage;
    EXPECT_TRUE(Damage.WholeField());
    Damage.Clear();
    EXPECT_FALSE(Damage.WholeField());
    Damage.AddWholeField();
    Damage.Add(Rect{1, 1, 2, 2});
    EXPECT_TRUE(Damage.WholeField());
    EXPECT_EQ(Damage.Bounds(), Field);
}

} // namespace
