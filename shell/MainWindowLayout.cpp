// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowLayout.h"

#include "FixedWindow.h"
#include "GothicFont.h"

#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

namespace {

QString Text(const char* Utf8) {
    return QString::fromUtf8(Utf8);
}

} // namespace

void MainWindowLayout::BuildMainWindow(QMainWindow& Window, QWidget& Playfield) {
    // A fixed single border: system menu and minimize, no maximize.
    Window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    Window.setWindowTitle(QStringLiteral("Vornix"));
    Window.setFont(GothicFont(12));

    ClientArea = new QWidget(&Window);
    ClientArea->setFixedSize(ClientWidth, ClientHeight);
    Window.setCentralWidget(ClientArea);

    // The playfield is one pixel wider than the client area and starts under the bar's bottom
    // row; the bar and the button, made after it, lie over it, the button over the bar's last
    // column.
    Playfield.setParent(ClientArea);
    Playfield.setGeometry(0, 32, FieldWidth, FieldHeight);

    Panel1 = new QLabel(ClientArea);
    Panel1->setGeometry(0, 0, 561, 33);
    Panel1->setFont(GothicFont(21, true));
    Panel1->setAlignment(Qt::AlignCenter);
    // Numbers and labels only: Qt need not look at each new text for markup.
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    QPalette Black = Panel1->palette();
    Black.setColor(QPalette::Window, Qt::black);
    Black.setColor(QPalette::WindowText, Qt::yellow);
    Panel1->setPalette(Black);
    Panel1->setAutoFillBackground(true);
    Panel1->setCursor(Qt::ArrowCursor);

    Button1 = new QPushButton(Text("スタート"), ClientArea);
    Button1->setGeometry(560, 0, 57, 33);
    // Enter clicks it as well as Space, as the focused button of a form does.
    Button1->setAutoDefault(true);
    Button1->setCursor(Qt::ArrowCursor);
    // The only control that takes the keyboard focus, from the first activation on.
    Button1->setFocus();

    // Captions without "&": no item has an access key, and none has a shortcut.
    QMenuBar* Bar = Window.menuBar();
    File1 = Bar->addMenu(Text("ファイル"));
    HI_SCORE = File1->addAction(Text("ハイスコア記録"));
    Exit1 = File1->addAction(Text("終了"));
    N2 = Bar->addMenu(Text("設定"));
    Sound = N2->addAction(Text("効果音"));
    Sound->setCheckable(true);
    Sound->setChecked(true);
    HI_CLEAR = N2->addAction(Text("ハイスコアクリア"));
    N1 = Bar->addAction(Text("バージン情報"));
    for (QMenu* Menu : {File1, N2})
        Menu->setFont(Window.font());

    // Fixed size: the client area decides, the menu bar adds its height.
    Window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    Window.adjustSize();
    KeepFixedSize(&Window);
    if (const QScreen* Screen = Window.screen())
        Window.move(Screen->availableGeometry().center() - Window.rect().center());
}
