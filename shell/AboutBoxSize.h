// SPDX-License-Identifier: GPL-3.0-or-later
// The version dialog's fixed client area. The dialog takes it from here, and so does the
// end-to-end tests' screen probe, which tells it to the scenarios.
#pragma once

inline constexpr int AboutBoxClientWidth = 298;
inline constexpr int AboutBoxClientHeight = 213;
