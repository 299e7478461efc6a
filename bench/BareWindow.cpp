// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the game's start-up figures: a bare Qt window built like the game's main
// window, with the same widgets at the same places, the same texts, fonts and colours, the same
// title, centred the same way, and a plain image where the playfield is. No game, no sound, no
// artwork.
#include "GothicFont.h"
#include "StatusLine.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

namespace {

class Picture final : public QWidget {
public:
    explicit Picture(QWidget* Parent) : QWidget(Parent), Image(620, 400, QImage::Format_RGB32) {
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

QString Text(const char* Utf8) {
    return QString::fromUtf8(Utf8);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication Application(argc, argv);
    QMainWindow Window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowCloseButtonHint);
    Window.setWindowTitle(QStringLiteral("Vornix"));
    Window.setFont(GothicFont(12));

    auto* Client = new QWidget(&Window);
    Client->setFixedSize(619, 434);
    Window.setCentralWidget(Client);
    (new Picture(Client))->setGeometry(0, 32, 620, 400);

    auto* Bar = new QLabel(QString::fromStdString(StatusCaption(0, 0, 0)), Client);
    Bar->setGeometry(0, 0, 561, 33);
    Bar->setFont(GothicFont(21, true));
    Bar->setAlignment(Qt::AlignCenter);
    Bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bar->setLineWidth(1);
    QPalette Black = Bar->palette();
    Black.setColor(QPalette::Window, Qt::black);
    Black.setColor(QPalette::WindowText, Qt::yellow);
    Bar->setPalette(Black);
    Bar->setAutoFillBackground(true);

    auto* Button = new QPushButton(Text("スタート"), Client);
    Button->setGeometry(560, 0, 57, 33);
    Button->setAutoDefault(true);
    Button->setFocus();

    QMenu* File = Window.menuBar()->addMenu(Text("ファイル"));
    File->addAction(Text("ハイスコア記録"));
    File->addAction(Text("終了"));
    QMenu* Settings = Window.menuBar()->addMenu(Text("設定"));
    QAction* Sound = Settings->addAction(Text("効果音"));
    Sound->setCheckable(true);
    Sound->setChecked(true);
    Settings->addAction(Text("ハイスコアクリア"));
    Window.menuBar()->addAction(Text("バージン情報"));
    for (QMenu* Menu : {File, Settings})
        Menu->setFont(Window.font());

    Window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    Window.adjustSize();
    if (const QScreen* Screen = Window.screen())
        Window.move(Screen->availableGeometry().center() - Window.rect().center());

    Window.show();
    Window.activateWindow();
    return QApplication::exec();
}
