#include "NetTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

TLocalServer::~TLocalServer() {
    Stop();
}

bool TLocalServer::Start(const QString& program, const QStringList& args) {
    FProcess.start(program, args);
    if (!FProcess.waitForStarted(10000)) {
        FError = program + QStringLiteral(" did not start: ") + FProcess.errorString();
        return false;
    }
    static const QRegularExpression portLine(
        QStringLiteral(R"(^(?:PORT |ACCEPT 127\.0\.0\.1:)(\d+)\s*$)"));
    QByteArray seen;
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        while (FProcess.canReadLine()) {
            const QByteArray line = FProcess.readLine();
            seen += line;
            const auto m = portLine.match(QString::fromLatin1(line));
            if (m.hasMatch()) {
                FPort = m.captured(1).toInt();
                return true;
            }
        }
        if (FProcess.state() != QProcess::Running)
            break;
        FProcess.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    FError = program + QStringLiteral(" gave no port. Output: ") + QString::fromLocal8Bit(seen) +
             QString::fromLocal8Bit(FProcess.readAllStandardError());
    Stop();
    return false;
}

QByteArray TLocalServer::WaitForLine(const QByteArray& prefix, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (FProcess.canReadLine()) {
            const QByteArray line = FProcess.readLine();
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).trimmed();
        }
        if (deadline.hasExpired() || FProcess.state() != QProcess::Running)
            return {};
        FProcess.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

void TLocalServer::Stop() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    FProcess.terminate();
    if (!FProcess.waitForFinished(3000)) {
        FProcess.kill();
        FProcess.waitForFinished(3000);
    }
}

QString TLocalServer::Url(const QString& scheme, const QString& path) const {
    return scheme + QStringLiteral("://127.0.0.1:") + QString::number(FPort) + path;
}

QString TestPython() {
    return QStringLiteral(NET_TEST_PYTHON);
}
QString TestScript(const QString& name) {
    return QStringLiteral(NET_TEST_SCRIPTS "/") + name;
}
QString TestOpenSsl() {
    return QStringLiteral(NET_TEST_OPENSSL);
}

bool MakeTestCertificate(const QString& dir) {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(TestOpenSsl(),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                   "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem"});
    if (!openssl.waitForFinished(20000)) {
        openssl.kill();
        openssl.waitForFinished(3000);
        return false;
    }
    return openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

TRefusingPort::TRefusingPort() {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (FSocket >= 0 && ::bind(FSocket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        FPort = ntohs(addr.sin_port);
}

TRefusingPort::~TRefusingPort() {
    if (FSocket >= 0)
        ::close(FSocket);
}

bool HasIpv6Loopback() {
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_addr = in6addr_loopback;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound;
}

QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QStringList FolderEntries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void NetTest::SetUp() {
    ASSERT_TRUE(FWork.isValid());
    FSaved = NetSettings();
    SetTestTimeouts(NetSettings());
}

void SetTestTimeouts(TNetSettings& settings) {
    settings.ConnectTimeoutMs = 60000;
    settings.StallTimeoutMs = 60000;
    settings.TotalTimeoutMs = 300000;
}

void NetTest::TearDown() {
    NetSettings() = FSaved;
}
