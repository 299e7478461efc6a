// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the game's start-up figures: the game's main window built by the same code
// (the same widgets at the same places, texts, fonts, colours, title and centring), with the
// status line the game shows first and a plain image where the playfield is. No game, no sound,
// no artwork.
#include "FieldLayout.h"
#include "MainWindowLayout.h"
#include "StatusLine.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>

namespace {

class Picture final : public QWidget {
public:
    explicit Picture(QWidget* Parent)
        : QWidget(Parent), Image(FieldWidth, FieldHeight, QImage::Format_RGB32) {
        Image.fill(Qt::darkGreen);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        QPainter(this).drawImage(Event->rect().topLeft(), Image, Event->rect());
    }

private:
    QImage Image;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication Application(argc, argv);
    QMainWindow Window;
    MainWindowLayout Layout;
    Layout.BuildMainWindow(Window, *new Picture(&Window));
    Layout.Panel1->setText(QString::fromStdString(StatusCaption(0, 0, 0)));

    Window.show();
    Window.activateWindow();
    return QApplication::exec();
}
