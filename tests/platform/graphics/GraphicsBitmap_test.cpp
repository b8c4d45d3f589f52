// Bitmaps: size, scan lines, files, and transfers with the copy modes.

#include "GraphicsTestSupport.h"
#include "RunsAsRoot.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(GraphicsBitmap, CopyModesCombineColourChannelsAndKeepThePictureOpaque) {
    struct Case {
        TCopyMode Mode;
        TColor Expected;
    };
    const Case cases[] = {{cmSrcCopy, 0x0F0F0F},
                          {cmSrcAnd, 0x020406},
                          {cmSrcPaint, 0x1F3F5F},
                          {cmSrcInvert, 0x1D3B59}};
    auto source = FilledBitmap(4, 4, 0x0F0F0F);
    for (const Case& k : cases) {
        auto dest = FilledBitmap(4, 4, 0x123456);
        dest->Canvas()->SetCopyMode(k.Mode);
        dest->Canvas()->CopyRect({0, 0, 4, 4}, source->Canvas(), {0, 0, 4, 4});
        EXPECT_EQ(dest->Canvas()->Pixels(2, 2), k.Expected) << k.Mode;
        EXPECT_EQ(dest->ScanLine(2)[3], 0xFF) << k.Mode; // alpha
    }
}

TEST(GraphicsBitmap, StretchDrawTakesTheNearestPixel) {
    TBitmap small(2, 2);
    const TColor colours[4] = {clRed, clLime, clBlue, clYellow};
    for (int i = 0; i < 4; ++i)
        small.Canvas()->SetPixels(i % 2, i / 2, colours[i]);
    auto big = FilledBitmap(4, 4);
    big->Canvas()->StretchDraw({0, 0, 4, 4}, &small);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(big->Canvas()->Pixels(x, y), colours[(y / 2) * 2 + x / 2]) << x << "," << y;
    // Draw keeps the size; parts outside the target are left out.
    auto target = FilledBitmap(3, 3);
    target->Canvas()->Draw(2, 2, &small);
    EXPECT_EQ(target->Canvas()->Pixels(2, 2), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(1, 1), clWhite);
}

TEST(GraphicsBitmap, ScanLineHoldsThePixelsAsBlueGreenRedAlpha) {
    auto bmp = FilledBitmap(5, 3);
    bmp->Canvas()->SetPixels(4, 2, 0x123456);
    bmp->Canvas()->Pen()->SetColor(0xABCDEF);
    bmp->Canvas()->MoveTo(0, 1);
    bmp->Canvas()->LineTo(5, 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            const std::uint8_t* p = bmp->ScanLine(r) + 4 * c;
            const TColor colour = bmp->Canvas()->Pixels(c, r);
            EXPECT_EQ(p[0], (colour >> 16) & 0xFF);
            EXPECT_EQ(p[1], (colour >> 8) & 0xFF);
            EXPECT_EQ(p[2], colour & 0xFF);
            EXPECT_EQ(p[3], 0xFF);
        }
    EXPECT_EQ(bmp->ScanLine(2)[16], 0x12); // blue of $123456
    EXPECT_GT(bmp->ScanLine(1) - bmp->ScanLine(0), 0);
    EXPECT_THROW(bmp->ScanLine(3), EInvalidGraphicOperation);
    EXPECT_THROW(bmp->ScanLine(-1), EInvalidGraphicOperation);
}

