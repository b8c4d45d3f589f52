// The Sun-noise window's solar flux list, driven as a user does: the main window's "CALCULATE
// Noise Y-Factor", then the window's download and previous-day buttons, against a local FTP
// server (tests/platform/net/ftp_server.py) or the list on file.

#include "SkyFixture.h"

#include "NaturalSpline.h"
#include "NetTestSupport.h"
#include "NoiseChartWindow.h"
#include "RtlNumText.h"
#include "SunNoiseWindow.h"
#include "TestSupport.h"

#include <QMouseEvent>
#include <QTest>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kDownloadFailed =
    "ERROR accessing NOAA ftp site for real time sun flux data. Please try later.";
const QString kFewReadings =
    "WARNING : Observatories have reported a low number of readings for the current day.\n"
    "Derived calculations may be incorrect.\n\nYou may try to use data from the previous day. ";
const QString kNotUpdated = "WARNING : Observatories did not update Sun Flow database yet.\n\n"
                            "You may try to use data from the previous day.";
const QString kTooFewKnots =
    "ERROR : the best set holds fewer than two readings above 0; the sun flux cannot be "
    "interpolated.\n\nYou may try to use data from the previous day.";
const QString kDownloadCaption = "Download latest sun flow data and calculate sun noise ";

// The list of 20 and 21 February 2025 in the server's layout.
QByteArray RadList() {
    QFile file(QStringLiteral(SORVAN_FLUX_TEST_LIST));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The first 15 lines of rad.txt, then a day dated "2025 Feb 20" whose frequency lines hold
// `stations` (one column of nine readings per station) in the server's layout.
QByteArray PreviousDayList(const std::array<std::array<QString, 9>, 7>& stations) {
    const QList<QByteArray> rad = RadList().split('\n');
    QByteArray list;
    for (int line = 0; line < 15; ++line)
        list += rad[line] + '\n';
    list += "2025 Feb 20\n";
    const char* labels[] = {"245", "410", "610", "1415", "2695", "2800", "4995", "8800", "15400"};
    for (int f = 0; f < 9; ++f) {
        QString line = QString::fromLatin1(labels[f]).rightJustified(6);
        for (int s = 0; s < 7; ++s)
            line += stations[s][f].rightJustified(s == 0 ? 9 : 10);
        list += line.toLatin1() + '\n';
    }
    return list;
}

const std::array<QString, 9> kMissing = {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"};

} // namespace

class TSunFluxWindow : public TSkyTest {
protected:
    void SetUp() override {
        TSkyTest::SetUp();
        FSavedNet = NetSettings();
        SetTestTimeouts(NetSettings());
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(QDir().mkpath(FRoot.filePath("pub/lists/radio")));
    }

    void TearDown() override {
        FServer.Stop();
        NetSettings() = FSavedNet;
        TSkyTest::TearDown();
    }

    // Starts the FTP server with `list` as /pub/lists/radio/rad.txt (none when empty) and
    // points the solar flux host at it.
    void ServeList(const QByteArray& list, const QStringList& extra = {}) {
        if (!list.isEmpty())
            WriteFileBytes(FRoot.filePath("pub/lists/radio/rad.txt"), list);
        ASSERT_TRUE(FServer.Start(TestPython(), QStringList{TestScript("ftp_server.py"), "--root",
                                                            FRoot.path(), "--log", CommandLog()} +
                                                    extra))
            << FServer.Error().toStdString();
        NetSettings().SunFluxFtpHost = "127.0.0.1";
        NetSettings().SunFluxFtpPort = FServer.Port();
    }
    // Serves the list on the address listenOn and names the server in SORVAN_SUNFLUX_FTP as
    // variableHost with the port; then downloads the latest day.
    void DownloadFromTheServerOfTheEnvironment(const QString& listenOn,
                                               const QString& variableHost);
    QString CommandLog() const { return FRoot.filePath("commands.log"); }
    QStringList Commands() const {
        return QString::fromLatin1(ReadFileBytes(CommandLog())).split(u'\n', Qt::SkipEmptyParts);
    }

    // The main window's "CALCULATE Noise Y-Factor" at a frequency (MHz).
    void Launch(const QString& frequency = "1296") {
        Form1->Edit4->SetText(frequency);
        Form1->Button30->Click();
        ASSERT_TRUE(Form35->isVisible());
        Dialogs.Reset();
    }

    static QStringList GridColumn(int column) {
        QStringList texts;
        for (int row = 3; row <= 11; ++row)
            texts.append(Form35->StringGrid1->Cells(column, row));
        return texts;
    }
    static QStringList GridRow(int row) {
        QStringList texts;
        for (int column = 1; column <= 10; ++column)
            texts.append(Form35->StringGrid1->Cells(column, row));
        return texts;
    }

    // The grid shows the list of 21 February 2025 with station 1 as the best set.
    static void ExpectLatestDayShown() {
        TStringGrid* grid = Form35->StringGrid1;
        EXPECT_EQ(grid->Cells(0, 0), "2025 Feb 21");
        EXPECT_EQ(GridRow(1),
                  QStringList({"Learmonth ", " San Vito ", " Sag Hill ", "Penticton ", " Penticton",
                               "  Palehua ", " Pentict", "", "Best set ", ""}));
        EXPECT_EQ(grid->Cells(10, 1), "");
        EXPECT_EQ(grid->Cells(0, 2), "Mhz ");
        EXPECT_EQ(GridColumn(0),
                  QStringList({"  245     ", "  410     ", "  610     ", " 1415     ", " 2695     ",
                               " 2800     ", " 4995     ", " 8800     ", "15400     "}));
        EXPECT_EQ(grid->Cells(1, 3), "     30   ");
        EXPECT_EQ(grid->Cells(7, 11), "       -1");
        EXPECT_EQ(GridColumn(9),
                  QStringList({"30", "46", "77", "132", "181", "-1", "206", "287", "571"}));
        EXPECT_NEAR(SunFlux, 1282316.26, 0.01);
    }

    QTemporaryDir FRoot;
    TLocalServer FServer;

private:
    TNetSettings FSavedNet;
};

TEST_F(TSunFluxWindow, DownloadsTheLatestListAndInterpolatesTheBestStation) {
    // Paced replies make the transfer last long enough for the wait hook to see the caption.
    ServeList(RadList(), {"--pace", "0.005"});
    WriteFile("SunFlowNoaa.txt", "the list of an earlier day\n");
    Launch();
    EXPECT_FALSE(Form35->Button12->Enabled());

    QStringList captionsDuringTransfer;
    NetSettings().OnWait = [&] { captionsDuringTransfer.append(Form35->Button3->Caption()); };
    NetSettings().WaitHookIntervalMs = 1;
    Form35->Button3->Click();
    NetSettings().OnWait = {};

    // The server saw the anonymous log-in, the folder, passive mode and the list's name.
    const QStringList commands = Commands();
    EXPECT_TRUE(commands.contains("USER anonymous")) << commands.join(" | ").toStdString();
    EXPECT_TRUE(commands.contains("PASS " + NetSettings().SunFluxFtpPassword));
    EXPECT_EQ(NetSettings().SunFluxFtpPassword.size(), 32);
    EXPECT_TRUE(commands.contains("CWD /pub/lists/radio"));
    EXPECT_TRUE(commands.contains("EPSV") || commands.contains("PASV"));
    EXPECT_TRUE(commands.contains("RETR rad.txt"));
    EXPECT_EQ(ReadFile("SunFlowNoaa.txt"), RadList());

    ASSERT_FALSE(captionsDuringTransfer.isEmpty());
    captionsDuringTransfer.removeDuplicates();
    EXPECT_EQ(captionsDuringTransfer, QStringList({"Downloading"}));
    EXPECT_EQ(Form35->Button3->Caption(), kDownloadCaption);
    EXPECT_TRUE(Form35->Button4->Enabled());
    EXPECT_TRUE(Form35->Button12->Enabled());
    EXPECT_TRUE(Form35->Edit4->Enabled());
    EXPECT_TRUE(Form35->Edit5->Enabled());
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(SunFluxSkipLines, 15);
    ExpectLatestDayShown();
    Grab(Form35, "SunFluxWindow");

    // The previous day, from the list now on file.
    Form35->Button12->Click();
    EXPECT_EQ(SunFluxSkipLines, 3);
    EXPECT_EQ(Form35->StringGrid1->Cells(0, 0), "2025 Feb 20");
    EXPECT_EQ(GridColumn(9),
              QStringList({"26", "43", "74", "128", "173", "-1", "198", "278", "564"}));
    EXPECT_NEAR(SunFlux / 10000, 124.4429, 5e-5);
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

// A connection that fails, at once or half way through the list, leaves the list on file as it
// was, and the calculation runs on it.
TEST_F(TSunFluxWindow, FailedConnectionsUseTheListOnFile) {
    QByteArray newer = RadList();
    newer.replace("2025 Feb 21", "2025 Feb 22");
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut half way" : "no server");
        TRefusingPort refusing;
        if (cut) {
            ServeList(newer, {"--cut", "rad.txt"});
        } else {
            NetSettings().SunFluxFtpHost = "127.0.0.1";
            NetSettings().SunFluxFtpPort = refusing.Port();
        }
        WriteFile("SunFlowNoaa.txt", RadList());
        Launch();

        Form35->Button3->Click();
        EXPECT_EQ(Dialogs.Texts(), QStringList({kDownloadFailed}));
        EXPECT_EQ(ReadFile("SunFlowNoaa.txt"), RadList());
        EXPECT_EQ(
            QDir(WorkDir()).entryList(QStringList{"SunFlowNoaa*"}, QDir::Files | QDir::Hidden),
            QStringList({"SunFlowNoaa.txt"}));
        EXPECT_TRUE(Form35->Button12->Enabled());
        EXPECT_EQ(Form35->Button3->Caption(), kDownloadCaption);
        ExpectLatestDayShown();
        FServer.Stop();
    }
}

// A failed connection with no list on file: one message, which says that there is no list, and
// the window closes as it does when a downloaded list does not read.
TEST_F(TSunFluxWindow, FailedConnectionWithoutAListOnFileSaysSoOnceAndCloses) {
    TRefusingPort refusing;
    NetSettings().SunFluxFtpHost = "127.0.0.1";
    NetSettings().SunFluxFtpPort = refusing.Port();
    Launch();

    Form35->Button3->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({kDownloadFailed + "\n\nThere is no list on file."}));
    EXPECT_FALSE(Form35->isVisible());
    EXPECT_EQ(Form35->StringGrid1->Cells(0, 0), "");
    EXPECT_FALSE(Form35->Button5->Enabled());
    EXPECT_TRUE(Form35->Button12->Enabled());
    EXPECT_EQ(Form35->Button3->Caption(), kDownloadCaption);
    EXPECT_EQ(QDir(WorkDir()).entryList(QStringList{"SunFlowNoaa*"}, QDir::Files | QDir::Hidden),
              QStringList());
}

