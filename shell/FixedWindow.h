// SPDX-License-Identifier: GPL-3.0-or-later
// Windows of a fixed size, which no title-bar control may maximize.
#pragma once

class QWidget;

// Undoes a maximize (or full-screen) request as soon as it reaches the window. Qt's own title bar
// on Wayland offers a maximize button even on a window of fixed size, and a compositor that
// maximizes such a window may end the program when the window's next frame keeps its size.
void KeepFixedSize(QWidget* Window);
