#include "NetFtp.h"

#include "NetCurl.h"
#include "OsFiles.h"
#include "RtlExceptions.h"

#include <QScopeGuard>
#include <QUrl>

#include <cerrno>
#include <unistd.h>
#include <utility>

// One log-in: the multi handle keeps the control connection open between the
// calls, so the directory change and the retrieval reuse it.
struct TIdFTP::TSession {
    TNetSettings Settings = NetSettings();
    netcurl::TMulti Multi;
    netcurl::TEasy Easy;
    netcurl::TTransferState State;
    QByteArray Origin;  // "ftp://host:port"
    QString CurrentDir; // empty: the log-in directory
};

namespace {

// The path part of an FTP address for `path` (absolute, or relative to the
// log-in directory); a directory ends in '/'. A leading "%2F" makes libcurl
// start from the root instead of the log-in directory.
QByteArray UrlPath(const QString& path, bool isDirectory) {
    QByteArray encoded;
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (!encoded.isEmpty())
            encoded += '/';
        encoded += QUrl::toPercentEncoding(segment);
    }
    QByteArray result = path.startsWith(u'/') ? QByteArray("/%2F") : QByteArray("/");
    result += encoded;
    if (isDirectory && !encoded.isEmpty())
        result += '/';
    return result;
}

QString JoinPath(const QString& dir, const QString& path) {
    if (path.startsWith(u'/') || dir.isEmpty())
        return path;
    return dir.endsWith(u'/') ? dir + path : dir + u'/' + path;
}

} // namespace

TIdFTP::TIdFTP() = default;

TIdFTP::~TIdFTP() {
    Disconnect();
}

void TIdFTP::RequireSession() const {
    if (!FSession)
        throw ENetError(QStringLiteral("Not connected."));
}

void TIdFTP::Connect() {
    Disconnect();
    auto session = std::make_unique<TSession>();
    CURL* easy = session->Easy.Handle();
    netcurl::ApplyCommonOptions(easy, session->Settings, session->State);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    // One CWD to the whole directory, as a person at an FTP prompt would.
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS,
                     static_cast<long>(session->Settings.ConnectTimeoutMs));
    if (!FUsername.isEmpty())
        curl_easy_setopt(easy, CURLOPT_USERNAME, FUsername.toUtf8().constData());
    if (!FPassword.isEmpty())
        curl_easy_setopt(easy, CURLOPT_PASSWORD, FPassword.toUtf8().constData());
    // An IPv6 address is bracketed in the URL, once.
    const bool bare6 = FHost.contains(u':') && !FHost.startsWith(u'[');
    const QString host = bare6 ? u'[' + FHost + u']' : FHost;
    session->Origin = "ftp://" + host.toUtf8() + ':' + QByteArray::number(FPort);

    FSession = std::move(session);
    try {
        Run(FSession->Origin + '/', true); // connects, logs in, asks for the directory
    } catch (...) {
        FSession.reset(); // a refused log-in leaves no session either
        throw;
    }
}

void TIdFTP::ChangeDir(const QString& dir) {
    RequireSession();
    const QString target = JoinPath(FSession->CurrentDir, dir);
    Run(FSession->Origin + UrlPath(target, true), true);
    FSession->CurrentDir = target;
}

void TIdFTP::Get(const QString& sourceFile, const QString& destFile) {
    RequireSession();
    // Each failure is worded with the error number of the call that failed.
    const auto fail = [&destFile](const char* what, int error) {
        throw ENetError(QStringLiteral("%1 \"%2\": %3")
                            .arg(QLatin1String(what), destFile, SysErrorMessage(error)));
    };
    TReplacementFile target(destFile);
    int fd = target.Open();
    if (fd < 0)
        fail("Cannot create file", errno);
    const auto closeFile = qScopeGuard([&fd] {
        if (fd >= 0)
            ::close(fd);
    });
    FSession->State.TargetHandle = fd;
    FSession->State.TargetName = destFile;
    try {
        Run(FSession->Origin + UrlPath(JoinPath(FSession->CurrentDir, sourceFile), false), false);
    } catch (...) {
        if (FSession)
            FSession->State.TargetHandle = -1;
        throw; // `target` removes the temporary file
    }
    FSession->State.TargetHandle = -1;
    const int closed = ::close(std::exchange(fd, -1));
    if (closed != 0 && errno != EINTR)
        fail("Cannot write file", errno);
    if (!target.Commit())
        fail("Cannot write file", errno);
}

void TIdFTP::Disconnect() {
    // Closing the multi handle sends QUIT on the control connection, waiting
    // for the answer no longer than the reply time-out.
    FSession.reset();
}

void TIdFTP::Run(const QByteArray& url, bool noBody) {
    TSession& session = *FSession;
    CURL* easy = session.Easy.Handle();
    session.State.Reset();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_NOBODY, noBody ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_FTPPORT, FPassive ? nullptr : "-");
    CURLcode rc;
    try {
        rc = netcurl::Perform(session.Multi, session.Easy, session.Settings, session.State);
    } catch (...) {
        FSession.reset();
        throw;
    }
    if (rc == CURLE_OK)
        return;
    try {
        netcurl::RaiseTransferError(session.Easy, rc, session.State);
    } catch (const EIdSocketError&) {
        FSession.reset(); // the connection is gone: the session ends with it
        throw;
    }
}
