// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score file: one number as "%d" writes it, "Pokkel.ini" in the current directory.
// Reading never trusts the file; writing never destroys the last recorded score.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

inline constexpr const char* HiScoreFileName = "Pokkel.ini";
inline constexpr const char* SaveFailedMessage =
    "何らかの理由でスコアを記録できません。\n"
    "設定ファイル(Pokkel.ini)が読み取り専用になっている可能性があります。";

// At most this much of the file is read; a number beyond it, or cut short by it, is no number.
inline constexpr std::size_t HiScoreReadLimit = 64 * 1024;

// The recorded high score, or nullopt (keep the high score in memory as it is) when the file is
// missing, is not a regular file, cannot be read or holds no number in the 32-bit range.
std::optional<int32_t> ReadHiScore(const QString& Path = QString::fromLatin1(HiScoreFileName));

// Replaces the file with the digits of HiScore, no line end. False (show SaveFailedMessage) when
// it could not, and then the old file is left exactly as it was.
bool WriteHiScore(int32_t HiScore, const QString& Path = QString::fromLatin1(HiScoreFileName));
