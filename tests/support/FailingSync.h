// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that loses what was written, for a test process of its own.
#pragma once

#include <gtest/gtest.h>
#include <string>

// Makes every fsync of this process fail with EIO from now on, and nothing else: a seccomp
// filter answers that one system call with the error, and no process can take its filter off.
// QSaveFile's own sync before the rename is an fdatasync, which still succeeds. False when the
// filter could not be installed.
bool FailSyncs();

// Why this system does not let a process make its fsync fail, tried in a child process; empty
// where it does. A kernel does, unprivileged too; an emulator such as qemu-user refuses every
// seccomp filter.
std::string WhySyncsCannotFail();

// The program the kernel runs for this process where that is not this program itself, as
// with a user-mode emulator (qemu-aarch64 running an arm64 test); empty otherwise.
std::string Emulator();

// Heads a test that needs a failing fsync. Under an emulator, which refuses the filter, the test
// skips and says so; anywhere else a refused filter is a fault, and the test fails with the reason.
#define REQUIRE_FAILING_SYNCS()                                                                    \
    do {                                                                                           \
        const std::string WhyNot = WhySyncsCannotFail();                                           \
        if (!WhyNot.empty()) {                                                                     \
            if (const std::string Emu = Emulator(); !Emu.empty())                                  \
                GTEST_SKIP() << "under an emulator (" << Emu << "), which refuses seccomp "        \
                             << "filters, so no fsync can be made to fail: " << WhyNot;            \
            FAIL() << WhyNot;                                                                      \
        }                                                                                          \
    } while (false)
