// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the high-score parser arbitrary bytes and holds it to two plain statements of what "%d"
// accepts: one spelled out with string searches, one from the C library's strtoll.
#include "HiScoreParse.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Skip white space, take one sign, take the digits; it fits when, without its leading zeros, it
// is no longer and no larger (as text) than the bound for its sign.
HiScoreScan SpelledOut(std::string_view Text) {
    const std::size_t Start = std::min(Text.find_first_not_of(" \t\n\v\f\r"), Text.size());
    std::size_t Pos = Start;
    const bool Signed = Pos < Text.size() && (Text[Pos] == '+' || Text[Pos] == '-');
    const bool Negative = Signed && Text[Pos] == '-';
    Pos += Signed ? 1 : 0;
    const std::size_t DigitsEnd = std::min(Text.find_first_not_of("0123456789", Pos), Text.size());
    if (DigitsEnd == Pos) {
        return {};
    }
    std::string_view Digits = Text.substr(Pos, DigitsEnd - Pos);
    Digits.remove_prefix(std::min(Digits.find_first_not_of('0'), Digits.size()));
    const std::string_view Bound = Negative ? "2147483648" : "2147483647";
    HiScoreScan Scan;
    Scan.End = DigitsEnd;
    if (Digits.size() < Bound.size() || (Digits.size() == Bound.size() && Digits <= Bound)) {
        int64_t Magnitude = 0;
        for (const char Digit : Digits) {
            Magnitude = Magnitude * 10 + (Digit - '0');
        }
        Scan.Value = static_cast<int32_t>(Negative ? -Magnitude : Magnitude);
    }
    return Scan;
}

// strtoll stops at the first NUL, and so does "%d": a NUL is neither space, sign nor digit.
HiScoreScan FromStrtoll(std::string_view Text) {
    const std::string Copy(Text);
    char* End = nullptr;
    errno = 0;
    const long long Value = std::strtoll(Copy.c_str(), &End, 10);
    HiScoreScan Scan;
    if (End == Copy.c_str()) {
        return Scan;
    }
    Scan.End = static_cast<std::size_t>(End - Copy.c_str());
    if (errno != ERANGE && Value >= INT32_MIN && Value <= INT32_MAX) {
        Scan.Value = static_cast<int32_t>(Value);
    }
    return Scan;
}

bool Same(const HiScoreScan& A, const HiScoreScan& B) {
    return A.Value == B.Value && A.End == B.End;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const HiScoreScan Scan = ScanHiScore(Text);
    if (!Same(Scan, SpelledOut(Text)) || !Same(Scan, FromStrtoll(Text)) ||
        ParseHiScore(Text) != Scan.Value) {
        std::abort();
    }
    return 0;
}
