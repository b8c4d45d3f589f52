// Windows under a real window manager, with their frames (title bar and border): on a screen
// that holds them, the windows placed beside a main window at an edge of the screen lie on it,
// and the Plot grows by its "+" only as far as the screen holds it; on a screen smaller than the
// main window, the main window shows the top left corner of its frame, and the Plot's "+" is
// not taken while its "-" stays in reach.
//
// The offscreen platform of the other tests has no window manager. TFramesOnScreen starts a
// desktop of its own for each screen size: a virtual display (Xvfb, on a free display number)
// with openbox managing it and a session bus, as a desktop has; and runs the tests of
// TFramedWindows (1600 x 1000) or TFramedWindowsOnASmallScreen (1024 x 700), registered only
// there, in a child process of this executable on that display (QT_QPA_PLATFORM=xcb).
// With SORVAN_GRAB_DIR set, the child writes pictures of the screen there.

#include "PlanFixture.h"

#include "NoiseChartWindow.h"
#include "SunNoiseWindow.h"
#include "TrackingPlannerWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Set in the child process on the desktop: its windows' tests are registered there only.
const char* const FramedDesktopVariable = "SORVAN_FRAMED_DESKTOP";

// What openbox's start-up command prints once openbox manages the screen.
const char* const ManagerReady = "sorvan-window-manager-ready";

// The waits are bounds for a loaded machine: a test that meets one fails.
constexpr int StartMs = 60000;
constexpr int ChildMs = 300000;

// Reads the process's output until a line holds `marker`; that line, or nothing when the
// process ends or the time runs out first (`seen` then holds what it printed).
std::optional<QByteArray> WaitForLine(QProcess& process, const QByteArray& marker,
                                      QByteArray& seen) {
    const QDeadlineTimer deadline(StartMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            seen += line;
            if (line.contains(marker))
                return line;
        }
        if (process.state() == QProcess::NotRunning)
            return std::nullopt;
        process.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    return std::nullopt;
}

void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

// A virtual display managed by openbox, and a session bus, stopped when destroyed.
class TDesktop {
public:
    ~TDesktop() {
        Stop(FManager);
        Stop(FServer);
        Stop(FBus);
    }

    // Starts them with a screen of `size` ("<width>x<height>"); false with Error() set when
    // one does not come up.
    bool Start(const QString& server, const QString& manager, const QString& bus,
               const QString& size) {
        // The server picks a free display number and writes it to the given descriptor, so
        // parallel runs never meet.
        FServer.start(server, {"-displayfd", "1", "-screen", "0", size + "x24", "-nolisten", "tcp",
                               "-noreset"});
        QByteArray seen;
        const auto number = WaitForLine(FServer, "", seen);
        if (!number) {
            FError = "Xvfb did not start: " + FServer.errorString() + " " +
                     QString::fromLocal8Bit(seen + FServer.readAllStandardError());
            return false;
        }
        Display = ':' + QString::fromLatin1(number->trimmed());
        // openbox with its default settings (not the user's), without a session manager; its
        // start-up command runs once it manages the screen.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", Display);
        environment.insert("XDG_CONFIG_HOME", FHome.filePath("config"));
        environment.insert("XDG_CACHE_HOME", FHome.filePath("cache"));
        FManager.setProcessEnvironment(environment);
        FManager.setProcessChannelMode(QProcess::MergedChannels);
        FManager.start(manager, {"--sm-disable", "--startup", QString("echo ") + ManagerReady});
        seen.clear();
        if (!WaitForLine(FManager, ManagerReady, seen)) {
            FError = "openbox did not start on " + Display + ": " + FManager.errorString() + " " +
                     QString::fromLocal8Bit(seen);
            return false;
        }
        // The session bus, in the desktop's own folder.
        FBus.start(bus, {"--session", "--nofork", "--print-address=1",
                         "--address=unix:dir=" + FHome.path()});
        seen.clear();
        const auto address = WaitForLine(FBus, "unix:", seen);
        if (!address) {
            FError = "dbus-daemon did not start: " + FBus.errorString() + " " +
                     QString::fromLocal8Bit(seen + FBus.readAllStandardError());
            return false;
        }
        BusAddress = QString::fromLatin1(address->trimmed());
        return true;
    }
    const QString& Error() const { return FError; }

