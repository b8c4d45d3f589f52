// The fuzz targets' scratch folders (one in /dev/shm, memory) outlive no run:
// a run that is killed leaves them only until the next run starts.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the probe with TMPDIR at tmp; the scratch folders it printed.
QStringList RunProbe(const QString& tmp, const QStringList& arguments,
                     QProcess::ExitStatus expected) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(SORVAN_SCRATCH_PROBE), arguments);
    EXPECT_TRUE(probe.waitForFinished(-1));
    EXPECT_EQ(probe.exitStatus(), expected);
    if (expected == QProcess::NormalExit) {
        EXPECT_EQ(probe.exitCode(), 0);
    }
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(FuzzScratch, AKilledRunLeavesItsFoldersOnlyUntilTheNextRun) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QStringList killed = RunProbe(tmp.path(), {QStringLiteral("kill")}, QProcess::CrashExit);
    ASSERT_EQ(killed.size(), 2);
    for (const QString& folder : killed)
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString() << " was never made";

    const QStringList next = RunProbe(tmp.path(), {}, QProcess::NormalExit);
    ASSERT_EQ(next.size(), 2);
    for (const QString& folder : killed + next) {
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString() << " is left";
        QDir(folder).removeRecursively();
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

} // namespace
