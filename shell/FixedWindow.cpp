// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedWindow.h"

#include "WindowSystem.h"

#include <QtCore/QEvent>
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
        if (!OnWayland()) {
            // An X11 window manager takes the normal state back when asked, and puts the
            // window back where it was; the window stays up, with its title bar and its place
            // over the main window, and a modal dialog stays modal.
            Window->setWindowState(State & ~Refused);
            return false;
        }
        // By now the compositor has been told the window took the new size, and a frame of the
        // old size would contradict that; asking for the normal state back is not answered.
        RemapWindow(Window, State & ~Refused);
        return false;
    }
};

} // namespace

void KeepFixedSize(QWidget* Window) {
    Window->installEventFilter(new MaximizeRefusal(Window));
}
