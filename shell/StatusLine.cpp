// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the status caption exactly as the game has always shown it, separators included.
#include "StatusLine.h"

#include <charconv>
#include <string_view>

namespace {

// Nine spaces and two ideographic spaces (U+3000) keep the fields apart on the centred panel.
constexpr std::string_view HiScoreLabel = "HI-SCORE:";
constexpr std::string_view ScoreLabel = "         \u3000\u3000SCORE:";
constexpr std::string_view MolesLabel = "         残りモグラ:";

void AppendField(std::string& Caption, std::string_view Label, int64_t Value) {
    Caption += Label;
    if (Value < 10) {
        Caption += '0';
    }
    char Digits[24];
    const auto Result = std::to_chars(std::begin(Digits), std::end(Digits), Value);
    Caption.append(Digits, Result.ptr);
}

} // namespace

std::string StatusCaption(int32_t HiScore, int32_t Score, int32_t AppearedCount) {
    std::string Caption;
    Caption.reserve(HiScoreLabel.size() + ScoreLabel.size() + MolesLabel.size() + 3 * 12);
    AppendField(Caption, HiScoreLabel, HiScore);
    AppendField(Caption, ScoreLabel, Score);
    // Widened so that no count, however wrong, can overflow the subtraction.
    AppendField(Caption, MolesLabel, int64_t{50} - AppearedCount);
    return Caption;
}
