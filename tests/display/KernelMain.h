// Which copy kernels the test run asked for (see KernelMain.cpp).
#pragma once

extern bool BaselineKernels;
