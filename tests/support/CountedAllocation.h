// SPDX-License-Identifier: GPL-3.0-or-later
// For programs that prove a step allocates nothing: linking pokkel_counted_allocation replaces
// every global allocation function of the program with one that counts its calls.
#pragma once

// How many times any form of operator new or new[] has been called so far.
long AllocationCount();
