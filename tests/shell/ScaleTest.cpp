// SPDX-License-Identifier: GPL-3.0-or-later
// The playfield control at the scale factor the test is started with (QT_SCALE_FACTOR): every
// device pixel of the control in its window's picture shows the field stretched to the device's
// pixels by nearest neighbour, wherever the control's place falls, and a press anywhere lands on
// the field pixel shown under it.
#include "Playfield.h"
#include "PlayfieldView.h"
#include "Printers.h"

#include <QtGui/QBackingStore>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Every pixel its own colour, so a picture tells which field pixel each device pixel shows.
Playfield NumberedField() {
    Playfield Field;
    Field.Image1 = Surface(620, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 620; ++x)
            Field.Image1.Bits()[y * Field.Image1.RowLength() + x] =
                0xff000000u | uint32_t(y << 10 | x);
    return Field;
}

QPoint FieldPixelOf(QRgb Shown) {
    return QPoint(int(Shown & 0x3ff), int((Shown >> 10) & 0x3ff));
}

// The window's picture as Qt paints and flushes it: its backing store, in device pixels.
QImage Store(QWidget& Window) {
    Window.repaint();
    const auto* Image = dynamic_cast<const QImage*>(Window.backingStore()->paintDevice());
    return Image ? Image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// The control at its place in a window: at the window's top left corner, and under a menu bar and
// the status bar as in the game's window, where at a fractional scale its place falls between
// device pixels (51 x 1.25 = 63.75).
class ScaleTest : public testing::TestWithParam<QPoint> {
protected:
    void SetUp() override {
        const QPoint At = GetParam();
        Window.setFixedSize(620 + At.x(), 400 + At.y());
        View = new PlayfieldView(Field, &Window);
        View->setGeometry(At.x(), At.y(), 620, 400);
        View->OnMouseDown = [this](int X, int Y) { Pressed = QPoint(X, Y); };
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Ratio = View->devicePixelRatioF();
        // The device pixels whose centres lie inside the control.
        First =
            QPoint(int(std::floor(At.x() * Ratio + 0.5)), int(std::floor(At.y() * Ratio + 0.5)));
        Size = QSize(int(std::floor((At.x() + 620) * Ratio + 0.5)) - First.x(),
                     int(std::floor((At.y() + 400) * Ratio + 0.5)) - First.y());
    }

    const Playfield Field = NumberedField();
    QWidget Window;
    PlayfieldView* View = nullptr;
    qreal Ratio = 1;
    QPoint First;
    QSize Size;
    std::optional<QPoint> Pressed;
};

TEST_P(ScaleTest, EveryDevicePixelOfTheControlShowsTheFieldByNearestNeighbour) {
    const QImage Shown = Store(Window);
    ASSERT_FALSE(Shown.isNull());
    ASSERT_EQ(View->DeviceSize(Ratio), Size) << "scale " << Ratio;
    const int W = Size.width(), H = Size.height();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(FieldPixelOf(Shown.pixel(First + QPoint(x, y))),
                      QPoint(x * 620 / W, y * 400 / H))
                << "device pixel " << x << "," << y << " of the control at scale " << Ratio;
}

TEST_P(ScaleTest, APressLandsOnTheFieldPixelShownUnderIt) {
    const QImage Shown = Store(Window);
    ASSERT_FALSE(Shown.isNull());
    const QPointF At = GetParam();
    // Points on a grid finer than a device pixel, the hole centres among them.
    for (qreal y = 0.3; y < 400; y += 13.7) {
        for (qreal x = 0.1; x < 620; x += 17.3) {
            const QPointF In(x, y);
            QMouseEvent Press(QEvent::MouseButtonPress, In, View->mapToGlobal(In), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            Pressed.reset();
            QApplication::sendEvent(View, &Press);
            ASSERT_TRUE(Pressed);
            // The window's device pixel that holds the point, within the control's.
            const QPoint Device(std::clamp(int(std::floor((At.x() + x) * Ratio)), First.x(),
                                           First.x() + Size.width() - 1),
                                std::clamp(int(std::floor((At.y() + y) * Ratio)), First.y(),
                                           First.y() + Size.height() - 1));
            ASSERT_EQ(*Pressed, FieldPixelOf(Shown.pixel(Device)))
                << "press at " << x << "," << y << " at scale " << Ratio;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Placed, ScaleTest, testing::Values(QPoint(0, 0), QPoint(1, 51)),
                         [](const testing::TestParamInfo<QPoint>& Info) {
                             return Info.param.isNull() ? std::string("AtTheCorner")
                                                        : std::string("UnderTheBars");
                         });

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication Application(argc, argv);
    return RUN_ALL_TESTS();
}
