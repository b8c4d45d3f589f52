// Helpers shared by the fuzz targets: the registry of the test build and the
// scratch files for readers that take a file name, in folders of the process's
// own that go when it ends.

#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace sorvan_fuzz {

namespace {
// A folder of the process's own under `base`, removed with all it holds when
// the process ends.
class TScratchFolder {
public:
    explicit TScratchFolder(const QString& base)
        : FDir(QDir(base).filePath(QStringLiteral("sorvan-fuzz-XXXXXX"))) {
        if (!FDir.isValid()) {
            // Without scratch room no target's run would mean anything.
            std::fprintf(stderr, "no scratch folder in %s: %s\n", qPrintable(base),
                         qPrintable(FDir.errorString()));
            std::abort();
        }
    }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
};
} // namespace

std::map<std::string, TFuzzEntry>& Targets() {
    static std::map<std::string, TFuzzEntry> targets;
    return targets;
}

bool Register(const char* name, TFuzzEntry entry) {
    Targets()[name] = entry;
    return true;
}

QString ScratchFolder() {
    static const TScratchFolder folder(QDir::tempPath());
    return folder.Path();
}

QString ScratchFile(const QByteArray& bytes) {
    static const QString name = QDir(ScratchFolder()).filePath(QStringLiteral("input.dat"));
    QFile f(name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return name;
}

QString ScratchCopy() {
    static const TScratchFolder memory(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                           ? QStringLiteral("/dev/shm")
                                           : QDir::tempPath());
    static const QString name = QDir(memory.Path()).filePath(QStringLiteral("copy"));
    return name;
}

QString Text(const QByteArray& bytes, bool utf8) {
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

} // namespace sorvan_fuzz
