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
    // A compositor's maximize may have resized the widget past its fixed size by then: Qt's
    // Wayland client takes a configured size as it comes (seen with labwc and Qt 6.11), and a
    // compositor sizes a window mapped anew by its first frame (labwc kept it maximized). The
    // window comes back within its size limits.
    QWindow* Native = Window->windowHandle();
    Native->hide();
    Window->setWindowState(State);
    Window->resize(
        Window->size().expandedTo(Window->minimumSize()).boundedTo(Window->maximumSize()));
    Native->show();
}
