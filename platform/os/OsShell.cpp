// Shell services: QDesktopServices for opening, the freedesktop.org
// association files (mimeapps.list, mimeinfo.cache, desktop entries) for the
// "open" command of a file type.

#include "OsShell.h"

#include "OsFiles.h"
#include "RtlFileGate.h"

#include <QDesktopServices>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

#include <mutex>
#include <optional>
#include <utility>

namespace {

std::mutex GOpenerLock;
std::function<bool(const QString&)> GOpener;

// The value of key in [group] of a desktop-entry style file. The file is opened through the file
// gate (a pipe or a device there is refused at once, a link another account put in a shared
// folder is not followed); one with a line of more than MaxLineBytes is passed over.
std::optional<QString> IniValue(const QString& fileName, QStringView group, QStringView key) {
    TGateFile opened = OpenFile(fileName, TFileUse::Read);
    QFile f;
    if (!opened ||
        !f.open(opened.Fd(), QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    opened.Take();
    bool inGroup = false;
    while (!f.atEnd()) {
        // Room for the line, its CR LF (which the text mode gives as LF) and the terminator
        // that readLine counts.
        const QByteArray bytes = f.readLine(MaxLineBytes + 3);
        const bool ended = bytes.endsWith('\n');
        if ((!ended && !f.atEnd()) || bytes.size() - (ended ? 1 : 0) > MaxLineBytes)
            return std::nullopt; // past the bound; the line's end is no part of the line
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == u'[' + group.toString() + u']';
            continue;
        }
        if (!inGroup || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && QStringView(line).left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return std::nullopt;
}

// The installed desktop file of a desktop id, or empty.
QString DesktopFile(const QString& id) {
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
}

// The first installed desktop id listed for the type under group in the
// given files.
QString FirstInstalled(const QStringList& files, QStringView group, const QString& type) {
    for (const QString& file : files) {
        const auto list = IniValue(file, group, type);
        if (!list)
            continue;
        for (const QString& id : list->split(u';', Qt::SkipEmptyParts)) {
            const QString desktop = DesktopFile(id.trimmed());
            if (!desktop.isEmpty())
                return desktop;
        }
    }
    return {};
}

QString DesktopFileForType(const QString& type) {
    QStringList mimeApps;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        mimeApps << dir + QStringLiteral("/mimeapps.list");
    QStringList caches;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        mimeApps << dir + QStringLiteral("/mimeapps.list");
        caches << dir + QStringLiteral("/mimeinfo.cache");
    }
    QString desktop = FirstInstalled(mimeApps, u"Default Applications", type);
    if (desktop.isEmpty())
        desktop = FirstInstalled(mimeApps, u"Added Associations", type);
    if (desktop.isEmpty())
        desktop = FirstInstalled(caches, u"MIME Cache", type);
    return desktop;
}

} // namespace

bool ShellOpenDocument(const QString& fileName) {
    std::function<bool(const QString&)> opener;
    {
        std::lock_guard lock(GOpenerLock);
        opener = GOpener;
    }
    const QString path = ExpandFileName(fileName);
    if (opener)
        return opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SetShellDocumentOpener(std::function<bool(const QString& path)> opener) {
    std::lock_guard lock(GOpenerLock);
    GOpener = std::move(opener);
}

QString FileTypeOfExtension(const QString& extension) {
    if (extension.isEmpty())
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension,
                                                           QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name() : QString();
}

QString OpenCommandOfFileType(const QString& extension) {
    const QString typeName = FileTypeOfExtension(extension);
    if (typeName.isEmpty())
        return {};
    const QMimeType type = QMimeDatabase().mimeTypeForName(typeName);
    for (const QString& candidate : QStringList{typeName} + type.allAncestors()) {
        const QString desktop = DesktopFileForType(candidate);
        if (desktop.isEmpty())
            continue;
        if (const auto exec = IniValue(desktop, u"Desktop Entry", u"Exec"))
            return *exec;
    }
    return {};
}
