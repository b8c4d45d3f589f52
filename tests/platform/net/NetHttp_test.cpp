#include "NetHttp.h"

#include "NetTestSupport.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString kPage =
    QString::fromUtf8("Catalogue Version 2.6.1 (released 2024)\r\nDec 12\u00b0 \u03a9\n");

// An HTTPS server with a throw-away certificate that the client trusts
// through ExtraCaFile, and a plain HTTP server.
class NetHttp : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(MakeTestCertificate(FWork.path()));
        FCert = FWork.filePath("cert.pem");
        ASSERT_TRUE(FHttps.Start(TestPython(), {TestScript("http_server.py"), "--cert", FCert,
                                                "--key", FWork.filePath("key.pem")}))
            << FHttps.Error().toStdString();
        ASSERT_TRUE(FHttp.Start(TestPython(), {TestScript("http_server.py")}))
            << FHttp.Error().toStdString();
        NetSettings().ExtraCaFile = FCert;
        FDownloads = FWork.filePath("downloads");
        ASSERT_TRUE(QDir().mkpath(FDownloads));
    }

    QString Https(const QString& path) const { return FHttps.Url("https", path); }
    QString Http(const QString& path) const { return FHttp.Url("http", path); }

    QString FCert;
    QString FDownloads;
    TLocalServer FHttps;
    TLocalServer FHttp;
};

} // namespace

TEST_F(NetHttp, GetDecodesTheBodyByItsCharsetAndFollowsRedirects) {
    EXPECT_EQ(HttpsGet(Https("/page.txt")), kPage);
    EXPECT_EQ(HttpsGet(Https("/nocharset")), kPage);
    EXPECT_EQ(HttpsGet(Https("/latin1")), QString::fromUtf8("Dec 12\u00b0 \u00e9t\u00e9\n"));
    EXPECT_EQ(HttpsGet(Https("/redirect")), kPage);
    EXPECT_EQ(HttpsGet(Https("/agent")), NetSettings().UserAgent);
    EXPECT_TRUE(NetSettings().UserAgent.startsWith("Sorvan/"));
}

TEST_F(NetHttp, GetFailuresAreClassified) {
    TRefusingPort refusing;
    ASSERT_GT(refusing.Port(), 0);

    EXPECT_EQ(ExpectNetError([&] { HttpsGet(Https("/missing")); }, ekReply, 404),
              "HTTP/1.1 404 Not Found");
    const QString refused = ExpectNetError(
        [&] { HttpsGet("https://127.0.0.1:" + QString::number(refusing.Port()) + "/"); }, ekSocket);
    EXPECT_TRUE(refused.contains(QString::number(refusing.Port()))) << refused.toStdString();
    const QString dropped = ExpectNetError([&] { HttpsGet(Https("/drop")); }, ekSocket);
    EXPECT_FALSE(dropped.isEmpty());
}

TEST_F(NetHttp, GetRefusesUnverifiedAndUnencryptedServers) {
    // Without the test certificate among the trusted ones, the server is refused.
    NetSettings().ExtraCaFile.clear();
    const QString untrusted = ExpectNetError([&] { HttpsGet(Https("/page.txt")); }, ekOther);
    EXPECT_TRUE(untrusted.contains("certificate")) << untrusted.toStdString();

    // A trusted-certificates file that is not there is reported as such.
    NetSettings().ExtraCaFile = FWork.filePath("nothere.pem");
    EXPECT_EQ(ExpectNetError([&] { HttpsGet(Https("/page.txt")); }, ekOther),
              "Cannot read the trusted certificates file \"" + FWork.filePath("nothere.pem") +
                  "\".");
    NetSettings().ExtraCaFile = FCert;

    // Plain HTTP, directly or through a redirect, is not spoken by the HTTPS client.
    EXPECT_EQ(ExpectNetError([&] { HttpsGet(Http("/page.txt")); }, ekOther),
              "Not an https address: " + Http("/page.txt"));
    EXPECT_EQ(
        ExpectNetError([&] { HttpsGet(Https("/to-http?port=" + QString::number(FHttp.Port()))); },
                       ekOther),
        "Not an https address: " + Http("/page.txt"));
}

TEST_F(NetHttp, GetRefusesAServerOfferingOnlyTls10) {
    TLocalServer tls10;
    ASSERT_TRUE(tls10.Start(TestOpenSsl(), {"s_server", "-accept", "127.0.0.1:0", "-tls1",
                                            "-cipher", "DEFAULT@SECLEVEL=0", "-cert", FCert, "-key",
                                            FWork.filePath("key.pem"), "-www"}))
        << tls10.Error().toStdString();

    // The server does speak TLS 1.0 to a client that allows it.
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(TestOpenSsl(),
                {"s_client", "-connect", "127.0.0.1:" + QString::number(tls10.Port()), "-tls1",
                 "-cipher", "DEFAULT@SECLEVEL=0"});
    probe.closeWriteChannel();
    ASSERT_TRUE(probe.waitForFinished(10000));
    EXPECT_TRUE(probe.readAll().contains("Protocol  : TLSv1\n"));

    const QString msg = ExpectNetError([&] { HttpsGet(tls10.Url("https", "/")); }, ekOther);
    EXPECT_FALSE(msg.isEmpty());
}