// A list that arrives whole but does not read (here cut after line 30) does not take the place of
// the list on file: the window says why and calculates with the list on file; without one, it
// says that there is none and closes, and no list is left on file.
TEST_F(TSunFluxWindow, DownloadedListThatDoesNotReadKeepsTheListOnFile) {
    const QList<QByteArray> rad = RadList().split('\n');
    ServeList(rad.mid(0, 30).join('\n') + '\n');
    const QString unread = "The sun flux list just downloaded does not read, so it was not saved:\n"
                           "rad.txt, line 31: The sun flux data file ends at line 30; line 31 is "
                           "missing.";
    for (const bool listOnFile : {true, false}) {
        SCOPED_TRACE(listOnFile ? "a list on file" : "no list on file");
        QFile::remove(WorkFile("SunFlowNoaa.txt"));
        if (listOnFile)
            WriteFile("SunFlowNoaa.txt", RadList());
        Launch();

        Form35->Button3->Click();
        const QStringList files =
            QDir(WorkDir()).entryList(QStringList{"SunFlowNoaa*"}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(Form35->Button3->Caption(), kDownloadCaption);
        EXPECT_TRUE(Form35->Button12->Enabled());
        if (listOnFile) {
            EXPECT_EQ(Dialogs.Texts(), QStringList({unread + "\n\nThe list on file is used."}));
            EXPECT_EQ(ReadFile("SunFlowNoaa.txt"), RadList());
            EXPECT_EQ(files, QStringList({"SunFlowNoaa.txt"}));
            ExpectLatestDayShown();
        } else {
            // One message says it all: no disk or permission fault is blamed.
            EXPECT_EQ(Dialogs.Texts(), QStringList({unread + "\n\nThere is no list on file."}));
            EXPECT_EQ(files, QStringList());
            EXPECT_FALSE(Form35->isVisible());
            EXPECT_EQ(Form35->StringGrid1->Cells(0, 0), "");
            EXPECT_FALSE(Form35->Button5->Enabled());
        }
    }
}

// A refusal by the server is not the window's to handle: it reaches the error display, and the
// list on file stays as it was and is not read.
TEST_F(TSunFluxWindow, RefusedListReachesTheErrorDisplay) {
    ServeList({});
    WriteFile("SunFlowNoaa.txt", RadList());
    Launch();
    const QString caption = Form35->Button3->Caption();

    Form35->Button3->Click();
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Shown()[0].Kind, dkError);
    EXPECT_TRUE(Dialogs.Shown()[0].Text.startsWith("550 "))
        << Dialogs.Shown()[0].Text.toStdString();
    EXPECT_EQ(ReadFile("SunFlowNoaa.txt"), RadList());
    EXPECT_EQ(Form35->StringGrid1->Cells(0, 0), "");
    EXPECT_FALSE(Form35->Button12->Enabled());
    EXPECT_EQ(Form35->Button3->Caption(), caption);
}

