#include "NetFtp.h"

#include "FileSizeLimit.h"
#include "NetTestSupport.h"
#include "RtlExceptions.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// About 40 KB of list lines with CR LF ends and a few 8-bit bytes, so a
// transfer that changed line ends or bytes, or stopped early, shows.
QByteArray ListContent() {
    QByteArray list;
    for (int i = 0; i < 600; ++i)
        list += "   245  " + QByteArray::number(i) + "        -1        17  \xb0\xe9  ok\r\n" +
                QByteArray(40, char('a' + i % 26)) + "\r\n";
    return list;
}

const QByteArray kOldList = "the list of yesterday\r\n";

// An anonymous FTP server serving /pub/lists/radio/rad.txt.
class NetFtp : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        FRoot = FWork.filePath("root");
        FLocal = FWork.filePath("local");
        ASSERT_TRUE(QDir().mkpath(FRoot + "/pub/lists/radio"));
        ASSERT_TRUE(QDir().mkpath(FLocal));
        WriteFileBytes(FRoot + "/pub/lists/radio/rad.txt", ListContent());
        WriteFileBytes(LocalList(), kOldList);
    }

    void StartServer(const QStringList& extra = {}) {
        ASSERT_TRUE(FServer.Start(
            TestPython(), QStringList{TestScript("ftp_server.py"), "--root", FRoot} + extra))
            << FServer.Error().toStdString();
    }

    // Sets the client up as the solar flux download does.
    void Prepare(TIdFTP& ftp, int port) const {
        ftp.SetUsername("anonymous");
        ftp.SetPassword(NetSettings().SunFluxFtpPassword);
        ftp.SetHost("127.0.0.1");
        ftp.SetPort(port);
    }

    QString LocalList() const { return FLocal + "/SunFlowNoaa.txt"; }

    QString FRoot;
    QString FLocal;
    TLocalServer FServer;
};

} // namespace

TEST_F(NetFtp, RetrievesTheListOverThePreviousFile) {
    const QString commandLog = FWork.filePath("commands.log");
    StartServer({"--log", commandLog});
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        QFile::remove(commandLog);
        WriteFileBytes(LocalList(), kOldList);
        TIdFTP ftp;
        Prepare(ftp, FServer.Port());
        ftp.Connect();
        EXPECT_TRUE(ftp.Connected());
        ftp.ChangeDir("/pub/lists/radio");
        ftp.SetPassive(passive);
        ftp.Get("rad.txt", LocalList());
        ftp.Disconnect();
        EXPECT_FALSE(ftp.Connected());
        EXPECT_EQ(ReadFileBytes(LocalList()), ListContent());
        EXPECT_EQ(FolderEntries(FLocal), QStringList({"SunFlowNoaa.txt"}));

        // The server saw the anonymous log-in with the password of the settings, the
        // directory, a binary retrieval and data connections of the mode asked for.
        const QStringList commands = QString::fromLatin1(ReadFileBytes(commandLog)).split(u'\n');
        EXPECT_TRUE(commands.contains("USER anonymous")) << commands.join(" | ").toStdString();
        EXPECT_TRUE(commands.contains("PASS " + NetSettings().SunFluxFtpPassword));
        EXPECT_TRUE(commands.contains("CWD /pub/lists/radio"));
        EXPECT_TRUE(commands.contains("TYPE I"));
        EXPECT_TRUE(commands.contains("RETR rad.txt"));
        const bool sawPassive = commands.contains("EPSV") || commands.contains("PASV");
        const bool sawActive = !commands.filter(QRegularExpression("^(EPRT|PORT) ")).isEmpty();
        EXPECT_EQ(sawPassive, passive);
        EXPECT_EQ(sawActive, !passive);
    }

    // Relative changes of directory add up; absolute file names ignore them.
    TIdFTP ftp;
    Prepare(ftp, FServer.Port());
    ftp.SetPassive(true);
    ftp.Connect();
    ftp.ChangeDir("pub");
    ftp.ChangeDir("lists/radio");
    ftp.Get("rad.txt", FLocal + "/relative.txt");
    EXPECT_EQ(ReadFileBytes(FLocal + "/relative.txt"), ListContent());
    ftp.ChangeDir("/pub");
    ftp.Get("/pub/lists/radio/rad.txt", FLocal + "/absolute.txt");
    EXPECT_EQ(ReadFileBytes(FLocal + "/absolute.txt"), ListContent());
}

