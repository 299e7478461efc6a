// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedWindow.h"

#include "WindowSystem.h"

#include <QtCore/QEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

namespace {

class MaximizeRefusal final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        // Only the window system's own reports: setting the state below sends one of ours.
        if (Event->type() != QEvent::WindowStateChange || !Event->spontaneous())
            return false;
        auto* Window = static_cast<QWidget*>(Watched);
        const Qt::WindowStates Refused = Qt::WindowMaximized | Qt::WindowFullScreen;
        const Qt::WindowStates State = Window->windowState();
        if (!(State & Refused))
            return false;
        if (!OnWayland() || !Window->windowHandle()->isExposed()) {
            // An X11 window manager takes the normal state back when asked, and puts the
            // window back where it was; the window stays up, with its title bar and its place
            // over the main window, and a modal dialog stays modal. A Wayland surface given
            // the state as it is mapped, before its first frame, is asked the same way: a
            // compositor's rule for the window (KWin's) gives it at every mapping, and a new
            // surface would be given it again, over and over.
            Window->setWindowState(State & ~Refused);
            return false;
        }
        // Once its frames are up, the compositor has been told the window took the new size,
        // and a frame of the old size would contradict that; asking for the normal state back
        // is not answered.
        RemapWindow(Window, State & ~Refused);
        return false;
    }
};

} // namespace

void KeepFixedSize(QWidget* Window) {
    Window->installEventFilter(new MaximizeRefusal(Window));
}