TEST_F(TSunFluxWindow, ConstructionFollowsTheConnectionAndTheListOnFile) {
    for (const bool connected : {false, true})
        for (const bool listOnFile : {false, true}) {
            SCOPED_TRACE(QString("connected %1, list on file %2")
                             .arg(connected)
                             .arg(listOnFile)
                             .toStdString());
            Form1->InternetAvailable = connected;
            QFile::remove(WorkFile("SunFlowNoaa.txt"));
            if (listOnFile)
                WriteFile("SunFlowNoaa.txt", RadList());
            App->CreateForm(Form35);
            EXPECT_EQ(Form35->Button3->Enabled(), connected);
            EXPECT_EQ(Form35->Button4->Enabled(), listOnFile);
            EXPECT_EQ(Form35->Button4->Caption(),
                      listOnFile ? "Calculate sun noise   ( with sun flow data on file )"
                                 : "Calculate Noise Y-factor for sun");
            EXPECT_EQ(SunFluxSkipLines, 0);
        }
}

TEST_F(TSunFluxWindow, NoListOnFileClosesTheWindow) {
    Launch();
    Form35->Button12->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({"ERROR : unable to create Sun flux data file."}));
    EXPECT_FALSE(Form35->isVisible());
    EXPECT_EQ(Form35->StringGrid1->Cells(0, 0), "");
}