    QString Display;    // ":<n>"
    QString BusAddress; // the session bus's

private:
    QTemporaryDir FHome;
    QProcess FServer;
    QProcess FManager;
    QProcess FBus;
    QString FError;
};

// Runs the tests of `suite` in a child process on a desktop whose screen is of `size`, and
// expects all `tests` of them to pass.
void RunOnADesktop(const QString& size, const QString& suite, int tests) {
    const QString server = QStandardPaths::findExecutable("Xvfb");
    const QString manager = QStandardPaths::findExecutable("openbox");
    const QString bus = QStandardPaths::findExecutable("dbus-daemon");
    if (server.isEmpty() || manager.isEmpty() || bus.isEmpty())
        GTEST_SKIP() << "needs Xvfb, openbox and dbus-daemon, not all installed "
                        "(scripts/install-deps installs them)";
    TDesktop desktop;
    ASSERT_TRUE(desktop.Start(server, manager, bus, size)) << desktop.Error().toStdString();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(FramedDesktopVariable, "1");
    environment.insert("DISPLAY", desktop.Display);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", desktop.BusAddress);
    environment.remove("WAYLAND_DISPLAY");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + suite + ".*"});
    ASSERT_TRUE(child.waitForStarted(StartMs)) << child.errorString().toStdString();
    const bool finished = child.waitForFinished(ChildMs);
    if (!finished)
        Stop(child);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished) << "the windows' run did not end\n" << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The run found its tests and ran them all.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] %1 tests.").arg(tests).toLatin1()))
        << output.toStdString();
}
} // namespace

TEST(TFramesOnScreen, WindowsLieOnAScreenThatHoldsThemWithTheirFrames) {
    RunOnADesktop("1600x1000", "TFramedWindows", 3);
}

TEST(TFramesOnScreen, WindowsLargerThanTheScreenShowTheTopLeftCornerOfTheirFrames) {
    RunOnADesktop("1024x700", "TFramedWindowsOnASmallScreen", 2);
}

// Run by TFramesOnScreen on its managed display of 1600 x 1000: the observation plan, the
// tracking planner and the Sun-noise window, each centred on the main window and moved onto the
// screen; the Plot's size steps.
class TFramedWindows : public TPlanTest {
protected:
    QString Platform() const override { return QStringLiteral("xcb"); }

    void SetUp() override {
        TPlanTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(WaitFramed(Form1));
        Area = Form1->screen()->availableGeometry();
    }

