// The painted control: paint cycle, picture, size hooks, and the order of mouse events.

#include "FileSizeLimit.h"
#include "FormsCustomControl.h"
#include "FormsGrab.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QtTest/QTest>

#include <stdexcept>

namespace {

// A control that draws a red square and records its calls.
class TProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Paints = 0;
    int Created = 0;
    bool Fail = false;
    QStringList Log;

protected:
    void CreateWnd() override { ++Created; }
    void Paint() override {
        ++Paints;
        if (Fail)
            throw std::runtime_error("Paint failed");
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->Pen()->SetColor(clRed);
        Canvas()->Rectangle(0, 0, Width(), Height());
    }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        Log << QString("down %1 %2 %3,%4").arg(b).arg(s.Bits()).arg(x).arg(y);
        TCustomControl::MouseDown(b, s, x, y);
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
        Log << QString("up %1 %2 %3,%4").arg(b).arg(s.Bits()).arg(x).arg(y);
        TCustomControl::MouseUp(b, s, x, y);
    }
    void Click() override {
        Log << "click";
        TCustomControl::Click();
    }
    void DblClick() override {
        Log << "dblclick";
        TCustomControl::DblClick();
    }
};

QString Down(TShiftState s) {
    return QString("down %1 %2 5,7").arg(mbLeft).arg(s.Bits());
}
QString Up() {
    return QString("up %1 0 5,7").arg(mbLeft);
}

TEST_F(TWindowTest, RepaintPaintsOnceAndAGrabShowsThePicture) {
    TProbe probe;
    probe.SetBounds(0, 0, 40, 30);
    EXPECT_EQ(probe.Canvas()->Pixels(0, 0), clWhite);
    probe.Repaint();
    EXPECT_EQ(probe.Paints, 1);
    EXPECT_EQ(probe.Canvas()->Pixels(39, 29), clRed);
    const QImage picture = GrabWindow(&probe);
    EXPECT_EQ(probe.Created, 1);
    ASSERT_EQ(picture.size(), QSize(40, 30));
    EXPECT_EQ(picture.pixel(20, 15), qRgb(255, 0, 0));
    // Invalidate paints on the next loop turn, once for several calls.
    const int before = probe.Paints;
    probe.Invalidate();
    probe.Invalidate();
    EXPECT_EQ(probe.Paints, before);
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.Paints, before + 1);
    // Drawing outside Paint shows in the next picture.
    probe.Canvas()->Pen()->SetColor(clBlue);
    probe.Canvas()->MoveTo(0, 10);
    probe.Canvas()->LineTo(40, 10);
    EXPECT_EQ(GrabWindow(&probe).pixel(20, 10), qRgb(0, 0, 255));
}

