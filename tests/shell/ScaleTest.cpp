// SPDX-License-Identifier: GPL-3.0-or-later
// The playfield control at the scale factor the test is started with (QT_SCALE_FACTOR):
// the whole control shows the field stretched to the device's pixels by nearest neighbour, and
// a press anywhere lands on the field pixel shown under it.
#include "Playfield.h"
#include "PlayfieldView.h"
#include "Printers.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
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

class ScaleTest : public testing::Test {
protected:
    void SetUp() override {
        Window.setFixedSize(620, 400);
        View = new PlayfieldView(Field, &Window);
        View->setGeometry(0, 0, 620, 400);
        View->OnMouseDown = [this](int X, int Y) { Pressed = QPoint(X, Y); };
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Ratio = View->devicePixelRatioF();
    }

    const Playfield Field = NumberedField();
    QWidget Window;
    PlayfieldView* View = nullptr;
    qreal Ratio = 1;
    std::optional<QPoint> Pressed;
};

TEST_F(ScaleTest, TheWholeControlShowsTheFieldByNearestNeighbour) {
    const QImage Shown = View->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int W = int(std::lround(620 * Ratio)), H = int(std::lround(400 * Ratio));
    ASSERT_EQ(Shown.size(), QSize(W, H)) << "scale " << Ratio;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(FieldPixelOf(Shown.pixel(x, y)), QPoint(x * 620 / W, y * 400 / H))
                << "device pixel " << x << "," << y << " at scale " << Ratio;
}

TEST_F(ScaleTest, APressLandsOnTheFieldPixelShownUnderIt) {
    const QImage Shown = View->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Points on a grid finer than a device pixel, the hole centres among them.
    for (qreal y = 0.3; y < 400; y += 13.7) {
        for (qreal x = 0.1; x < 620; x += 17.3) {
            const QPointF At(x, y);
            QMouseEvent Press(QEvent::MouseButtonPress, At, View->mapToGlobal(At), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            Pressed.reset();
            QApplication::sendEvent(View, &Press);
            ASSERT_TRUE(Pressed);
            const QPoint Device(int(std::floor(x * Ratio)), int(std::floor(y * Ratio)));
            ASSERT_EQ(*Pressed, FieldPixelOf(Shown.pixel(Device)))
                << "press at " << x << "," << y << " at scale " << Ratio;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication Application(argc, argv);
    return RUN_ALL_TESTS();
}
