#include "NetHttp.h"

#include "NetCurl.h"
#include "OsFiles.h"

#include <QScopeGuard>
#include <QStringDecoder>

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace {

void ApplyHttpOptions(CURL* easy, const TNetSettings& s, netcurl::TTransferState& state,
                      const char* protocols) {
    netcurl::TrackHttpAnswers(easy, state);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(s.MaxRedirects));
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // any encoding libcurl can decode
}

// The charset parameter of a Content-Type value, lower case; empty when absent.
QByteArray CharsetOf(const char* contentType) {
    if (!contentType)
        return {};
    for (QByteArray param : QByteArray(contentType).split(';')) {
        param = param.trimmed().toLower();
        if (param.startsWith("charset=")) {
            QByteArray value = param.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

QString DecodeBody(const QByteArray& body, const char* contentType) {
    const QByteArray charset = CharsetOf(contentType);
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" ||
        charset == "windows-1252")
        return QString::fromLatin1(body);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(body);
    if (utf8.hasError() && charset != "utf-8")
        return QString::fromLatin1(body);
    return text;
}

} // namespace

QString HttpsGet(const QString& url) {
    const TNetSettings s = NetSettings();
    netcurl::TMulti multi;
    netcurl::TEasy easy;
    netcurl::TTransferState state;
    netcurl::ApplyCommonOptions(easy.Handle(), s, state);
    ApplyHttpOptions(easy.Handle(), s, state, "https");
    curl_easy_setopt(easy.Handle(), CURLOPT_URL, url.toUtf8().constData());

    const CURLcode rc = netcurl::Perform(multi, easy, s, state);
    if (rc == CURLE_UNSUPPORTED_PROTOCOL) {
        // The address, or the one a redirect points to, is not an https one.
        throw ENetError(
            QStringLiteral("Not an https address: ") +
            (state.LastLocation.isEmpty() ? url : QString::fromUtf8(state.LastLocation)));
    }
    if (rc != CURLE_OK)
        netcurl::RaiseTransferError(easy, rc, state);
    const char* contentType = nullptr;
    curl_easy_getinfo(easy.Handle(), CURLINFO_CONTENT_TYPE, &contentType);
    return DecodeBody(state.Body, contentType);
}

bool DownloadUrlToFile(const QString& url, const QString& localPath) {
    // The body goes to a temporary file beside the target, which replaces the
    // target only once the whole body is there.
    TReplacementFile target(localPath);
    int fd = target.Open();
    if (fd < 0)
        return false;
    const auto closeFile = qScopeGuard([&fd] {
        if (fd >= 0)
            ::close(fd);
    });
    try {
        const TNetSettings s = NetSettings();
        netcurl::TMulti multi;
        netcurl::TEasy easy;
        netcurl::TTransferState state;
        state.TargetHandle = fd;
        state.TargetName = localPath;
        netcurl::ApplyCommonOptions(easy.Handle(), s, state);
        ApplyHttpOptions(easy.Handle(), s, state, "http,https");
        curl_easy_setopt(easy.Handle(), CURLOPT_URL, url.toUtf8().constData());
        if (netcurl::Perform(multi, easy, s, state) != CURLE_OK)
            return false; // the temporary file goes with `target`
    } catch (const ENetError&) {
        return false;
    }
    const int closed = ::close(std::exchange(fd, -1));
    return (closed == 0 || errno == EINTR) && target.Commit();
}