TEST_F(NetFtp, RefusalsKeepTheSessionAndThePreviousFile) {
    StartServer();
    TIdFTP ftp;
    Prepare(ftp, FServer.Port());
    ftp.SetPassive(true);
    EXPECT_EQ(ExpectNetError([&] { ftp.Get("rad.txt", LocalList()); }, ekOther), "Not connected.");
    EXPECT_EQ(ExpectNetError([&] { ftp.ChangeDir("/pub"); }, ekOther), "Not connected.");

    ftp.Connect();
    ftp.ChangeDir("/pub/lists/radio");
    const QString missing =
        ExpectNetError([&] { ftp.Get("nothere.txt", LocalList()); }, ekReply, 550);
    EXPECT_TRUE(missing.startsWith("550 ")) << missing.toStdString();
    EXPECT_EQ(ReadFileBytes(LocalList()), kOldList);
    EXPECT_EQ(FolderEntries(FLocal), QStringList({"SunFlowNoaa.txt"}));

    const QString noDir = ExpectNetError([&] { ftp.ChangeDir("/no/such/dir"); }, ekReply, 550);
    EXPECT_TRUE(noDir.startsWith("550 ")) << noDir.toStdString();

    // The session goes on in the directory it was in.
    EXPECT_TRUE(ftp.Connected());
    ftp.Get("rad.txt", LocalList());
    EXPECT_EQ(ReadFileBytes(LocalList()), ListContent());

    // A local file that cannot be created fails before any transfer.
    const QString badPath = FWork.filePath("no/such/folder/rad.txt");
    EXPECT_EQ(ExpectNetError([&] { ftp.Get("rad.txt", badPath); }, ekOther).left(20),
              "Cannot create file \"");
    EXPECT_TRUE(ftp.Connected());
}

// A server on the IPv6 loopback, named as SORVAN_SUNFLUX_FTP names it ("[::1]:port"): the
// settings hold the bare address and the client brackets it once; a bracketed host reads alike.
TEST_F(NetFtp, ReachesAnIpv6ServerNamedInTheEnvironment) {
    ASSERT_TRUE(HasIpv6Loopback()) << "the test needs the IPv6 loopback address ::1";
    StartServer({"--host", "::1"});
    qputenv("SORVAN_SUNFLUX_FTP", "[::1]:" + QByteArray::number(FServer.Port()));
    QStringList errors;
    const TNetSettings settings = EnvironmentNetSettings(&errors);
    qunsetenv("SORVAN_SUNFLUX_FTP");
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(settings.SunFluxFtpHost, "::1");
    EXPECT_EQ(settings.SunFluxFtpPort, FServer.Port());

    for (const QString& host : {settings.SunFluxFtpHost, QStringLiteral("[::1]")}) {
        SCOPED_TRACE(host.toStdString());
        WriteFileBytes(LocalList(), kOldList);
        TIdFTP ftp;
        Prepare(ftp, settings.SunFluxFtpPort);
        ftp.SetHost(host);
        ftp.Connect();
        ftp.ChangeDir("/pub/lists/radio");
        ftp.SetPassive(true);
        ftp.Get("rad.txt", LocalList());
        ftp.Disconnect();
        EXPECT_EQ(ReadFileBytes(LocalList()), ListContent());
    }
}

TEST_F(NetFtp, UnreachableServerIsASocketError) {
    TRefusingPort refusing;
    ASSERT_GT(refusing.Port(), 0);
    TIdFTP ftp;
    Prepare(ftp, refusing.Port());
    ExpectNetError([&] { ftp.Connect(); }, ekSocket);
    EXPECT_FALSE(ftp.Connected());
}