TEST(GraphicsBitmap, SizesBelowZeroCountAsZeroAndEmptyPicturesDrawNothing) {
    TBitmap bmp(-5, 10);
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_EQ(bmp.Height(), 10);
    EXPECT_TRUE(bmp.Empty());
    bmp.Canvas()->Rectangle(0, 0, 5, 5);
    bmp.Canvas()->TextOut(0, 0, "x");
    EXPECT_EQ(bmp.Canvas()->Pixels(0, 0), 0xFFFFFFFFu);
    auto target = FilledBitmap(4, 4);
    target->Canvas()->Draw(0, 0, &bmp);
    target->Canvas()->Draw(0, 0, nullptr);
    target->Canvas()->StretchDraw({0, 0, 4, 4}, nullptr);
    target->Canvas()->CopyRect({0, 0, 4, 4}, bmp.Canvas(), {0, 0, 4, 4});
    EXPECT_EQ(CountNot(*target, clWhite, 0, 0, 4, 4), 0);
    // Growing keeps the picture; new pixels are white.
    target->Canvas()->SetPixels(1, 1, clRed);
    target->SetSize(6, 6);
    EXPECT_EQ(target->Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(5, 5), clWhite);
}

TEST(GraphicsBitmap, FilesRoundTripAndUnreadableFilesRaiseWithTheirName) {
    QTemporaryDir dir;
    auto bmp = FilledBitmap(7, 5, 0x204080);
    bmp->Canvas()->SetPixels(6, 4, clRed);
    const QString bmpFile = dir.filePath("picture.bmp");
    bmp->SaveToFile(bmpFile);
    QFile file(bmpFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), "BM");
    file.close();

    for (const char* format : {"BMP", "PNG", "JPEG"}) {
        const QString name = dir.filePath(QString("copy.") + format);
        ASSERT_TRUE(bmp->Image().save(name, format, 100));
        TBitmap loaded;
        loaded.LoadFromFile(name);
        EXPECT_EQ(loaded.Width(), 7) << format;
        EXPECT_EQ(loaded.Height(), 5) << format;
        if (QString(format) != "JPEG") {
            EXPECT_EQ(loaded.Canvas()->Pixels(6, 4), clRed) << format;
        }
    }

    const QString missing = dir.filePath("missing.png");
    try {
        TBitmap loaded;
        loaded.LoadFromFile(missing);
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_TRUE(e.Message().contains(missing)) << e.what();
    }
    QFile junk(dir.filePath("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    TBitmap loaded;
    EXPECT_THROW(loaded.LoadFromFile(junk.fileName()), EInvalidGraphic);
}

// A picture saved over another account's file in a shared folder is refused in the file
// gate's words, and the file stays as it was.
TEST(GraphicsBitmap, SaveOverAnotherAccountsFileIsRefusedInTheGatesWords) {
    ASSERT_TRUE(RunsAsRoot());
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(folder.constData(), 01777), 0);
    ASSERT_EQ(::chown(folder.constData(), 65533, 65533), 0); // shared, of another account
    const QString name = dir.filePath("picture.bmp");
    QFile other(name);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("account 65534 own work");
    other.close();
    ASSERT_EQ(::chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    try {
        FilledBitmap(3, 3)->SaveToFile(name);
        FAIL() << "saved over another account's file";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message().toStdString(), ("Cannot write the picture \"" + name +
                                              "\": Another account's file in a shared folder")
                                                 .toStdString());
    }
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "account 65534 own work");
}

TEST(GraphicsBitmap, AssignCopiesThePictureAndCopiesSeeEarlierDrawing) {
    auto a = FilledBitmap(4, 4);
    a->Canvas()->SetPixels(0, 0, clBlue);
    a->Canvas()->Brush()->SetColor(clRed);
    a->Canvas()->Rectangle(1, 1, 4, 4);
    TBitmap b;
    b.Assign(a.get());
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(b.Canvas()->Pixels(2, 2), clRed);
    b.Canvas()->SetPixels(0, 0, clLime);
    EXPECT_EQ(a->Canvas()->Pixels(0, 0), clBlue);
    // Copying within one picture reads the area as it was before the copy.
    a->Canvas()->CopyRect({0, 0, 3, 3}, a->Canvas(), {1, 1, 4, 4});
    EXPECT_EQ(a->Canvas()->Pixels(0, 0), clBlack);
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

} // namespace
