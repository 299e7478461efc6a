// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSystem.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

Q_LOGGING_CATEGORY(WindowLog, "pokkel.windows", QtWarningMsg)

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
    // From Qt 6.8 on the widget may already hold a compositor's maximized size, past its maximum
    // (seen under Weston 16 and labwc), and the new surface would come up at that size.
    QWindow* Native = Window->windowHandle();
    Native->hide();
    Window->setWindowState(State);
    Window->resize(
        Window->size().boundedTo(Window->maximumSize()).expandedTo(Window->minimumSize()));
    Native->show();
}
