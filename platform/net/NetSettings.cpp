#include "NetSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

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

TNetSettings& NetSettings() {
    static TNetSettings settings = DefaultNetSettings();
    return settings;
}

void RepaintPendingWindows() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    // Widgets post an UpdateRequest to their top-level window when they need
    // repainting; delivering only those repaints without running anything else.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}
