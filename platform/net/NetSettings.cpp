#include "NetSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QUrl>

#include <cstdio>
#include <optional>

TNetSettings DefaultNetSettings() {
    TNetSettings s;
    s.CatalogueServiceHost = QStringLiteral(SORVAN_CATALOGUE_HOST);
    s.ProgramVersionUrl = QStringLiteral(SORVAN_VERSION_URL);
    s.ProgramDownloadPage = QStringLiteral(SORVAN_DOWNLOAD_PAGE);
    s.SunFluxFtpHost = QStringLiteral(SORVAN_SUNFLUX_FTP_HOST);
    s.SunFluxFtpPort = 21;
    s.SunFluxFtpPassword = QStringLiteral("SorvanSunFluxApp anon@localhost ");
    s.UserAgent = QStringLiteral(SORVAN_USER_AGENT);
    s.OnWait = RepaintPendingWindows;
    return s;
}

namespace {

// An http or https address with a host and nothing the shell or a typo could add (blanks,
// a missing host, another scheme). With `hostOnly`, a path other than "/" is refused too
// and a trailing "/" dropped.
std::optional<QString> ServiceUrl(const QString& value, bool hostOnly) {
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || value.contains(QLatin1Char(' ')) ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    if (!hostOnly)
        return url.path().isEmpty() ? std::nullopt : std::optional<QString>(value);
    if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        return std::nullopt;
    return url.toString(QUrl::RemovePath);
}

struct THostPort {
    QString Host;
    int Port;
};

// "host" or "host:port" (port 1-65535); an IPv6 address goes in brackets: "[::1]:2121" gives
// host "::1" and port 2121.
std::optional<THostPort> FtpHostPort(const QString& value, int defaultPort) {
    const QUrl url(QStringLiteral("ftp://") + value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || value.contains(QLatin1Char(' ')) ||
        !url.userInfo().isEmpty() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    // QUrl takes an empty port, or 0 in any spelling ("0", "00"), as no port at all: a ':'
    // after the host (after the brackets of an IPv6 one) must give a port.
    const qsizetype hostEnd =
        value.startsWith(QLatin1Char('[')) ? value.indexOf(QLatin1Char(']')) : 0;
    if (value.indexOf(QLatin1Char(':'), hostEnd) >= 0 && url.port() <= 0)
        return std::nullopt;
    // The host as the FTP client takes it: an IPv6 address without its brackets ("::1").
    return THostPort{url.host(), url.port(defaultPort)};
}

} // namespace

TNetSettings EnvironmentNetSettings(QStringList* errors) {
    TNetSettings s = DefaultNetSettings();
    const auto variable = [](const char* name) { return qEnvironmentVariable(name).trimmed(); };
    const auto refuse = [errors](const char* name, const QString& value, const char* form) {
        const QString message = QStringLiteral("%1=\"%2\" is not %3; the built-in address is used.")
                                    .arg(QLatin1String(name), value, QLatin1String(form));
        if (errors)
            errors->append(message);
        else
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    };
    if (const QString value = variable("SORVAN_CATALOGUE_URL"); !value.isEmpty()) {
        if (const auto url = ServiceUrl(value, true))
            s.CatalogueServiceHost = *url;
        else
            refuse("SORVAN_CATALOGUE_URL", value,
                   "an http or https address of a host (such as https://www.example.org)");
    }
    if (const QString value = variable("SORVAN_VERSION_URL"); !value.isEmpty()) {
        if (const auto url = ServiceUrl(value, false))
            s.ProgramVersionUrl = *url;
        else
            refuse("SORVAN_VERSION_URL", value,
                   "an http or https address of a file (such as "
                   "https://www.example.org/sorvan_version.txt)");
    }
    if (const QString value = variable("SORVAN_SUNFLUX_FTP"); !value.isEmpty()) {
        if (const auto server = FtpHostPort(value, s.SunFluxFtpPort)) {
            s.SunFluxFtpHost = server->Host;
            s.SunFluxFtpPort = server->Port;
        } else {
            refuse("SORVAN_SUNFLUX_FTP", value,
                   "a host name with an optional port 1-65535 (such as ftp.example.org:2121)");
        }
    }
    return s;
}

TNetSettings& NetSettings() {
    static TNetSettings settings = EnvironmentNetSettings();
    return settings;
}

void RepaintPendingWindows() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    // Widgets post an UpdateRequest to their top-level window when they need
    // repainting; delivering only those repaints without running anything else.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}
