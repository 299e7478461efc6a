// SPDX-License-Identifier: GPL-3.0-or-later
// The status caption, byte for byte: labels, separators and the leading-zero rule.
#include "StatusLine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Nine ASCII spaces, two U+3000 (E3 80 80 in UTF-8), the label.
const std::string ScoreSeparator = "         \xE3\x80\x80\xE3\x80\x80SCORE:";
// Nine ASCII spaces, 残りモグラ (remaining moles), the colon.
const std::string MolesSeparator =
    "         \xE6\xAE\x8B\xE3\x82\x8A\xE3\x83\xA2\xE3\x82\xB0\xE3\x83\xA9:";

struct CaptionCase {
    const char* Name;
    int32_t HiScore;
    int32_t Score;
    int32_t AppearedCount;
    const char* HiScoreText;
    const char* ScoreText;
    const char* MolesText;
};

void PrintTo(const CaptionCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class StatusCaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(StatusCaptionTest, MatchesTheBar) {
    const CaptionCase& Case = GetParam();
    const std::string Expected = std::string("HI-SCORE:") + Case.HiScoreText + ScoreSeparator +
                                 Case.ScoreText + MolesSeparator + Case.MolesText;
    EXPECT_EQ(StatusCaption(Case.HiScore, Case.Score, Case.AppearedCount), Expected);
}

constexpr int32_t Max = INT32_MAX;
constexpr int32_t Min = INT32_MIN;

INSTANTIATE_TEST_SUITE_P(
    Captions, StatusCaptionTest,
    testing::Values(
        // Right after Start with a high score of 7.
        CaptionCase{"RightAfterStart", 7, 0, 0, "07", "00", "50"},
        CaptionCase{"NoZeroFromTen", 123, 10, 0, "123", "10", "50"},
        CaptionCase{"ZeroBelowTen", 0, 9, 1, "00", "09", "49"},
        CaptionCase{"AllFiftyAppeared", 5, 3, 50, "05", "03", "00"},
        CaptionCase{"NineAndTen", 9, 10, 41, "09", "10", "09"},
        CaptionCase{"TenAndEleven", 10, 11, 40, "10", "11", "10"},
        CaptionCase{"ZeroLeft", 0, 0, 50, "00", "00", "00"},
        // A high score of -5 read from the file.
        CaptionCase{"NegativeHiScore", -5, 0, 0, "0-5", "00", "50"},
        CaptionCase{"NegativeTwoDigits", -10, -1, 0, "0-10", "0-1", "50"},
        CaptionCase{"MoreThanFiftyAppeared", 0, 0, 51, "00", "00", "0-1"},
        CaptionCase{"Extremes", Max, Min, 0, "2147483647", "0-2147483648", "50"},
        CaptionCase{"RemainingPastInt32", 0, 0, Min, "00", "00", "2147483698"}),
    [](const testing::TestParamInfo<CaptionCase>& Info) { return Info.param.Name; });

} // namespace
