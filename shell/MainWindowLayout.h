// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's widgets, menu and layout: places, sizes, texts, fonts and colours, and nothing
// of the game. The game's window and the start-up benchmark's bare window are both built by it.
#pragma once

#include "FieldLayout.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QWidget;

// The controls under their designer names; the game's window inherits them as its own members.
class MainWindowLayout {
public:
    // The client area's size under the names the window's code uses.
    static constexpr int ClientWidth = ClientAreaWidth;
    static constexpr int ClientHeight = ClientAreaHeight;

    // The client area below the menu bar, and the controls on it.
    QWidget* ClientArea = nullptr;
    QLabel* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;

    QMenu* File1 = nullptr;
    QAction* HI_SCORE = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* N2 = nullptr;
    QAction* Sound = nullptr;
    QAction* HI_CLEAR = nullptr;
    QAction* N1 = nullptr;

    // Builds Window: its flags, caption and font, the client area with Playfield placed under the
    // bar and the button, the menu bar, and a fixed size centred on the screen. Playfield becomes
    // a child of the client area.
    void BuildMainWindow(QMainWindow& Window, QWidget& Playfield);
};
