// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for the drawing tests: --baseline-kernels runs them on the baseline copy kernels
// instead of the processor's wide ones, so both are checked against the same tables.
#include "KernelMain.h"

#include "Surface.h"

#include <cstring>
#include <gtest/gtest.h>

bool BaselineKernels = false;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--baseline-kernels") == 0)
            BaselineKernels = true;
    UseWideKernels(!BaselineKernels);
    return RUN_ALL_TESTS();
}
