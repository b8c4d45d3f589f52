#pragma once
// Settings of the network layer: the addresses of the three outside services
// (build settings, see platform/net/CMakeLists.txt, over which three environment
// variables may point elsewhere), the trust and time-out
// settings every request uses, and the hook that keeps the user interface
// repainting while a request blocks. One process-wide object; tests override it.

#include <QString>
#include <QStringList>

#include <functional>

// The most a download may bring, far above the largest file the program fetches (the full
// catalogue answer is a few MB): a server that never stops sending is cut off there instead of
// filling the memory or the disk.
inline constexpr qint64 MaxDownloadBytes = qint64(64) << 20; // 64 MiB

struct TNetSettings {
    // Scheme and host of the pulsar catalogue's web service, without a trailing '/'.
    QString CatalogueServiceHost;
    // The program's version file (ends in "/sorvan_version.txt") and download page.
    QString ProgramVersionUrl;
    QString ProgramDownloadPage;
    // Anonymous FTP server of the solar flux list (a name, or an address: an IPv6 one without
    // brackets), its port and the log-in password (16 characters, a blank, an e-mail-like
    // placeholder of 14 characters, a blank).
    QString SunFluxFtpHost;
    int SunFluxFtpPort = 21;
    QString SunFluxFtpPassword;

    // PEM file of certificates trusted in addition to the system's certificate
    // authorities (empty: the system's only). Verification is never switched off.
    QString ExtraCaFile;
    QString UserAgent;
    int MaxRedirects = 10;
    // Time allowed to establish a connection.
    int ConnectTimeoutMs = 15000;
    // A transfer or an FTP reply that moves no byte for this long is abandoned.
    int StallTimeoutMs = 30000;
    // Upper bound on a whole request, connection included.
    int TotalTimeoutMs = 300000;
    // A request fails once the server has sent more than this, every byte counted (headers
    // and reply lines, the bodies of redirects and errors), or once the body, decoded, is
    // longer.
    qint64 DownloadLimitBytes = MaxDownloadBytes;

    // Called on the calling thread about every WaitHookIntervalMs while a request
    // blocks; empty: nothing runs during the wait.
    std::function<void()> OnWait;
    int WaitHookIntervalMs = 50;
};

// The settings every request of the network layer reads when it starts; made
// with EnvironmentNetSettings() on first use (the program's start-up).
TNetSettings& NetSettings();

// The build's defaults: the real services' addresses, the system's trust store
// only, and OnWait = RepaintPendingWindows.
TNetSettings DefaultNetSettings();

// The build's defaults with the service addresses that the environment sets:
//   SORVAN_CATALOGUE_URL  scheme and host of the catalogue's web service
//                         ("https://mirror.example.org", optionally with a port)
//   SORVAN_VERSION_URL    the program's version file (an http or https address)
//   SORVAN_SUNFLUX_FTP    the solar flux list's FTP server, host[:port]
// An unset or empty variable keeps the default; a malformed value keeps it too,
// and the message names the variable and the value, written to `errors` (one line
// each) or, when errors is null, to standard error.
TNetSettings EnvironmentNetSettings(QStringList* errors = nullptr);

// Delivers the pending repaint requests of the application's windows, and
// nothing else: no input, no timer, no other queued event runs. Does nothing
// without an application object or off its thread.
void RepaintPendingWindows();
