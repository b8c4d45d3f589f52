#pragma once
// FTP client for the solar flux list: a session with connect (and log-in),
// change of directory, retrieval of a file into a local file, and disconnect.
// Every call blocks the caller until the server has answered, calling
// NetSettings().OnWait meanwhile, and takes its time-outs from NetSettings().
//
// Failures raise EIdSocketError at the connection level (host not found,
// connection refused, time-out, connection lost during a transfer; the session
// is then disconnected), ENetReplyError when the server refuses (log-in,
// directory or file, message: the server's reply line such as
// "550 No such file or directory."), and ENetError otherwise.

#include "NetErrors.h"

#include <QString>

#include <memory>

class TIdFTP {
public:
    TIdFTP();
    ~TIdFTP(); // disconnects
    TIdFTP(const TIdFTP&) = delete;
    TIdFTP& operator=(const TIdFTP&) = delete;

    // A host name or an address; an IPv6 address with or without its brackets ("::1").
    const QString& Host() const { return FHost; }
    void SetHost(const QString& v) { FHost = v; }
    int Port() const { return FPort; }
    void SetPort(int v) { FPort = v; }
    // Empty user name: libcurl's anonymous log-in.
    const QString& Username() const { return FUsername; }
    void SetUsername(const QString& v) { FUsername = v; }
    const QString& Password() const { return FPassword; }
    void SetPassword(const QString& v) { FPassword = v; }
    // Passive mode: the client opens the data connections (EPSV, then PASV);
    // active mode: the server connects back to the client (PORT).
    bool Passive() const { return FPassive; }
    void SetPassive(bool v) { FPassive = v; }

    bool Connected() const { return FSession != nullptr; }

    // Connects to Host:Port and logs in; a session already open is closed first.
    void Connect();
    // Changes the current directory: `dir` absolute ("/pub/lists/radio") or
    // relative to the current one. Raises ENetError "Not connected." without a session.
    void ChangeDir(const QString& dir);
    // Retrieves `sourceFile` (relative to the current directory, or absolute)
    // in binary into `destFile`, replacing it when it exists; no resume. The
    // data go to a temporary file beside `destFile` that replaces it only when
    // the whole file has arrived, so a failed transfer leaves `destFile` as it
    // was. Raises ENetError "Not connected." without a session.
    void Get(const QString& sourceFile, const QString& destFile);
    // Logs out and closes the connection; nothing when not connected.
    void Disconnect();

private:
    struct TSession;

    void RequireSession() const;
    // Runs the transfer prepared on the session; on failure raises, and drops
    // the session when the connection failed.
    void Run(const QByteArray& url, bool noBody);

    QString FHost;
    int FPort = 21;
    QString FUsername;
    QString FPassword;
    bool FPassive = false;
    std::unique_ptr<TSession> FSession;
};
