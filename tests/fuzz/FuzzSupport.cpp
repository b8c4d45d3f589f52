// Helpers shared by the fuzz targets: the registry of the test build and a
// scratch file for readers that take a file name.

#include "FuzzTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace sorvan_fuzz {

std::map<std::string, TFuzzEntry>& Targets() {
    static std::map<std::string, TFuzzEntry> targets;
    return targets;
}

bool Register(const char* name, TFuzzEntry entry) {
    Targets()[name] = entry;
    return true;
}

QString ScratchFile(const QByteArray& bytes) {
    static const QString name =
        QDir::temp().filePath(QStringLiteral("sorvan-fuzz-%1.dat").arg(::getpid()));
    QFile f(name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return name;
}

QString ScratchCopy() {
    static const QString name =
        QDir(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                : QDir::tempPath())
            .filePath(QStringLiteral("sorvan-fuzz-%1.copy").arg(::getpid()));
    return name;
}

QString Text(const QByteArray& bytes, bool utf8) {
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

} // namespace sorvan_fuzz
