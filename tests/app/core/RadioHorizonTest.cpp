#include "RadioHorizon.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <sys/stat.h>

namespace {

// The default horizon with sector 3 (60-90 degrees) raised to 20 degrees.
TRadioHorizon RaisedSector3() {
    TRadioHorizon horizon;
    horizon.HorizonMinElevations[2] = 20;
    return horizon;
}

class HorizonFileTest : public TTempDirTest {
protected:
    const QString Name = QStringLiteral("Sorvan_horizon.txt");
    const QString File = Path(Name);
};
} // namespace

TEST(AboveRadioHorizon, SectorLimitsAndMinimumElevations) {
    const TRadioHorizon flat;
    const TRadioHorizon raised = RaisedSector3();
    struct Case {
        const TRadioHorizon& Horizon;
        int Azimuth;
        int Elevation;
        bool Above;
    };
    const Case cases[] = {
        {flat, 0, 0, true},     {flat, 359, 0, true},    {flat, 10, -1, false},
        {flat, 180, 90, true},  {raised, 60, 19, false}, {raised, 89, 20, true},
        {raised, 90, 0, true},  {raised, 59, 0, true},   {raised, 75, -5, false},
        {flat, 361, 10, false}, {flat, -1, 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Horizon.AboveRadioHorizon(c.Azimuth, c.Elevation), c.Above)
            << c.Azimuth << ", " << c.Elevation;
}

TEST(AboveRadioHorizon, AzimuthOf360IsDueNorth) {
    TRadioHorizon horizon;
    EXPECT_TRUE(horizon.AboveRadioHorizon(360, 0));
    horizon.HorizonMinElevations[0] = 15; // sector 1 starts at north
    EXPECT_FALSE(horizon.AboveRadioHorizon(360, 14));
    EXPECT_TRUE(horizon.AboveRadioHorizon(360, 15));
}

TEST_F(HorizonFileTest, RoundTripsTwentyFiveLinesWithoutFinalLineEnd) {
    TRadioHorizon horizon;
    horizon.HorizonMinElevations = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -12};
    WriteHorizonFile(File, horizon);

    const QByteArray bytes = Content(Name);
    EXPECT_EQ(bytes,
              "0\r\n30\r\n60\r\n90\r\n120\r\n150\r\n180\r\n210\r\n240\r\n270\r\n300\r\n330\r\n"
              "360\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n-12");
    EXPECT_EQ(bytes.count("\r\n"), 24);

    TRadioHorizon read;
    ASSERT_TRUE(ReadHorizonFile(File, read));
    EXPECT_EQ(read, horizon);
    EXPECT_FALSE(QFile::exists(File + QStringLiteral(".tmp")));
}

TEST_F(HorizonFileTest, ReadsLineFeedFilesAndMissingFileLeavesDefaults) {
    TRadioHorizon read;
    EXPECT_FALSE(ReadHorizonFile(File, read));
    EXPECT_EQ(read, TRadioHorizon());

    QByteArray lines;
    for (int k = 0; k <= 12; ++k)
        lines += QByteArray::number(k * 25) + '\n';
    for (int k = 0; k < 12; ++k)
        lines += QByteArray::number(k) + '\n';
    Write(Name, lines);
    ASSERT_TRUE(ReadHorizonFile(File, read));
    EXPECT_EQ(read.HorizonAzimuthLimits[12], 300);
    EXPECT_EQ(read.HorizonMinElevations[11], 11);
}

TEST_F(HorizonFileTest, LineThatIsNoIntegerIsConversionErrorAndChangesNothing) {
    QByteArray lines;
    for (int k = 0; k < 25; ++k)
        lines += (k == 14 ? QByteArray("ten") : QByteArray::number(k)) + "\r\n";
    Write(Name, lines);
    TRadioHorizon read = RaisedSector3();
    try {
        ReadHorizonFile(File, read);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'ten' is not a valid integer value"));
    }
    EXPECT_EQ(read, RaisedSector3());

    // Only 24 lines: the 25th is missing.
    lines.clear();
    for (int k = 0; k < 24; ++k)
        lines += QByteArray::number(k) + "\r\n";
    Write(Name, lines);
    EXPECT_THROW(ReadHorizonFile(File, read), EConvertError);
    EXPECT_EQ(read, RaisedSector3());
}

// The horizon file may turn into a pipe at any moment of the read: the reader then answers as
// for a file it cannot read, the horizon untouched, never with an error to show.
TEST_F(HorizonFileTest, AFileThatBecomesAPipeMeanwhileIsNotReadAndRaisesNothing) {
    for (const int swapAt : {1, 2}) {
        SCOPED_TRACE(swapAt);
        WriteHorizonFile(File, RaisedSector3());
        const QByteArray pipe = QFile::encodeName(Path("pipe"));
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        int opens = 0;
        OnFileGateOpenHook = [&](const QString&) {
            if (++opens == swapAt) {
                ASSERT_EQ(std::rename(pipe.constData(), QFile::encodeName(File).constData()), 0);
            }
        };
        TRadioHorizon horizon;
        bool read = false;
        EXPECT_NO_THROW(read = ReadHorizonFile(File, horizon));
        OnFileGateOpenHook = nullptr;
        EXPECT_EQ(read, opens < swapAt);
        EXPECT_EQ(horizon, read ? RaisedSector3() : TRadioHorizon());
        ::unlink(QFile::encodeName(File).constData());
        ::unlink(pipe.constData());
    }
}
