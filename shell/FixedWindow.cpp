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
        auto* Window = static_cast<QWidget*>(parent());
        if (Event->type() == QEvent::Show && Watched == Window) {
            if (!WatchingNative) {
                // The native window hears every state the window system reports, also the
                // normal state taken back when asked, which the widget already holds.
                Window->windowHandle()->installEventFilter(this);
                WatchingNative = true;
            }
            // Each showing is a new window to the window system.
            MappedRefused = false;
            Asks = 0;
        }
        // Only the window system's own reports: setting the state below sends one of ours.
        if (Event->type() != QEvent::WindowStateChange || !Event->spontaneous())
            return false;
        const Qt::WindowStates Refused = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (Watched != Window) {
            if (!(Window->windowHandle()->windowStates() & Refused)) {
                MappedRefused = false;
                Asks = 0;
            }
            return false;
        }
        const Qt::WindowStates State = Window->windowState();
        if (!(State & Refused))
            return false;
        if (!OnWayland()) {
            // An X11 window manager takes the normal state back when asked, and puts the
            // window back where it was; the window stays up, with its title bar and its place
            // over the main window, and a modal dialog stays modal.
            Window->setWindowState(State & ~Refused);
            return false;
        }
        MappedRefused = MappedRefused || !Window->windowHandle()->isExposed();
        if (MappedRefused) {
            // A surface given the state as it is mapped, before its first frame, is asked for
            // the normal state until it is seen in it: a compositor's rule for the window
            // (KWin's) gives the state at every mapping, and a new surface would be given it
            // again, over and over. Asked again and again, with never the normal state between,
            // the compositor insists (a rule that forces the state): the window is left so.
            if (Asks > MostAsks)
                return false;
            if (Asks++ == MostAsks) {
                qCInfo(WindowLog) << "the window system insists on" << State << "for"
                                  << Window->windowTitle() << "and is left so";
                return false;
            }
            qCInfo(WindowLog) << "the normal state is asked back for" << Window->windowTitle();
            Window->setWindowState(State & ~Refused);
            KeepWithinSizeLimits(Window);
            return false;
        }
        // Once its frames are up, the compositor has been told the window took the new size,
        // and a frame of the old size would contradict that; asking for the normal state back
        // is not answered.
        RemapWindow(Window, State & ~Refused);
        return false;
    }

private:
    static constexpr int MostAsks = 4;
    int Asks = 0;
    bool MappedRefused = false;
    bool WatchingNative = false;
};

} // namespace

void KeepFixedSize(QWidget* Window) {
    Window->installEventFilter(new MaximizeRefusal(Window));
}
