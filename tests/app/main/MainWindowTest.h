#pragma once
// Fixture of the main-window tests: a working folder with the program's files written by the
// test, a pinned clock and zone, an injected internet connection, and the main window created
// as the program's start-up creates it.

#include "WindowTest.h"

#include "FormsEvents.h"
#include "MainWindow.h"
#include "OsNetwork.h"
#include "StationFilesSample.h"

#include <QFile>

#include <map>
#include <optional>

// The message of an entry that uses a comma as its decimal separator.
inline const QString SeparatorMessage = "ERROR: Please use . as decimal separator";

class TMainWindowTest : public TWindowTest {
protected:
    TMainWindowTest() {
        FixedNow = EncodeDateTime(2024, 3, 15, 12, 0, 0, 0);
        TTimeZoneInformation utcPlusOne;
        utcPlusOne.Bias = -60;
        utcPlusOne.StandardName = "W. Europe Standard Time";
        FixedZone = std::make_shared<TRuleTimeZone>(utcPlusOne);
    }

    void SetUp() override {
        TWindowTest::SetUp();
        SetInternetConnectionProbe([this] { return Connected; });
    }

    void TearDown() override {
        SetInternetConnectionProbe({});
        TWindowTest::TearDown();
    }

    bool Connected = true;

    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(WorkFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }
    QByteArray ReadFile(const QString& name) const {
        QFile file(WorkFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Lines joined with CR LF, each ended by one.
    static QByteArray Lines(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toLatin1() + "\r\n";
        return bytes;
    }

    // A settings file as "SAVE current set  as default" writes it, with lines replaced by
    // number (1 is the header).
    static QStringList SettingsLines(const QString& modeCode = "DP",
                                     const std::map<int, QString>& replaced = {}) {
        return SampleSettingsLines(modeCode, replaced);
    }
    void WriteSettings(const QString& modeCode = "DP",
                       const std::map<int, QString>& replaced = {}) {
        WriteFile("SorvanDB.txt", Lines(SettingsLines(modeCode, replaced)));
    }

    // A catalogue of a few pulsars.
    void WriteCatalogue() {
        WriteFile("ATNF.csv",
                  Lines({"Catalogue Version: 2.6.1",
                         "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;",
                         " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);",
                         "1;B0329+54;53.247458;54.578767;0.714520;26.76;6.600;1500.00;203.00;"
                         "-999.99;1.00;5.53e+06;",
                         "2;B0950+08;148.288792;7.926594;0.253065;2.97;9.500;400.00;84.00;"
                         "-999.99;0.26;1.75e+07;"}));
    }

    // A parameter-set file whose seventeenth line is its name.
    void WriteParameterSet(int set, const QString& name) {
        QStringList lines = {"DP", "3",    "0.6",  "1",    "1420", "0.5", "20",   "0.5", "0.7",
                             "5",  "3600", "2000", "35.7", "10",   "0",   "2500", name};
        WriteFile(QStringLiteral("user%1.txt").arg(set), Lines(lines));
    }

    // Creates the main window as the program's entry does; nullopt when it was built, else
    // the exit code with which its start-up ended the process.
    std::optional<int> Start() {
        try {
            App->CreateForm(Form1);
        } catch (const EProcessHalt& halt) {
            return halt.ExitCode;
        }
        return std::nullopt;
    }

    // A fresh application object for the next start (as a new process).
    void Restart() {
        App.reset();
        App = std::make_unique<TApplication>();
    }

    // The intervals of Timer1 to Timer13.
    std::vector<int> TimerIntervals() const {
        std::vector<int> intervals;
        for (TTimer* timer :
             {Form1->Timer1, Form1->Timer2, Form1->Timer3, Form1->Timer4, Form1->Timer5,
              Form1->Timer6, Form1->Timer7, Form1->Timer8, Form1->Timer9, Form1->Timer10,
              Form1->Timer11, Form1->Timer12, Form1->Timer13})
            intervals.push_back(timer->Interval());
        return intervals;
    }
    static std::vector<int> TrackersRunning() {
        return {0, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    }
};
