// SPDX-License-Identifier: GPL-3.0-or-later
// The high score's text form: "%d" on the way out, this on the way in.
#include "HiScoreParse.h"

#include <limits>

namespace {

// The C locale's isspace, spelled out: the program may run under any locale, and the file must
// read the same under all of them.
constexpr bool IsSpace(char C) {
    return C == ' ' || C == '\t' || C == '\n' || C == '\v' || C == '\f' || C == '\r';
}

constexpr bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

} // namespace

HiScoreScan ScanHiScore(std::string_view Text) {
    std::size_t Pos = 0;
    while (Pos < Text.size() && IsSpace(Text[Pos])) {
        ++Pos;
    }
    bool Negative = false;
    if (Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-')) {
        Negative = Text[Pos] == '-';
        ++Pos;
    }
    const std::size_t FirstDigit = Pos;
    // The magnitude stops growing once it is past anything an int32 can hold, so a number of any
    // length neither overflows nor wraps back into range.
    constexpr int64_t Beyond = int64_t{std::numeric_limits<int32_t>::max()} + 2;
    int64_t Magnitude = 0;
    while (Pos < Text.size() && IsDigit(Text[Pos])) {
        if (Magnitude < Beyond) {
            Magnitude = Magnitude * 10 + (Text[Pos] - '0');
        }
        ++Pos;
    }
    HiScoreScan Scan;
    if (Pos == FirstDigit) {
        return Scan;
    }
    Scan.End = Pos;
    const int64_t Value = Negative ? -Magnitude : Magnitude;
    if (Value >= std::numeric_limits<int32_t>::min() &&
        Value <= std::numeric_limits<int32_t>::max()) {
        Scan.Value = static_cast<int32_t>(Value);
    }
    return Scan;
}

std::optional<int32_t> ParseHiScore(std::string_view Text) {
    return ScanHiScore(Text).Value;
}