// A picture that cannot be written whole (a full disk, a file-size limit) is reported, and the
// earlier picture stays as it was.
TEST_F(TWindowTest, AFailedPictureFileKeepsTheEarlierOne) {
    const auto noise = [](unsigned seed) {
        QImage image(120, 90, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                image.setPixel(x, y, seed >> 8);
            }
        return QPixmap::fromImage(image);
    };
    QLabel label;
    label.setPixmap(noise(1));
    ASSERT_TRUE(GrabWindowToPng(&label, QStringLiteral("window.png")));
    QFile file(QStringLiteral("window.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray earlier = file.readAll();
    file.close();
    ASSERT_GT(earlier.size(), 2000);
    label.setPixmap(noise(2));
    {
        const TFileSizeLimit limit(1000);
        EXPECT_FALSE(GrabWindowToPng(&label, QStringLiteral("window.png")));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
}

TEST_F(TWindowTest, SizeHooksAndNegativeSizes) {
    TProbe probe;
    QStringList log;
    probe.OnResize = [&](QObject*) {
        log << QString("resize %1x%2").arg(probe.Width()).arg(probe.Height());
    };
    probe.OnCanResize = [&](QObject*, int& w, int& h, bool& ok) {
        if (w > 100)
            ok = false;
        h = std::min(h, 50);
    };
    probe.SetBounds(5, 6, 80, 90);
    probe.SetBounds(5, 6, 200, 20);
    probe.SetBounds(5, 6, -4, 20);
    EXPECT_EQ(log, QStringList({"resize 80x50", "resize 0x20"}));
    EXPECT_EQ(probe.Left(), 5);
    EXPECT_TRUE(probe.Picture().Empty());
    EXPECT_FALSE(probe.Designing());
    probe.BeginLoading();
    EXPECT_TRUE(probe.Loading());
    probe.Loaded();
    EXPECT_FALSE(probe.Loading());
}

// The picture takes memory only once drawn on or shown, white at the size last applied; from
// then on it keeps what was drawn across resizes.
TEST_F(TWindowTest, PictureTakesMemoryOnFirstUse) {
    TCustomControl control; // its Paint draws nothing
    control.SetBounds(0, 0, 400, 400);
    control.SetBounds(0, 0, 40, 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(control.PictureBytes(), 0u);
    const TBitmap& picture = control.Picture();
    ASSERT_EQ(picture.Image().size(), QSize(40, 30));
    EXPECT_EQ(picture.Image().pixel(39, 29), qRgb(255, 255, 255));
    EXPECT_EQ(control.PictureBytes(), 40u * 30u * 4u);

    TProbe probe;
    probe.SetBounds(0, 0, 40, 30);
    EXPECT_EQ(probe.PictureBytes(), 0u);
    probe.Repaint(); // red all over
    probe.SetBounds(0, 0, 50, 20);
    EXPECT_EQ(probe.Picture().Image().pixel(39, 19), qRgb(255, 0, 0));
    EXPECT_EQ(probe.Picture().Image().pixel(45, 10), qRgb(255, 255, 255));
}

TEST_F(TWindowTest, ExceptionInPaintFromTheLoopIsShownOnce) {
    TProbe probe;
    probe.SetBounds(0, 0, 20, 20);
    QCoreApplication::processEvents();
    probe.Fail = true;
    probe.Invalidate();
    QCoreApplication::processEvents();
    GrabWindow(&probe); // showing the picture does not paint again
    QCoreApplication::processEvents();
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Paint failed"}));
}

TEST_F(TWindowTest, ClickAndDoubleClickOrder) {
    TProbe probe;
    probe.SetBounds(0, 0, 40, 30);
    int clicks = 0;
    probe.OnClick = [&](QObject*) { ++clicks; };
    QTest::mouseClick(&probe, Qt::LeftButton, {}, QPoint(5, 7));
    EXPECT_EQ(probe.Log, QStringList({Down({ssLeft}), "click", Up()}));
    EXPECT_EQ(clicks, 1);

    probe.Log.clear();
    QTest::mouseClick(&probe, Qt::LeftButton, {}, QPoint(5, 7));
    QTest::mouseDClick(&probe, Qt::LeftButton, {}, QPoint(5, 7));
    QTest::mouseRelease(&probe, Qt::LeftButton, {}, QPoint(5, 7));
    EXPECT_EQ(probe.Log, QStringList({Down({ssLeft}), "click", Up(), "dblclick",
                                      Down({ssLeft, ssDouble}), Up()}));

    // A platform that reports the second press and then the double click gives the same order.
    probe.Log.clear();
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons, quint64 time) {
        QMouseEvent e(type, QPointF(5, 7), QPointF(5, 7), Qt::LeftButton, buttons, {});
        e.setTimestamp(time);
        QCoreApplication::sendEvent(&probe, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, 100000);
    send(QEvent::MouseButtonRelease, Qt::NoButton, 100050);
    send(QEvent::MouseButtonPress, Qt::LeftButton, 100100);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, 100100);
    send(QEvent::MouseButtonRelease, Qt::NoButton, 100150);
    EXPECT_EQ(probe.Log, QStringList({Down({ssLeft}), "click", Up(), "dblclick",
                                      Down({ssLeft, ssDouble}), Up()}));
}

TEST_F(TWindowTest, MovesWithoutButtonsWheelKeysAndRightButton) {
    TProbe probe;
    probe.SetBounds(0, 0, 40, 30);
    QStringList log;
    probe.OnMouseMove = [&](QObject*, TShiftState s, int x, int y) {
        log << QString("move %1 %2,%3").arg(s.Bits()).arg(x).arg(y);
    };
    probe.OnMouseWheel = [&](QObject*, TShiftState, int delta, TPoint, bool& handled) {
        log << QString("wheel %1").arg(delta);
        handled = true;
    };
    probe.OnKeyDown = [&](QObject*, int& key, TShiftState s) {
        log << QString("key %1 %2").arg(key).arg(s.Bits());
    };
    probe.OnKeyPress = [&](QObject*, QChar& c) { log << QString("char ") + c; };
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), QPointF(3, 4), Qt::NoButton, Qt::NoButton,
                     {});
    QCoreApplication::sendEvent(&probe, &move);
    QWheelEvent wheel(QPointF(3, 4), QPointF(3, 4), QPoint(), QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&probe, &wheel);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    QCoreApplication::sendEvent(&probe, &key);
    EXPECT_EQ(log, QStringList(
                       {"move 0 3,4", "wheel 120", QString("key %1 1").arg(Qt::Key_A), "char A"}));
    probe.Log.clear();
    QTest::mouseClick(&probe, Qt::RightButton, Qt::ControlModifier, QPoint(5, 7));
    const TShiftState down{ssCtrl, ssRight}, up{ssCtrl};
    EXPECT_EQ(probe.Log, QStringList({QString("down %1 %2 5,7").arg(mbRight).arg(down.Bits()),
                                      QString("up %1 %2 5,7").arg(mbRight).arg(up.Bits())}));
}

} // namespace