TEST_F(TSunFluxWindow, StationChoiceWarningsAndStops) {
    const std::array<QString, 9> full = {"30",  "46",  "77",  "132", "181",
                                         "190", "206", "287", "571"};
    std::array<QString, 9> missOne = full;
    missOne[2] = "-1";
    std::array<QString, 9> missTwo = full;
    missTwo[0] = missTwo[8] = "-1";
    const std::array<QString, 9> four = {"-1", "46", "-1", "132", "-1", "-1", "206", "-1", "571"};
    const std::array<QString, 9> zeros = {"0", "0", "-1", "0", "0", "0", "0", "-5", "571"};
    struct Case {
        const char* name;
        std::array<std::array<QString, 9>, 7> stations;
        QStringList bestSet;
        QStringList messages;
        std::vector<double> knotsX, knotsY; // empty: no flux computed
    };
    const Case cases[] = {
        {"stations 2 and 5 miss one each",
         {missTwo, missOne, missTwo, kMissing, missOne, missTwo, missTwo},
         {"30", "46", "-1", "132", "181", "190", "206", "287", "571"},
         {},
         {245, 410, 1415, 2695, 2800, 4995, 8800, 15400},
         {30, 46, 132, 181, 190, 206, 287, 571}},
        {"nothing reported",
         {kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing},
         {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"},
         {kFewReadings, kNotUpdated},
         {},
         {}},
        {"four usable readings",
         {four, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing},
         {"-1", "46", "-1", "132", "-1", "-1", "206", "-1", "571"},
         {kFewReadings},
         {410, 1415, 4995, 15400},
         {46, 132, 206, 571}},
        {"one reading above 0",
         {zeros, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing},
         {"0", "0", "-1", "0", "0", "0", "0", "-5", "571"},
         {kFewReadings, kTooFewKnots},
         {},
         {}},
    };
    WriteFile("SunFlowNoaa.txt", RadList());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        SunFlux = -7;
        WriteFile("SunFlowNoaa.txt", PreviousDayList(c.stations));
        Form35->Button12->Click();
        EXPECT_EQ(Form35->StringGrid1->Cells(0, 0), "2025 Feb 20");
        EXPECT_EQ(GridColumn(9), c.bestSet);
        EXPECT_EQ(Dialogs.Texts(), c.messages);
        if (c.knotsX.empty()) {
            // No flux: nothing of an earlier calculation stays either.
            EXPECT_EQ(SunFlux, 0);
            EXPECT_EQ(Form35->Edit2->Text(), "");
        } else {
            spline expected;
            expected.fit(c.knotsX, c.knotsY);
            EXPECT_NEAR(SunFlux, expected.value_at(1296) * 10000, 1e-6);
        }
    }
}