TEST_F(NetHttp, StalledServerIsAbandonedAfterTheStallTimeOut) {
    // The server holds the connection for an hour, longer than the whole request may take:
    // only the stall time-out ends this request.
    NetSettings().StallTimeoutMs = 1000;
    NetSettings().TotalTimeoutMs = 3600 * 1000;
    ExpectNetError([&] { HttpsGet(Https("/stall")); }, ekSocket);
}

namespace {
class TPaintCounter : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};
} // namespace

TEST_F(NetHttp, WaitingRepaintsWindowsButRunsNoTimer) {
    TPaintCounter window;
    window.resize(60, 40);
    window.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    window.update();
    const int paintsBefore = window.Paints;

    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    int waits = 0;
    NetSettings().OnWait = [&] {
        ++waits;
        RepaintPendingWindows();
    };

    EXPECT_EQ(HttpsGet(Https("/slow")), kPage); // about one second
    EXPECT_GT(window.Paints, paintsBefore);
    EXPECT_GE(waits, 5);
    EXPECT_EQ(ticks, 0);
}

TEST_F(NetHttp, DownloadSavesTheWholeBodyOverThePreviousFile) {
    const QString target = FDownloads + "/sorvan_version.txt";
    WriteFileBytes(target, "VERSION=23.0.0\r\n");
    EXPECT_TRUE(DownloadUrlToFile(Http("/page.txt"), target));
    EXPECT_EQ(ReadFileBytes(target), kPage.toUtf8());
    EXPECT_TRUE(DownloadUrlToFile(Https("/redirect"), FDownloads + "/second.txt"));
    EXPECT_EQ(ReadFileBytes(FDownloads + "/second.txt"), kPage.toUtf8());
    EXPECT_EQ(FolderEntries(FDownloads), QStringList({"second.txt", "sorvan_version.txt"}));
}

TEST_F(NetHttp, FailedDownloadLeavesNoFileAndNeverAPartialOne) {
    TRefusingPort refusing;
    const QString refused = "http://127.0.0.1:" + QString::number(refusing.Port()) + "/x.txt";
    const QString target = FDownloads + "/sorvan_version.txt";
    for (const QString& url : {Http("/missing"), refused, Http("/drop"), Http("/stall")}) {
        SCOPED_TRACE(url.toStdString());
        NetSettings().StallTimeoutMs = 1000;
        EXPECT_FALSE(DownloadUrlToFile(url, target));
        EXPECT_TRUE(FolderEntries(FDownloads).isEmpty());

        WriteFileBytes(target, "VERSION=23.0.0\r\n");
        EXPECT_FALSE(DownloadUrlToFile(url, target));
        EXPECT_EQ(ReadFileBytes(target), "VERSION=23.0.0\r\n");
        EXPECT_EQ(FolderEntries(FDownloads), QStringList({"sorvan_version.txt"}));
        QFile::remove(target);
    }
    EXPECT_FALSE(DownloadUrlToFile(Http("/page.txt"), FWork.filePath("no/such/folder/x.txt")));
}

namespace {
QString TooLarge(const QString& size) {
    return "The download was abandoned: the server sent more than " + size +
           ", far more than the file it was asked for.";
}
} // namespace

// An answer (headers and body) may be as long as the download limit and no longer; a server
// that never stops sending is cut off there: the request fails saying so, and a download into a
// file leaves the file as it was.
TEST_F(NetHttp, DownloadsStopAtTheSizeLimit) {
    EXPECT_EQ(HttpsGet(Https("/counted")), kPage);
    const qint64 answerSize = FHttps.WaitForLine("SENT /counted ", 10000).toLongLong();
    ASSERT_GT(answerSize, kPage.toUtf8().size());
    NetSettings().DownloadLimitBytes = answerSize;
    EXPECT_EQ(HttpsGet(Https("/counted")), kPage);
    NetSettings().DownloadLimitBytes = answerSize - 1;
    EXPECT_EQ(ExpectNetError([&] { HttpsGet(Https("/counted")); }, ekOther),
              TooLarge(QString::number(answerSize - 1) + " bytes"));
    ASSERT_FALSE(HasFailure()) << "without a limit the endless answers below would never end";

    NetSettings().DownloadLimitBytes = 1 << 20;
    EXPECT_EQ(ExpectNetError([&] { HttpsGet(Https("/endless")); }, ekOther), TooLarge("1 MiB"));
    const QString target = FDownloads + "/sorvan_version.txt";
    WriteFileBytes(target, "VERSION=23.0.0\r\n");
    EXPECT_FALSE(DownloadUrlToFile(Http("/endless"), target));
    EXPECT_EQ(ReadFileBytes(target), "VERSION=23.0.0\r\n");
    EXPECT_EQ(FolderEntries(FDownloads), QStringList({"sorvan_version.txt"}));
}

