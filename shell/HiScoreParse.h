// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the number in the high-score file the way "%d" would, but well defined for every input:
// no overflow, no dependence on the locale. Pure C++, so the fuzzer can drive it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct HiScoreScan {
    // nullopt when there is no number, or when it lies outside the 32-bit range.
    std::optional<int32_t> Value;
    // One past the number's last digit (also for an out-of-range number); 0 when there are no
    // digits. Lets a caller that read only the head of a file see that a number was cut short.
    std::size_t End = 0;
};

// White space (space, \t, \n, \v, \f, \r), an optional + or -, then at least one digit; whatever
// follows the digits is ignored.
HiScoreScan ScanHiScore(std::string_view Text);

// What "%d" accepts; an out-of-range number counts as no number.
std::optional<int32_t> ParseHiScore(std::string_view Text);
