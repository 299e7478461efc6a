// SPDX-License-Identifier: GPL-3.0-or-later
// Checks run from inside a modal window's own loop, as a player's answer to it would be.
#pragma once

#include <functional>

class QWidget;

// Runs Inspect on the next modal window once it is up, from inside its own loop; Inspect is
// expected to close it, or to have it closed later. Polls rather than waits, so a box opened
// further down is found too. When a check in Inspect fails fatally, Inspect returns before it
// closes the window: it is closed here then, so that exec() returns and the test reports the
// failure instead of hanging until ctest's timeout.
void OnNextModal(std::function<void(QWidget*)> Inspect);
