// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedWindow.h"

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
        if (Window->windowState() & Refused) {
            // By now the compositor has been told the window took the new size, and a frame of
            // the old size would contradict that; asking for the normal state back may not be
            // answered. So the window's surface is taken down and put up again in the normal
            // state, the widget untouched (a dialog's loop goes on).
            QWindow* Native = Window->windowHandle();
            Native->hide();
            Window->setWindowState(Window->windowState() & ~Refused);
            Native->show();
        }
        return false;
    }
};

} // namespace

void KeepFixedSize(QWidget* Window) {
    Window->installEventFilter(new MaximizeRefusal(Window));
}
