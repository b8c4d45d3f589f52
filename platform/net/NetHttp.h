#pragma once
// HTTP requests of the program: an HTTPS GET whose body comes back as text
// (the catalogue's web service) and the download of an address into a file
// (the program's version file). Both block the caller until the request ends,
// calling NetSettings().OnWait meanwhile, and take their time-outs, user agent
// and trusted certificates from NetSettings().

#include "NetErrors.h"

#include <QString>

// Requests `url` (https only) and returns the body as text, decoded by the
// charset the server names (UTF-8 when it names none and the body is valid
// UTF-8, else Latin-1). TLS 1.2 or later with a verified certificate;
// redirects are followed, to https addresses only. Raises ENetReplyError for a
// status of 400 or more (message: the status line, "HTTP/1.1 404 Not Found"),
// EIdSocketError when the connection fails, times out or breaks before the end
// of the body, and ENetError for any other failure.
QString HttpsGet(const QString& url);

// Downloads `url` (http or https, redirects followed) into the file
// `localPath`. True when the whole body arrived with a status below 400 and
// the file was saved; false on any failure, which leaves `localPath` as it was
// (absent, or with its previous content) and never holds a partial body.
bool DownloadUrlToFile(const QString& url, const QString& localPath);
