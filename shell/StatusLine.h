// SPDX-License-Identifier: GPL-3.0-or-later
// The one line of text in the black bar above the playfield: high score, score and the moles
// still to come.
#pragma once

#include <cstdint>
#include <string>

// UTF-8 text of Panel1's caption. Every value below 10 gets a leading "0", negatives included,
// so a high score of -5 shows as "0-5".
std::string StatusCaption(int32_t HiScore, int32_t Score, int32_t AppearedCount);
