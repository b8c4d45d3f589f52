#include "OsDrives.h"
#include "OsFiles.h"
#include "OsNetwork.h"
#include "OsShell.h"

#include "ReadersByName.h"
#include "TestSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(Drives, MountPointsWithTypeAndFreeSpace) {
    const QList<TDriveInfo> drives = MountedDrives();
    ASSERT_FALSE(drives.isEmpty());
    bool root = false;
    for (const TDriveInfo& d : drives) {
        root = root || d.RootPath == "/";
        EXPECT_GE(d.DriveType, dtRemovable) << d.RootPath.toStdString();
    }
    EXPECT_TRUE(root);

    QTemporaryDir dir;
    EXPECT_GE(DiskFreeBytes(dir.path()), 0);
    EXPECT_EQ(DiskFreeBytes(dir.filePath("missing/deeper")), -1);
    EXPECT_GE(DriveTypeOf(dir.path()), dtRemovable);
    EXPECT_EQ(DriveTypeOf(dir.filePath("missing")), dtNoRootDir);

    const struct {
        const char* type;
        const char* device;
        int expected;
    } kinds[] = {
        {"nfs4", "server:/export", dtRemote},   {"cifs", "//server/share", dtRemote},
        {"fuse.sshfs", "user@host:", dtRemote}, {"iso9660", "/dev/sr0", dtCDROM},
        {"tmpfs", "tmpfs", dtRamDisk},          {"ext4", "/dev/nosuchdisk1", dtFixed},
        {"overlay", "overlay", dtFixed},        {"", "/dev/sda1", dtUnknown},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(DriveTypeOfVolume(k.type, k.device), k.expected) << k.type;
}

TEST(Internet, DefaultRouteDecidesAndTestsInject) {
    const QByteArray header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const QByteArray v4Default = header +
                                 "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                 "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const QByteArray v4Local =
        header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const QByteArray v4Down =
        header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
    const QByteArray v6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
    const QByteArray v6Loopback =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    EXPECT_TRUE(RouteTablesHaveDefaultRoute(v4Default, {}));
    EXPECT_FALSE(RouteTablesHaveDefaultRoute(v4Local, {}));
    EXPECT_FALSE(RouteTablesHaveDefaultRoute(v4Down, v6Loopback));
    EXPECT_TRUE(RouteTablesHaveDefaultRoute(header, v6Default));
    EXPECT_FALSE(RouteTablesHaveDefaultRoute({}, {}));

    SetInternetConnectionProbe([] { return false; });
    EXPECT_FALSE(InternetConnected());
    SetInternetConnectionProbe([] { return true; });
    EXPECT_TRUE(InternetConnected());
    SetInternetConnectionProbe({});
    InternetConnected(); // the system's answer, whatever it is
}

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

TEST(Shell, OpenDocumentHandsTheFileToTheDesktop) {
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "Open");
    const QString saved = QDir::currentPath();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(ShellOpenDocument("SorvanManual.pdf"));
    QDir::setCurrent(saved);
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0].toLocalFile(),
              QDir(dir.path()).canonicalPath() + "/SorvanManual.pdf");
}

class OpenCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVars)
            saved << qgetenv(name);
        Set("XDG_CONFIG_HOME", "config");
        Set("XDG_CONFIG_DIRS", "noconfig");
        Set("XDG_DATA_HOME", "data");
        // Only the system's MIME database is shared, not its associations.
        Set("XDG_DATA_DIRS", "sysdata");
        QDir(dir.path()).mkpath("sysdata");
        QFile::link("/usr/share/mime", dir.filePath("sysdata/mime"));
        Write("config/mimeapps.list",
              "[Added Associations]\napplication/pdf=other.desktop;\n"
              "[Default Applications]\napplication/pdf=missing.desktop;viewer.desktop;\n");
        Write("data/applications/viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer --open %U\n"
              "[Desktop Action New]\nExec=viewer --new\n");
        Write("data/applications/other.desktop", "[Desktop Entry]\nExec=other %f\n");
        Write("data/applications/editor.desktop", "[Desktop Entry]\nExec = editor %F\n");
        Write("data/applications/mimeinfo.cache", "[MIME Cache]\ntext/plain=editor.desktop;\n");
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i)
            if (saved[i].isNull())
                qunsetenv(kVars[i]);
            else
                qputenv(kVars[i], saved[i]);
    }
    void Set(const char* name, const QString& sub) {
        qputenv(name, QFile::encodeName(dir.filePath(sub)));
    }
    void Write(const QString& name, const QByteArray& text) {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    static constexpr const char* kVars[4] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                             "XDG_DATA_DIRS"};
    QList<QByteArray> saved;
    QTemporaryDir dir;
};

TEST_F(OpenCommandTest, DefaultsThenCacheThenParentTypes) {
    EXPECT_EQ(FileTypeOfExtension("pdf"), "application/pdf");
    EXPECT_EQ(FileTypeOfExtension("nosuchextension"), "");
    EXPECT_EQ(OpenCommandOfFileType("pdf"), "viewer --open %U");
    EXPECT_EQ(OpenCommandOfFileType("txt"), "editor %F");
    EXPECT_EQ(OpenCommandOfFileType("csv"), "editor %F"); // text/csv derives from text/plain
    EXPECT_EQ(OpenCommandOfFileType("png"), "");
    EXPECT_EQ(OpenCommandOfFileType("nosuchextension"), "");
    EXPECT_EQ(OpenCommandOfFileType(""), "");
}

// The association files are opened through the file gate and read a bounded line at a time: a
// pipe, /dev/zero, a folder or another account's link in a shared folder at the user's
// mimeapps.list, or a line there without end, is passed over at once.
TEST_F(OpenCommandTest, AnAssociationFileThatIsNoFileOfTheUsersIsPassedOver) {
    const QString list = dir.filePath("config/mimeapps.list");
    const std::vector<TReaderByName> readers = {
        {"the user's mimeapps.list", "[Default Applications]\napplication/pdf=viewer.desktop;\n",
         [list](const QString& path) {
             QFile::remove(list);
             return QFile::link(path, list) && OpenCommandOfFileType("pdf") == "viewer --open %U";
         }},
    };
    const QString hostile = dir.filePath("hostile");
    ASSERT_TRUE(QDir(dir.path()).mkdir("hostile"));
    ExpectEachReaderRefusesWhatIsNoFileOfTheUsers(hostile, readers);
    std::vector<TReaderByName> longLine = readers;
    longLine[0].Bytes = "[Default Applications]\napplication/pdf=";
    ExpectEachReaderStopsAtTheLineBound(hostile, longLine);
}

// The bound holds a line, not its end: a comment line of MaxLineBytes characters ended by CR LF
// or LF leaves the associations after it in force; one character more passes the file over.
TEST_F(OpenCommandTest, ALineAtTheBoundIsReadHoweverItEnds) {
    for (const char* end : {"\r\n", "\n"})
        for (const qsizetype over : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << (end[0] == '\r' ? "CR LF" : "LF") << (over ? ", one over" : ""));
            Write("config/mimeapps.list",
                  '#' + QByteArray(MaxLineBytes - 1 + over, 'x') + end +
                      "[Default Applications]\napplication/pdf=viewer.desktop;\n");
            EXPECT_EQ(OpenCommandOfFileType("pdf"), over ? "" : "viewer --open %U");
        }
}

} // namespace

#include "OsSystem_test.moc"
