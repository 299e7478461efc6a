// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between the window systems for the game's own windows: X11 window managers answer
// a client's requests for a window's state and stacking, Wayland compositors mostly do not.
#pragma once

#include <QtCore/QLoggingCategory>
#include <QtCore/Qt>

class QByteArray;
class QString;
class QWidget;

// Whether the Qt platform plugin of that name speaks Wayland: "wayland", "wayland-egl" and the
// other plugins of Qt's Wayland client all do.
bool IsWaylandPlatform(const QString& PlatformName);
// The same for the plugin this program runs on.
bool OnWayland();

// Before the application object exists: whether Qt will pick a Wayland plugin, from
// QT_QPA_PLATFORM (its first choice) or, where that is unset, XDG_SESSION_TYPE.
bool WaylandExpected(const QByteArray& QtQpaPlatform, const QByteArray& XdgSessionType);

// Lets an X11 window of the program that a modal window blocks pass the keyboard focus on to
// the modal window when it gets it. Installed once, by the application object; a no-op elsewhere.
void InstallModalFocusRelay();

// Takes the window's surface down and puts it up again in State and within the widget's minimum
// and maximum sizes, the widget otherwise untouched. A compositor treats the surface as a new
// window: it maps it in the normal state, on top of the others, with the focus.
void RemapWindow(QWidget* Window, Qt::WindowStates State);

// Gives the widget a size within its minimum and maximum again: from Qt 6.8 on a Wayland
// compositor's size for a maximized or full-screen window reaches the widget past its maximum
// (seen under Weston 16, labwc and KWin 6.7).
void KeepWithinSizeLimits(QWidget* Window);

// What the game does about the window system's doings, silent unless asked for with
// QT_LOGGING_RULES="pokkel.windows.info=true": the end-to-end tests read it to know that a
// compositor's action reached the game, where the screen alone cannot tell.
Q_DECLARE_LOGGING_CATEGORY(WindowLog)