TEST_F(NetFtp, TransferCutHalfWayKeepsThePreviousFile) {
    StartServer({"--cut", "rad.txt"});
    TIdFTP ftp;
    Prepare(ftp, FServer.Port());
    ftp.Connect();
    ftp.ChangeDir("/pub/lists/radio");
    ftp.SetPassive(true);
    const QString msg = ExpectNetError([&] { ftp.Get("rad.txt", LocalList()); }, ekSocket);
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_FALSE(ftp.Connected());
    EXPECT_EQ(ReadFileBytes(LocalList()), kOldList);
    EXPECT_EQ(FolderEntries(FLocal), QStringList({"SunFlowNoaa.txt"}));
}

// A disk that fills during the download (a 1,000-byte file-size limit here) stops it with the
// reason of the failing write, and the earlier list stays whole.
TEST_F(NetFtp, DownloadToAFullDiskKeepsThePreviousFile) {
    StartServer();
    TIdFTP ftp;
    Prepare(ftp, FServer.Port());
    ftp.Connect();
    ftp.ChangeDir("/pub/lists/radio");
    ftp.SetPassive(true);
    QString msg;
    {
        const TFileSizeLimit limit(1000);
        msg = ExpectNetError([&] { ftp.Get("rad.txt", LocalList()); }, ekOther);
    }
    EXPECT_TRUE(msg.startsWith("Cannot write file \"" + LocalList() + "\": ")) << msg.toStdString();
    EXPECT_TRUE(msg.endsWith(SysErrorMessage(EFBIG))) << msg.toStdString();
    EXPECT_EQ(ReadFileBytes(LocalList()), kOldList);
    EXPECT_EQ(FolderEntries(FLocal), QStringList({"SunFlowNoaa.txt"}));
}

// A server that never stops sending the list is cut off at the download limit; the earlier list
// stays whole.
TEST_F(NetFtp, EndlessTransferStopsAtTheSizeLimit) {
    StartServer({"--endless", "rad.txt"});
    NetSettings().DownloadLimitBytes = 1 << 20;
    TIdFTP ftp;
    Prepare(ftp, FServer.Port());
    ftp.Connect();
    ftp.ChangeDir("/pub/lists/radio");
    ftp.SetPassive(true);
    EXPECT_EQ(ExpectNetError([&] { ftp.Get("rad.txt", LocalList()); }, ekOther),
              "The download was abandoned: the server sent more than 1 MiB, far more than the "
              "file it was asked for.");
    EXPECT_EQ(ReadFileBytes(LocalList()), kOldList);
    EXPECT_EQ(FolderEntries(FLocal), QStringList({"SunFlowNoaa.txt"}));
}

// The reply lines count toward the limit as the file's bytes do: a server that answers the
// retrieval with reply lines that never end is cut off there too.
TEST_F(NetFtp, EndlessReplyStopsAtTheSizeLimit) {
    StartServer({"--endless-reply", "rad.txt"});
    NetSettings().DownloadLimitBytes = 256 << 10; // below libcurl's own cap on one reply
    NetSettings().TotalTimeoutMs = 20000;         // without the count, the retrieval runs to this
    TIdFTP ftp;
    Prepare(ftp, FServer.Port());
    ftp.Connect();
    ftp.ChangeDir("/pub/lists/radio");
    ftp.SetPassive(true);
    EXPECT_EQ(
        ExpectNetError([&] { ftp.Get("rad.txt", LocalList()); }, ekOther),
        "The download was abandoned: the server sent more than 262144 bytes, far more than the "
        "file it was asked for.");
    EXPECT_EQ(ReadFileBytes(LocalList()), kOldList);
    EXPECT_EQ(FolderEntries(FLocal), QStringList({"SunFlowNoaa.txt"}));
}
