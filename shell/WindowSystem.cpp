// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSystem.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(WindowLog, "pokkel.windows", QtWarningMsg)

bool IsWaylandPlatform(const QString& PlatformName) {
    return PlatformName.startsWith(QLatin1String("wayland"));
}

bool OnWayland() {
    return IsWaylandPlatform(QGuiApplication::platformName());
}

bool WaylandExpected(const QByteArray& QtQpaPlatform, const QByteArray& XdgSessionType) {
    if (!QtQpaPlatform.isEmpty())
        return IsWaylandPlatform(QString::fromLatin1(QtQpaPlatform.split(';').first()));
    return XdgSessionType == "wayland";
}

namespace {

// Qt's X11 plugin answers the keyboard focus arriving at a blocked window by asking the window
// manager, with _NET_ACTIVE_WINDOW, to activate the modal window instead, and tells the blocked
// window nothing. Openbox and xfwm4 do as asked. KWin 5.27 does not (seen with Qt 6.4): after a
// click on the game while the version dialog showed, xev saw the dialog lose the focus and the
// game get it, and _NET_ACTIVE_WINDOW and the focus stayed on the game; the game, never
// activated in Qt's eyes, could not bring the dialog back. The program that holds the focus may
// move it to another of its windows itself (ICCCM 4.2.7), and KWin takes that focus change. The
// focus-in event carries no time, so the change is made at the current one.
class ModalFocusRelay final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        if (Type != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        if ((Event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto* FocusIn = static_cast<const xcb_focus_in_event_t*>(Message);
        // Focus that merely passes through while a grab is taken or let go, or that only follows
        // the pointer inside the window, is not the window manager's choice.
        if (FocusIn->mode != XCB_NOTIFY_MODE_NORMAL ||
            FocusIn->detail == XCB_NOTIFY_DETAIL_POINTER ||
            FocusIn->detail == XCB_NOTIFY_DETAIL_INFERIOR)
            return false;
        QWindow* Modal = QGuiApplication::modalWindow();
        if (!Modal || Modal->modality() != Qt::ApplicationModal || !Modal->isVisible() ||
            !Modal->handle() || Modal->winId() == FocusIn->event || !IsOwnTopLevel(FocusIn->event))
            return false;
        xcb_connection_t* Connection =
            qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        xcb_set_input_focus(Connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(Modal->winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(Connection);
        return false;
    }

private:
    static bool IsOwnTopLevel(xcb_window_t Id) {
        for (QWindow* Window : QGuiApplication::topLevelWindows()) {
            if (Window->handle() && Window->winId() == Id)
                return true;
        }
        return false;
    }
};

} // namespace

void InstallModalFocusRelay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static ModalFocusRelay Relay;
    QCoreApplication::instance()->installNativeEventFilter(&Relay);
}

void RemapWindow(QWidget* Window, Qt::WindowStates State) {
    // Hiding the native window hides its widget. Qt 6.4 hides it as a plain widget; Qt 6.8 hides a
    // dialog as a dialog, which also ends the dialog's exec() loop, and exec() then resets the
    // modality it set itself while the dialog shows again (seen on Debian 13: the main window
    // stayed blocked once the dialog closed). A dialog remapped here is therefore modal of its own
    // (setModal), which exec() leaves as it was.
    //
    // The widget may already hold a compositor's maximized size (see KeepWithinSizeLimits), and
    // the new surface would come up at that size.
    QWindow* Native = Window->windowHandle();
    Native->hide();
    Window->setWindowState(State);
    KeepWithinSizeLimits(Window);
    Native->show();
}

void KeepWithinSizeLimits(QWidget* Window) {
    Window->resize(
        Window->size().boundedTo(Window->maximumSize()).expandedTo(Window->minimumSize()));
}
