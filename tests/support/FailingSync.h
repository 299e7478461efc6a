// SPDX-License-Identifier: GPL-3.0-or-later
// A disk that loses what was written, for a test process of its own.
#pragma once

// Makes every fsync of this process fail with EIO from now on, and nothing else: a seccomp
// filter answers that one system call with the error, and no process can take its filter off.
// QSaveFile's own sync before the rename is an fdatasync, which still succeeds. False when the
// filter could not be installed.
bool FailSyncs();
