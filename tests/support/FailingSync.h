// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that loses what was written, for a test process of its own.
#pragma once

// Makes every fsync of this process fail with EIO from now on, and nothing else: a seccomp
// filter answers that one system call with the error, and no process can take its filter off.
// QSaveFile's own sync before the rename is an fdatasync, which still succeeds. False when the
// filter could not be installed.
bool FailSyncs();

// Whether this system lets a process make its fsync fail, tried in a child process: a kernel
// does, an emulator such as qemu-user refuses every seccomp filter.
bool SyncsCanFail();

// Why a test that needs a failing fsync skips where SyncsCanFail() is false.
inline constexpr const char* NoFailingSyncs =
    "this system refuses seccomp filters (as qemu-user does), so no fsync can be made to fail";
