// SPDX-License-Identifier: GPL-3.0-or-later
// The two fixed-size windows when the window system reports them maximized or full screen:
// offscreen, the platform window takes the state and the screen's size, as a window manager
// that grants the request does, and the game must take the normal state back in place.
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

// Rectangles read as QRect(x, y, w × h) in a failure.
void PrintTo(const QRect& Rect, std::ostream* Out) {
    *Out << "QRect(" << Rect.x() << ", " << Rect.y() << ", " << Rect.width() << " x "
         << Rect.height() << ")";
}

void PrintTo(const QSize& Size, std::ostream* Out) {
    *Out << "QSize(" << Size.width() << ", " << Size.height() << ")";
}

namespace {

constexpr int Patience = 20000; // ms; a loaded machine may be slow, a broken window never ends

#define ASSERT_SOON(Condition)                                                                     \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(Condition); }, Patience)) << #Condition

enum class Which { MainWindow, VersionDialog };

struct Case {
    Which Target;
    Qt::WindowState State;
};

void PrintTo(const Case& Row, std::ostream* Out) {
    *Out << (Row.Target == Which::MainWindow ? "MainWindow" : "VersionDialog")
         << (Row.State == Qt::WindowMaximized ? "Maximized" : "FullScreen");
}

std::string CaseName(const testing::TestParamInfo<Case>& Info) {
    return testing::PrintToString(Info.param);
}

class FixedWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
        // The program's start-up: the window, then the version dialog, then the window shown.
        Window = std::make_unique<TForm1>();
        Form1 = Window.get();
        Dialog = std::make_unique<TAboutBox>(Form1);
        AboutBox = Dialog.get();
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }

    void TearDown() override {
        Dialog.reset();
        Window.reset();
        AboutBox = nullptr;
        Form1 = nullptr;
        QDir::setCurrent(QDir::tempPath());
    }

    // Runs Check on the version dialog from inside its modal loop, then closes it.
    void WithTheDialogOpen(std::function<void()> Check) {
        auto* Poll = new QTimer;
        Poll->setInterval(5);
        QObject::connect(Poll, &QTimer::timeout, [Poll, Check] {
            if (QApplication::activeModalWidget() == AboutBox && AboutBox->windowHandle() &&
                AboutBox->windowHandle()->isExposed()) {
                Poll->stop();
                Poll->deleteLater();
                Check();
                AboutBox->OKButton->click();
            }
        });
        Poll->start();
        Window->N1->trigger();
    }

    QTemporaryDir Folder;
    std::unique_ptr<TForm1> Window;
    std::unique_ptr<TAboutBox> Dialog;
};

class StateTest : public FixedWindowTest, public testing::WithParamInterface<Case> {};

TEST_P(StateTest, TheWindowSystemsStateIsTakenBackInPlace) {
    const auto [Target, State] = GetParam();
    auto Check = [&, State = State](QWidget* Fixed) {
        QWindow* Native = Fixed->windowHandle();
        const QRect Geometry = Fixed->geometry();
        const Qt::WindowModality Modality = Native->modality();
        // Outside Wayland the window manager answers a request for the normal state, so the
        // window never needs to go down and up again.
        bool WentDown = false;
        const auto Watch = QObject::connect(Native, &QWindow::visibleChanged,
                                            [&](bool Visible) { WentDown |= !Visible; });

        // As the platform reports a window manager's decision: a spontaneous state change.
        Native->setWindowStates(State);
        ASSERT_SOON(Fixed->windowState() == Qt::WindowNoState &&
                    Native->windowStates() == Qt::WindowNoState);
        QObject::disconnect(Watch);
        EXPECT_EQ(Fixed->geometry(), Geometry);
        EXPECT_EQ(Native->geometry().size(), Fixed->size());
        EXPECT_FALSE(WentDown);
        EXPECT_TRUE(Fixed->isVisible());
        EXPECT_EQ(Native->modality(), Modality);
    };
    if (Target == Which::MainWindow) {
        Check(Window.get());
    } else {
        bool Checked = false;
        WithTheDialogOpen([&] {
            Check(AboutBox);
            EXPECT_EQ(QApplication::activeModalWidget(), AboutBox);
            Checked = true;
        });
        EXPECT_TRUE(Checked);
    }
    EXPECT_EQ(Window->windowState(), Qt::WindowNoState);
}

INSTANTIATE_TEST_SUITE_P(EachWindowEachState, StateTest,
                         testing::Values(Case{Which::MainWindow, Qt::WindowMaximized},
                                         Case{Which::MainWindow, Qt::WindowFullScreen},
                                         Case{Which::VersionDialog, Qt::WindowMaximized},
                                         Case{Which::VersionDialog, Qt::WindowFullScreen}),
                         CaseName);

// The dialog's window names the main window as its parent, which is what a Wayland compositor
// gets to place it over the game (xdg_toplevel.set_parent).
TEST_F(FixedWindowTest, TheVersionDialogBelongsToTheMainWindow) {
    bool Checked = false;
    WithTheDialogOpen([&] {
        EXPECT_EQ(AboutBox->windowHandle()->transientParent(), Window->windowHandle());
        Checked = true;
    });
    EXPECT_TRUE(Checked);
}

} // namespace
