// SPDX-License-Identifier: GPL-3.0-or-later
// Which copy kernels the test run asked for (see KernelMain.cpp).
#pragma once

extern bool BaselineKernels;