    // Waits until the window shows with the frame the window manager gave it.
    static void WaitFramed(QWidget* window) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, StartMs))
            << window->windowTitle().toStdString();
        ASSERT_TRUE(QTest::qWaitFor(
            [window] { return window->frameGeometry() != window->geometry(); }, StartMs))
            << window->windowTitle().toStdString() << " has no frame";
    }

    // Moves the main window's frame to `corner`, as the user drags it there.
    static void MoveMainWindow(const QPoint& corner) {
        Form1->move(corner);
        ASSERT_TRUE(QTest::qWaitFor(
            [&corner] { return Form1->frameGeometry().topLeft() == corner; }, StartMs))
            << Form1->frameGeometry().x() << "," << Form1->frameGeometry().y();
    }

    // Shows the window by `open`, as the user does, and expects its frame on the screen: whole
    // where the screen holds it, else with its top left corner.
    void ExpectOnTheScreen(QWidget* window, const std::function<void()>& open) {
        open();
        ASSERT_NO_FATAL_FAILURE(WaitFramed(window));
        const QRect frame = window->frameGeometry();
        if (frame.width() <= Area.width() && frame.height() <= Area.height())
            ExpectWhole(window);
        else
            EXPECT_TRUE(Area.contains(frame.topLeft()))
                << window->windowTitle().toStdString() << ": frame at " << frame.x() << ","
                << frame.y();
    }

    // Then the plan, the tracking planner from the plan, and the Sun-noise window from the main
    // window.
    void OpenEachBesideTheMainWindow() {
        ExpectOnTheScreen(Form38, [this] { OpenPlan(); });
        ExpectOnTheScreen(Form41, [] { Press(Form38->Button7); });
        ExpectOnTheScreen(Form35, [] {
            Form1->Edit4->SetText("1296");
            Form1->Button30->Click();
        });
    }

    // The main window at `corner`, then the windows that open beside it.
    void OpenEachBesideTheMainWindowAt(const QPoint& corner) {
        ASSERT_NO_FATAL_FAILURE(MoveMainWindow(corner));
        OpenEachBesideTheMainWindow();
    }

    // "Plot " on the Sun-noise window, over a database without records: the chart window opens
    // empty.
    void OpenPlot() {
        WriteFile("NoiseMeasurements.txt", "");
        Form35->Button10->Click();
        ASSERT_NO_FATAL_FAILURE(WaitFramed(Form53));
    }

    // The window's frame lies whole on the screen.
    void ExpectWhole(const QWidget* window) const {
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(Area.contains(frame))
            << window->windowTitle().toStdString() << ": frame " << frame.left() << ","
            << frame.top() << " to " << frame.right() << "," << frame.bottom()
            << ", the screen's area " << Area.right() << "," << Area.bottom();
    }

    // A button the user can press: its middle lies on the screen.
    bool InReach(const QWidget* button) const {
        return Area.contains(button->mapToGlobal(button->rect().center()));
    }

    // Writes a picture of the screen as name.png into $SORVAN_GRAB_DIR, when set.
    static void GrabScreen(const QString& name) {
        if (!qEnvironmentVariableIsSet("SORVAN_GRAB_DIR"))
            return;
        QGuiApplication::sync();
        const QString file = QDir(qEnvironmentVariable("SORVAN_GRAB_DIR")).filePath(name + ".png");
        EXPECT_TRUE(Form1->screen()->grabWindow(0).save(file)) << file.toStdString();
    }

    QRect Area;
};

