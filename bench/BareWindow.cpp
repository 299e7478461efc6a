// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the game's start-up time and memory: a bare Qt window with the same widgets
// (menu bar, black bar, button, a 620 x 400 picture painted from an image), and no game.
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

namespace {

class Picture final : public QWidget {
public:
    explicit Picture(QWidget* Parent) : QWidget(Parent), Image(620, 400, QImage::Format_RGB32) {
        Image.fill(Qt::darkGreen);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, Image); }

private:
    QImage Image;
};

} // namespace

int main(int argc, char** argv) {
    QApplication Application(argc, argv);
    QMainWindow Window;
    Window.setWindowTitle(QStringLiteral("Bare"));
    auto* Client = new QWidget(&Window);
    Client->setFixedSize(619, 434);
    Window.setCentralWidget(Client);
    (new Picture(Client))->setGeometry(0, 32, 620, 400);
    auto* Bar = new QLabel(QStringLiteral("HI-SCORE:00"), Client);
    Bar->setGeometry(0, 0, 561, 33);
    (new QPushButton(QStringLiteral("Start"), Client))->setGeometry(560, 0, 57, 33);
    QMenu* File = Window.menuBar()->addMenu(QStringLiteral("File"));
    File->addAction(QStringLiteral("Record"));
    File->addAction(QStringLiteral("Exit"));
    QMenu* Settings = Window.menuBar()->addMenu(QStringLiteral("Settings"));
    Settings->addAction(QStringLiteral("Sound"));
    Settings->addAction(QStringLiteral("Clear"));
    Window.menuBar()->addAction(QStringLiteral("Version"));
    Window.show();
    return QApplication::exec();
}
