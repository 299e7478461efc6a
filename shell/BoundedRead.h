// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file from the current directory without trusting it: a regular file only, opened so
// that a FIFO cannot block the game, and never more than a limit read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

enum class OverLimit {
    ReadHead, // the first Limit bytes are read
    Refuse,   // nothing is read
};

// The bytes of the regular file at Path, at most Limit of them; nullopt when it cannot be
// opened, is not a regular file, a read fails, or it is larger than Limit and Larger says
// Refuse (judged by its size before a byte is read).
std::optional<std::string> ReadRegularFile(const char* Path, std::size_t Limit, OverLimit Larger);