namespace {

class TBesideTheMainWindowAtTheLeftEdge : public TFramedWindows {
    void TestBody() override { OpenEachBesideTheMainWindowAt({Area.left(), Area.top() + 370}); }
};

class TBesideTheMainWindowAtTheRightEdge : public TFramedWindows {
    void TestBody() override {
        OpenEachBesideTheMainWindowAt(
            {Area.right() + 1 - Form1->frameGeometry().width(), Area.top() + 370});
    }
};

// One "+" step makes the Plot 1475 x 768: taken, and the window moved onto the screen whole; a
// second would make it wider than the screen: not taken. "-" stays in reach and undoes the step.
class TThePlotGrowsOnlyAsFarAsTheScreenHoldsIt : public TFramedWindows {
    void TestBody() override {
        ASSERT_NO_FATAL_FAILURE(OpenPlot());
        const QSize start = Form53->size();
        Press(Form53->Button2);
        EXPECT_EQ(Form53->SizeStep, -1);
        EXPECT_GT(Form53->width(), start.width());
        ExpectWhole(Form53);
        GrabScreen("framed-1600x1000-plot-plus");

        const QRect frame = Form53->frameGeometry();
        Press(Form53->Button2);
        EXPECT_EQ(Form53->SizeStep, -1);
        EXPECT_EQ(Form53->frameGeometry(), frame);

        ASSERT_TRUE(InReach(Form53->Button3));
        Press(Form53->Button3);
        EXPECT_EQ(Form53->SizeStep, 0);
        EXPECT_EQ(Form53->size(), start);
        ExpectWhole(Form53);
    }
};

// Run by TFramesOnScreen on its managed display of 1024 x 700, smaller than the main window
// (suite TFramedWindowsOnASmallScreen).

// The main window, centred on the screen, keeps the top left corner of its frame on it: the
// left of its panels and of its title bar show. So do the windows centred on it that the
// screen cannot hold; the others lie whole on it.
class TTheMainWindowShowsTheTopLeftCornerOfItsFrame : public TFramedWindows {
    void TestBody() override {
        const QRect frame = Form1->frameGeometry();
        ASSERT_GT(frame.width(), Area.width()) << "a screen narrower than the main window";
        EXPECT_TRUE(Area.contains(frame.topLeft())) << frame.x() << "," << frame.y();
        GrabScreen("framed-1024x700-main");
        // The windows centred on it lie on the screen as far as it holds them.
        OpenEachBesideTheMainWindow();
        GrabScreen("framed-1024x700-beside");
    }
};

// The Plot is wider than the screen already: "+" is not taken, "-" is in reach and makes a
// window that lies whole on the screen, and "Reset" brings step 0 back.
class TThePlotDoesNotGrowPastTheScreen : public TFramedWindows {
    void TestBody() override {
        ASSERT_NO_FATAL_FAILURE(OpenPlot());
        const QSize start = Form53->size();
        const QRect frame = Form53->frameGeometry();
        Press(Form53->Button2);
        EXPECT_EQ(Form53->SizeStep, 0);
        EXPECT_EQ(Form53->frameGeometry(), frame);
        GrabScreen("framed-1024x700-plot-plus");

        ASSERT_TRUE(InReach(Form53->Button3));
        Press(Form53->Button3);
        EXPECT_EQ(Form53->SizeStep, 1);
        ExpectWhole(Form53);
        ASSERT_TRUE(InReach(Form53->Button9));
        Press(Form53->Button9);
        EXPECT_EQ(Form53->SizeStep, 0);
        EXPECT_EQ(Form53->size(), start);
        EXPECT_TRUE(Area.contains(Form53->frameGeometry().topLeft()));
    }
};

// The windows' tests exist only in the child process that TFramesOnScreen starts on a desktop
// of its own (FramedDesktopVariable set): they need a window manager, which the other runs of
// this executable lack, so elsewhere they are not registered at all.
template <class TTest> void RegisterFramed(const char* suite, const char* name) {
    ::testing::RegisterTest(suite, name, nullptr, nullptr, __FILE__, __LINE__,
                            []() -> TFramedWindows* { return new TTest; });
}

[[maybe_unused]] const bool FramedTestsRegistered =
    qEnvironmentVariableIsSet(FramedDesktopVariable) && [] {
        RegisterFramed<TBesideTheMainWindowAtTheLeftEdge>("TFramedWindows",
                                                          "BesideTheMainWindowAtTheLeftEdge");
        RegisterFramed<TBesideTheMainWindowAtTheRightEdge>("TFramedWindows",
                                                           "BesideTheMainWindowAtTheRightEdge");
        RegisterFramed<TThePlotGrowsOnlyAsFarAsTheScreenHoldsIt>(
            "TFramedWindows", "ThePlotGrowsOnlyAsFarAsTheScreenHoldsIt");
        RegisterFramed<TTheMainWindowShowsTheTopLeftCornerOfItsFrame>(
            "TFramedWindowsOnASmallScreen", "TheMainWindowShowsTheTopLeftCornerOfItsFrame");
        RegisterFramed<TThePlotDoesNotGrowPastTheScreen>("TFramedWindowsOnASmallScreen",
                                                         "ThePlotDoesNotGrowPastTheScreen");
        return true;
    }();

} // namespace
