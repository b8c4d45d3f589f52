#pragma once
// Local servers for the network tests, all on 127.0.0.1 and free ports:
// processes started and stopped by the tests, a port that refuses
// connections, a throw-away certificate, and a fixture that restores the
// network settings with short time-outs.

#include "NetErrors.h"
#include "NetSettings.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A server process that prints its port ("PORT <n>", or openssl's
// "ACCEPT 127.0.0.1:<n>") once it listens; stopped when destroyed.
class TLocalServer {
public:
    TLocalServer() = default;
    ~TLocalServer();
    TLocalServer(const TLocalServer&) = delete;
    TLocalServer& operator=(const TLocalServer&) = delete;

    // Starts the program and waits (at most 15 s) for its port; false with
    // Error() set when it does not come up.
    bool Start(const QString& program, const QStringList& args);
    void Stop();
    int Port() const { return FPort; }
    const QString& Error() const { return FError; }

    // Waits (at most timeoutMs) for the server's next output line that starts with `prefix`
    // and returns the rest of it, trimmed; empty when none comes.
    QByteArray WaitForLine(const QByteArray& prefix, int timeoutMs);

    // "https://127.0.0.1:<port>" + path, and the like.
    QString Url(const QString& scheme, const QString& path) const;

private:
    QProcess FProcess;
    int FPort = 0;
    QString FError;
};

// The python interpreter and the folder of the server scripts.
QString TestPython();
QString TestScript(const QString& name);
QString TestOpenSsl();

// Makes a self-signed certificate for 127.0.0.1 and localhost in `dir`
// ("cert.pem", "key.pem"); false when openssl fails.
bool MakeTestCertificate(const QString& dir);

// A port on 127.0.0.1 that is bound but not listening: connections to it are
// refused for as long as the object lives.
class TRefusingPort {
public:
    TRefusingPort();
    ~TRefusingPort();
    TRefusingPort(const TRefusingPort&) = delete;
    TRefusingPort& operator=(const TRefusingPort&) = delete;
    int Port() const { return FPort; }

private:
    int FSocket = -1;
    int FPort = 0;
};

// Whether this machine has the IPv6 loopback address ::1 (a socket can be bound to it).
bool HasIpv6Loopback();

// Reads a whole file ("<missing>" when it cannot be opened).
QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);
// Names of the entries of a folder, sorted.
QStringList FolderEntries(const QString& dir);

// Saves the network settings, sets the tests' time-outs (TestTimeouts), and puts
// the settings back afterwards.
// Time-outs for tests against the local servers: long enough that a TLS handshake on a
// loaded machine never runs into them. A test of a time-out sets its own, against a server
// that holds the connection until the client leaves.
void SetTestTimeouts(TNetSettings& settings);

class NetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir FWork;

private:
    TNetSettings FSaved;
};

// Runs `call` and returns the message of the ENetError it raises, checking
// that its class is exactly the expected kind.
enum TErrorKind { ekOther, ekSocket, ekReply };

template <class F> QString ExpectNetError(F call, TErrorKind kind, int replyCode = 0) {
    try {
        call();
    } catch (const ENetReplyError& e) {
        EXPECT_EQ(kind, ekReply) << e.Message().toStdString();
        EXPECT_EQ(e.ReplyCode(), replyCode);
        return e.Message();
    } catch (const EIdSocketError& e) {
        EXPECT_EQ(kind, ekSocket) << e.Message().toStdString();
        return e.Message();
    } catch (const ENetError& e) {
        EXPECT_EQ(kind, ekOther) << e.Message().toStdString();
        return e.Message();
    }
    ADD_FAILURE() << "no ENetError raised";
    return {};
}
