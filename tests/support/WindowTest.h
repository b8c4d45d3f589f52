#pragma once
// Fixture for window tests (link plat_forms). Each test runs:
// - on the offscreen QApplication that the test main creates (a fixture whose windows run under
//   a window manager names that platform: Platform());
// - in a fresh temporary working folder, made the current directory (removed afterwards);
// - with scripted dialogs: queue answers in Dialogs, read what was shown from it; no box,
//   save dialog or process exit ever blocks or ends the test;
// - with an application object (App) that owns the windows the test creates with
//   App->CreateForm(...) and destroys them at the end.
// - with the clock and the time zone the test pins: set FixedNow / FixedZone in the derived
//   fixture's constructor (or call PinClock / PinZone during the test); unset means the
//   system's, and both are put back afterwards.
// Grab(window, name) writes a window's picture as name.png into $SORVAN_GRAB_DIR when set
// (for reviewing the look), else into the working folder.
// ExpectColumnWidth(list, column, given): a list view's column shows its caption whole, and is
// as wide as given where the caption fits.

#include "FormsApplication.h"
#include "FormsControls.h"
#include "FormsGrab.h"
#include "OsDialogs.h"
#include "OsTimeZone.h"
#include "RtlDateTime.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class TWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(qApp, nullptr) << "the test main creates the QApplication";
        ASSERT_EQ(QGuiApplication::platformName(), Platform());
        ASSERT_TRUE(FWorkDir.isValid());
        FPreviousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(FWorkDir.path()));
        FPreviousDialogs = SetDialogService(&Dialogs);
        InstallClockAndZone();
        App = std::make_unique<TApplication>();
    }

    void TearDown() override {
        App.reset();
        RestoreClockAndZone();
        SetDialogService(FPreviousDialogs);
        QDir::setCurrent(FPreviousDir);
    }

    // The platform the windows must be on: offscreen, unless a fixture runs them under a window
    // manager on a virtual display.
    virtual QString Platform() const { return QStringLiteral("offscreen"); }

    // The instant the clock reads and the zone the program sees; unset: the system's.
    std::optional<TDateTime> FixedNow;
    std::shared_ptr<const TTimeZone> FixedZone;

    void PinClock(TDateTime now) {
        FixedNow = now;
        SetClock([now] { return now; });
    }
    void PinZone(std::shared_ptr<const TTimeZone> zone) {
        FixedZone = zone;
        SetTimeZone(std::move(zone));
    }

    virtual void InstallClockAndZone() {
        if (FixedNow)
            PinClock(*FixedNow);
        if (FixedZone)
            PinZone(FixedZone);
    }
    virtual void RestoreClockAndZone() {
        SetClock({});
        SetTimeZone(nullptr);
    }

    QString WorkDir() const { return FWorkDir.path(); }
    QString WorkFile(const QString& name) const { return QDir(FWorkDir.path()).filePath(name); }

    // Writes the window's picture; returns the file name.
    QString Grab(QWidget* window, const QString& name) {
        const QString folder = qEnvironmentVariableIsSet("SORVAN_GRAB_DIR")
                                   ? qEnvironmentVariable("SORVAN_GRAB_DIR")
                                   : FWorkDir.path();
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(GrabWindowToPng(window, file)) << file.toStdString();
        return file;
    }

    TScriptedDialogs Dialogs;
    std::unique_ptr<TApplication> App;

private:
    QTemporaryDir FWorkDir;
    QString FPreviousDir;
    TDialogService* FPreviousDialogs = nullptr;
};

inline void ExpectColumnWidth(const TListView& list, int column, int given) {
    const QString caption = list.ColumnCaption(column);
    const int needed = caption.trimmed().isEmpty() ? 0 : list.header()->sectionSizeHint(column);
    EXPECT_GE(list.ColumnWidth(column), needed) << caption.toStdString() << " is cut";
    if (needed <= given) {
        EXPECT_EQ(list.ColumnWidth(column), given) << caption.toStdString();
    } else {
        EXPECT_EQ(list.ColumnWidth(column), needed) << caption.toStdString();
    }
}
