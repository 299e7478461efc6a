// SPDX-License-Identifier: GPL-3.0-or-later
// The CPU time the measuring programs report: user and system time of this process so far.
#pragma once

#include <sys/resource.h>

inline double CpuMs() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return (Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) * 1e3 +
           (Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e3;
}