// A list that cannot be read as a list stops at the error display; nothing of it stays on
// screen, nor the results of an earlier calculation.
TEST_F(TSunFluxWindow, BadListsReachTheErrorDisplay) {
    std::array<QString, 9> bad = {"30", "46", "77", "13z", "181", "190", "206", "287", "571"};
    const struct {
        const char* name;
        QByteArray list;
        QString error;
        int lastRow; // the last grid row shown
    } cases[] = {
        {"a field that is not a number",
         PreviousDayList({bad, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing}),
         "SunFlowNoaa.txt, line 20: '    13z   ' is not a valid floating point value", 6},
        {"a list cut short", RadList().left(RadList().indexOf("  2695")),
         "SunFlowNoaa.txt, line 21: The sun flux data file ends at line 20; line 21 is missing.",
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        WriteFile("SunFlowNoaa.txt", RadList());
        Form35->Button12->Click(); // a good calculation first
        ASSERT_GT(SunFlux, 0);
        Dialogs.Reset();
        WriteFile("SunFlowNoaa.txt", c.list);
        Form35->Button12->Click();
        ASSERT_EQ(Dialogs.Shown().size(), 1u);
        EXPECT_EQ(Dialogs.Shown()[0].Kind, dkError);
        EXPECT_EQ(Dialogs.Shown()[0].Text, c.error);
        for (int row = 0; row <= c.lastRow + 1; ++row)
            EXPECT_EQ(GridRow(row), QStringList(10, "")) << row;
        EXPECT_EQ(Form35->StringGrid1->Cells(0, 0), "");
        EXPECT_EQ(SunFlux, 0);
        EXPECT_EQ(SunExpectedNoise, 0);
        EXPECT_EQ(Form35->Edit2->Text(), "");
        EXPECT_EQ(Form35->Edit3->Text(), "");
    }
}

// The program pointed at another server through SORVAN_SUNFLUX_FTP, as an observer points it at
// a mirror: the settings made at start-up take the variable over the build's default, and the
// Sun-noise window downloads the list from there.
void TSunFluxWindow::DownloadFromTheServerOfTheEnvironment(const QString& listenOn,
                                                           const QString& variableHost) {
    ServeList(RadList(), {"--host", listenOn});
    const int port = NetSettings().SunFluxFtpPort;
    const TNetSettings timeouts = NetSettings();
    qputenv("SORVAN_SUNFLUX_FTP", (variableHost + ':' + QString::number(port)).toLatin1());
    NetSettings() = EnvironmentNetSettings();
    qunsetenv("SORVAN_SUNFLUX_FTP");
    NetSettings().ConnectTimeoutMs = timeouts.ConnectTimeoutMs;
    NetSettings().StallTimeoutMs = timeouts.StallTimeoutMs;
    NetSettings().TotalTimeoutMs = timeouts.TotalTimeoutMs;
    ASSERT_EQ(NetSettings().SunFluxFtpHost, listenOn);
    ASSERT_EQ(NetSettings().SunFluxFtpPort, port);

    Launch();
    Form35->Button3->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    ExpectLatestDayShown();
    EXPECT_TRUE(Commands().contains("RETR rad.txt")) << Commands().join('|').toStdString();
}

TEST_F(TSunFluxWindow, ServerChosenThroughTheEnvironment) {
    DownloadFromTheServerOfTheEnvironment("127.0.0.1", "127.0.0.1");
}

// The documented form of an IPv6 server, "[::1]:2121".
TEST_F(TSunFluxWindow, Ipv6ServerChosenThroughTheEnvironment) {
    ASSERT_TRUE(HasIpv6Loopback()) << "the test needs the IPv6 loopback address ::1";
    DownloadFromTheServerOfTheEnvironment("::1", "[::1]");
}

// The road of one measurement: the main window's calculation, the Sun-noise window's download
// from the local server, a measured value saved, "Plot " and the mouse over the new record.
TEST_F(TSunFluxWindow, OneMeasurementFromTheMainWindowToTheChart) {
    ServeList(RadList());
    Form1->Edit4->SetText("1296");
    Form1->Button1->Click(); // "CALCULATE"
    Launch();                // "CALCULATE Noise Y-Factor"
    Form35->Button3->Click();
    ASSERT_EQ(Dialogs.Texts(), QStringList());
    ASSERT_GT(SunExpectedNoise, 1);
    EXPECT_EQ(Form35->Edit3->Text(), FormatFloat("###0.00", SunExpectedNoise));

    const QString measured = QString::number(SunExpectedNoise - 0.75, 'f', 2);
    Form35->Edit4->selectAll();
    QTest::keyClicks(Form35->Edit4, measured);
    Form35->Edit5->selectAll();
    QTest::keyClicks(Form35->Edit5, "road test");
    Form35->Button5->Click();
    ASSERT_EQ(NoiseRecordCounter, 1);

    Form35->Button10->Click(); // "Plot "
    ASSERT_TRUE(Form53->isVisible());
    ASSERT_TRUE(Form53->ShowsMeasured);
    ASSERT_EQ(Form53->RChart1->NumItems(), 3); // pen, line of zero length, mark
    EXPECT_FLOAT_EQ(Form53->RChart1->GetChartItem(2).y, measured.toFloat());

    // The pointer over record 1: the first pixel at or right of x = 1.
    TCustomRChart* chart = Form53->RChart1;
    int px = 0, py = 0;
    chart->R2M(3, 1.0, measured.toDouble(), px, py);
    double wx = 0, wy = 0;
    for (chart->M2R(3, px, py, wx, wy); wx < 1; chart->M2R(3, px, py, wx, wy))
        ++px;
    ASSERT_LT(wx, 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(px, py), chart->mapToGlobal(QPointF(px, py)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &move);
    EXPECT_EQ(Form53->Edit1->Text(), "1");
    EXPECT_EQ(Form53->Edit5->Text(), "1296");
    EXPECT_EQ(Form53->Edit8->Text(), "road test");
    EXPECT_EQ(Form53->Edit9->Text(), FormatFloat("#0.00", measured.toDouble()));
    Grab(Form53, "Form53-road");
}
