#include "OnlineTest.h"

#include <QDir>
#include <QFileInfo>

struct TOnlineTest::TServer {
    QTemporaryDir Folder; // cert.pem, key.pem, www/, requests.log
    TLocalServer Process;
    QString Error;

    QString Root() const { return Folder.filePath(QStringLiteral("www")); }
    QString Log() const { return Folder.filePath(QStringLiteral("requests.log")); }
};

std::unique_ptr<TOnlineTest::TServer> TOnlineTest::FServer;

void TOnlineTest::SetUpTestSuite() {
    FServer = std::make_unique<TServer>();
    TServer& s = *FServer;
    if (!s.Folder.isValid() || !QDir(s.Folder.path()).mkpath(QStringLiteral("www"))) {
        s.Error = QStringLiteral("no temporary folder");
    } else if (!MakeTestCertificate(s.Folder.path())) {
        s.Error = QStringLiteral("openssl made no certificate");
    } else if (!s.Process.Start(TestPython(),
                                {TestScript(QStringLiteral("online_server.py")), "--root", s.Root(),
                                 "--log", s.Log(), "--cert",
                                 s.Folder.filePath(QStringLiteral("cert.pem")), "--key",
                                 s.Folder.filePath(QStringLiteral("key.pem"))})) {
        s.Error = s.Process.Error();
    }
}

void TOnlineTest::TearDownTestSuite() {
    FServer.reset();
}

void TOnlineTest::SetUp() {
    TMainWindowTest::SetUp();
    ASSERT_TRUE(FServer && FServer->Error.isEmpty()) << FServer->Error.toStdString();
    // Each test starts with nothing served and nothing asked.
    QDir root(FServer->Root());
    ASSERT_TRUE(root.removeRecursively() && root.mkpath(QStringLiteral(".")));
    QFile::remove(FServer->Log());

    FSavedSettings = NetSettings();
    TNetSettings& s = NetSettings();
    s.CatalogueServiceHost = ServerHost();
    s.ProgramVersionUrl = ServerHost() + QStringLiteral("/sorvan_version.txt");
    s.ProgramDownloadPage = QStringLiteral("https://downloads.example/sorvan");
    s.ExtraCaFile = FServer->Folder.filePath(QStringLiteral("cert.pem"));
    SetTestTimeouts(s);
    s.OnWait = {};
    SetDialogService(&FRecorder);
}

void TOnlineTest::TearDown() {
    NetSettings() = FSavedSettings;
    TMainWindowTest::TearDown(); // puts the dialog service of the time before the test back
}

void TOnlineTest::Serve(const QString& Path, const QByteArray& Bytes) {
    QString file = FServer->Root() + Path;
    if (file.endsWith(u'/'))
        file += QStringLiteral("index.html");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    WriteFileBytes(file, Bytes);
}

void TOnlineTest::Unserve(const QString& Path) {
    QString file = FServer->Root() + Path;
    if (file.endsWith(u'/'))
        file += QStringLiteral("index.html");
    QFile::remove(file);
}

QStringList TOnlineTest::Requests() const {
    QFile log(FServer->Log());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QString TOnlineTest::ServerHost() const {
    return FServer->Process.Url(QStringLiteral("https"), QString());
}
