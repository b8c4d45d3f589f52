// The fuzz targets' scratch folders (one in memory, /dev/shm) outlive no run:
// a run that is killed leaves them only until the next run starts, whichever
// folders that run makes, and a starting run leaves a live run's alone. Each
// test gives the runs a temporary folder and a memory folder of its own.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FuzzScratch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FTmp.isValid());
        ASSERT_TRUE(FMemory.isValid());
    }

    // Starts the probe with its arguments, the temporary and the memory
    // folder of the test.
    void Start(QProcess& probe, const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), FTmp.path());
        env.insert(QStringLiteral("SORVAN_FUZZ_MEMORY_DIR"), FMemory.path());
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QStringLiteral(SORVAN_SCRATCH_PROBE), arguments);
        ASSERT_TRUE(probe.waitForStarted(-1));
    }

    // Runs the probe to its end; the scratch folders it printed.
    QStringList Run(const QStringList& arguments, QProcess::ExitStatus expected) {
        QProcess probe;
        Start(probe, arguments);
        EXPECT_TRUE(probe.waitForFinished(-1));
        EXPECT_EQ(probe.exitStatus(), expected);
        if (expected == QProcess::NormalExit) {
            EXPECT_EQ(probe.exitCode(), 0);
        }
        return QString::fromLocal8Bit(probe.readAllStandardOutput())
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // Nothing is left in either folder.
    void ExpectNothingLeft() const {
        for (const QTemporaryDir* dir : {&FTmp, &FMemory})
            EXPECT_EQ(
                QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                QStringList())
                << dir->path().toStdString();
    }

    QTemporaryDir FTmp;
    QTemporaryDir FMemory;
};

TEST_F(FuzzScratch, AKilledRunLeavesItsFoldersOnlyUntilTheNextRun) {
    // The next run may make both folders, one or none (a target that
    // writes no copies, or no files at all).
    const QStringList nextRuns[] = {{"file", "copy"}, {"file"}, {"copy"}, {}};
    for (const QStringList& next : nextRuns) {
        SCOPED_TRACE(("next run: " + next.join(' ')).toStdString());
        const QStringList killed = Run({"file", "copy", "kill"}, QProcess::CrashExit);
        ASSERT_EQ(killed.size(), 2);
        EXPECT_TRUE(killed[0].startsWith(FTmp.path() + '/')) << killed[0].toStdString();
        EXPECT_TRUE(killed[1].startsWith(FMemory.path() + '/')) << killed[1].toStdString();
        for (const QString& folder : killed)
            EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString() << " was never made";

        const QStringList made = Run(next, QProcess::NormalExit);
        EXPECT_EQ(made.size(), next.size());
        for (const QString& folder : killed + made) {
            EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString() << " is left";
            QDir(folder).removeRecursively();
        }
        ExpectNothingLeft();
    }
}

TEST_F(FuzzScratch, AStartingRunLeavesALiveRunsFoldersAlone) {
    QProcess live;
    Start(live, {"file", "copy", "hold"});
    QStringList held;
    while (held.size() < 2) {
        if (live.canReadLine())
            held.append(QString::fromLocal8Bit(live.readLine()).trimmed());
        else if (!live.waitForReadyRead(-1))
            break;
    }
    ASSERT_EQ(held.size(), 2);

    Run({"file", "copy"}, QProcess::NormalExit);
    EXPECT_TRUE(QFileInfo::exists(held[0] + "/input.dat")) << held[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(held[1] + "/copy")) << held[1].toStdString();

    live.closeWriteChannel();
    ASSERT_TRUE(live.waitForFinished(-1));
    EXPECT_EQ(live.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(live.exitCode(), 0);
    ExpectNothingLeft();
}

} // namespace