// Every byte the server sends counts toward the limit, not only the body that is kept: the body
// of a redirect, which libcurl reads and drops before following it, and header lines. An error's
// body is not read at all. Each endless answer ends near the limit: the server tells how many
// bytes its socket took once the client left, the limit and what the connection's buffers hold.
TEST_F(NetHttp, EveryByteTheServerSendsCountsTowardTheSizeLimit) {
    constexpr qint64 limit = 256 << 10; // below libcurl's own cap on one answer's headers
    constexpr qint64 buffers = 32 << 20;
    NetSettings().DownloadLimitBytes = limit;
    NetSettings().TotalTimeoutMs = 20000; // without the count, the answers below run to this
    const QString target = FDownloads + "/sorvan_version.txt";
    struct TCase {
        const char* Path;
        TErrorKind Kind;
        int Code;
        QString Message;
    };
    const TCase cases[] = {
        {"/endless-redirect", ekOther, 0, TooLarge("262144 bytes")},
        {"/endless-headers", ekOther, 0, TooLarge("262144 bytes")},
        {"/endless-error", ekReply, 500, "HTTP/1.1 500 Server Error"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(ExpectNetError([&] { HttpsGet(Https(c.Path)); }, c.Kind, c.Code), c.Message);
        const QByteArray sent = FHttps.WaitForLine("SENT " + QByteArray(c.Path) + ' ', 30000);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_LT(sent.toLongLong(), limit + buffers);

        WriteFileBytes(target, "VERSION=23.0.0\r\n");
        EXPECT_FALSE(DownloadUrlToFile(Http(c.Path), target));
        const QByteArray sentToFile = FHttp.WaitForLine("SENT " + QByteArray(c.Path) + ' ', 30000);
        ASSERT_FALSE(sentToFile.isEmpty());
        EXPECT_LT(sentToFile.toLongLong(), limit + buffers);
        EXPECT_EQ(ReadFileBytes(target), "VERSION=23.0.0\r\n");
        EXPECT_EQ(FolderEntries(FDownloads), QStringList({"sorvan_version.txt"}));
    }
}

// libcurl refuses a header line longer than it holds (its own cap, far below the download
// limit); the request fails saying so, whether the endless line is a header line or the status
// line, and after a redirect too.
TEST_F(NetHttp, AnEndlessHeaderLineIsReportedAsTooLongHeaders) {
    const QString headersTooLong =
        "The download was abandoned: the headers of the server's answer are too long.";
    const QString target = FDownloads + "/sorvan_version.txt";
    for (const char* path : {"/endless-header-line", "/endless-status-line",
                             "/redirect-to?path=/endless-header-line"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ExpectNetError([&] { HttpsGet(Https(path)); }, ekOther), headersTooLong);

        WriteFileBytes(target, "VERSION=23.0.0\r\n");
        EXPECT_FALSE(DownloadUrlToFile(Http(path), target));
        EXPECT_EQ(ReadFileBytes(target), "VERSION=23.0.0\r\n");
        EXPECT_EQ(FolderEntries(FDownloads), QStringList({"sorvan_version.txt"}));
    }
}

// A compressed answer is held to the limit twice: as it comes and as it decodes. A small gzip
// bomb passes the limit only once decoded, and the message says so; random bytes sent gzip-coded
// but stored as they are pass it on the wire first, and the message says that.
TEST_F(NetHttp, ACompressedAnswerSaysWhichCountPassedTheLimit) {
    NetSettings().DownloadLimitBytes = 1 << 20;
    const QString target = FDownloads + "/sorvan_version.txt";
    const struct {
        const char* Path;
        QString Message;
    } cases[] = {
        {"/gzip-bomb", "The download was abandoned: the server's answer decodes to more than "
                       "1 MiB, far more than the file it was asked for."},
        {"/gzip-endless", TooLarge("1 MiB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(ExpectNetError([&] { HttpsGet(Https(c.Path)); }, ekOther), c.Message);

        WriteFileBytes(target, "VERSION=23.0.0\r\n");
        EXPECT_FALSE(DownloadUrlToFile(Http(c.Path), target));
        EXPECT_EQ(ReadFileBytes(target), "VERSION=23.0.0\r\n");
        EXPECT_EQ(FolderEntries(FDownloads), QStringList({"sorvan_version.txt"}));
    }
}
