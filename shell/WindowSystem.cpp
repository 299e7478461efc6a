// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSystem.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

bool IsWaylandPlatform(const QString& PlatformName) {
    return PlatformName.startsWith(QLatin1String("wayland"));
}

bool OnWayland() {
    return IsWaylandPlatform(QGuiApplication::platformName());
}

void RemapWindow(QWidget* Window, Qt::WindowStates State) {
    // Hiding the native window hides its widget. Qt 6.4 hides it as a plain widget; Qt 6.8 hides a
    // dialog as a dialog, which also ends the dialog's exec() loop, and exec() then resets the
    // modality it set itself while the dialog shows again (seen on Debian 13: the main window
    // stayed blocked once the dialog closed). A dialog remapped here is therefore modal of its own
    // (setModal), which exec() leaves as it was.
    //
    // Qt 6.8 and 6.11 give a window that a compositor maximizes the size asked for, past its
    // maximum (Qt 6.4 keeps to it; Weston maximizes a window whose minimum and maximum sizes are
    // equal). Qt 6.8 reports the new state before that size reaches the widget, Qt 6.11 after
    // (seen under Weston 16 and labwc): the widget is then past its maximum too, and the new
    // surface would come up at that size (its first configure leaves the size to the client, and
    // labwc sizes a window mapped anew by its first frame).
    QWindow* Native = Window->windowHandle();
    Native->hide();
    Window->setWindowState(State);
    Window->resize(
        Window->size().boundedTo(Window->maximumSize()).expandedTo(Window->minimumSize()));
    Native->show();
}
