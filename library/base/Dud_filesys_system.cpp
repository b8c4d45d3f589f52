// Drives, system folders, the environment and invented passwords.

#include "Dud_filesys.h"

#include "OsDrives.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr int kRootDrive = 2; // C:, the root volume

// The mount points of the drives: index 2 is "/", the other volumes follow from D: in the
// order of their mount points; A: and B: stay empty.
QStringList DriveRoots() {
    QStringList roots(26);
    int next = kRootDrive + 1;
    for (const TDriveInfo& drive : MountedDrives()) {
        if (drive.RootPath == u"/")
            roots[kRootDrive] = drive.RootPath;
        else if (next < 26)
            roots[next++] = drive.RootPath;
    }
    return roots;
}

QString DriveRoot(int drive) {
    if (drive < 0 || drive > 25)
        return {};
    return DriveRoots()[drive];
}

// Creates a probe file in dir (ending with '/') exclusively under a name no file has, through
// the file gate (a link on the way to dir is judged as for any write); returns its name, or
// empty when no probe could be created.
QString CreateProbeFile(const QString& dir) {
    static std::atomic<int> counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            dir + QStringLiteral("$%$LO%$%1-%2.$$$").arg(::getpid()).arg(++counter);
        const TGateFile probe = OpenFile(name, TFileUse::Create, TFollowedName::TLast::Stay);
        if (probe)
            return name;
        if (probe.Error() != EEXIST)
            return {};
    }
    return {};
}

QString WithSeparator(const QString& dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

const QStringView kVowels = u"aeiouy";
const QStringView kConsonants = u"bcdfghjklmnpqrstvwxz";

QChar RandomOf(QStringView table) {
    return table[QRandomGenerator::system()->bounded(static_cast<int>(table.size()))];
}

} // namespace

void BuildDriveList(QStringList& List) {
    List.clear();
    const QStringList roots = DriveRoots();
    for (int drive = 0; drive < 26; ++drive)
        if (!roots[drive].isEmpty())
            List << QString(QChar(u'A' + drive)) + u':';
}

int GetDiskDriveType(int Drive) {
    if (Drive < 0 || Drive > 25)
        return dtUnknown;
    const QString root = DriveRoot(Drive);
    return root.isEmpty() ? dtNoRootDir : DriveTypeOf(root);
}

qint64 DiskFreeExtended(int Drive) {
    const QString root = DriveRoot(Drive);
    return root.isEmpty() ? -1 : DiskFreeBytes(root);
}

bool DiskIsReadOnly(int Drive) {
    const QString root = DriveRoot(Drive);
    if (root.isEmpty())
        return true;
    const QString probe = CreateProbeFile(WithSeparator(root));
    return probe.isEmpty() || !DeleteFile(probe);
}

bool DirIsReadOnly(const QString& Dir) {
    if (Dir.isEmpty())
        return true;
    const QString probe = CreateProbeFile(WithSeparator(Dir));
    if (probe.isEmpty())
        return true;
    if (!DeleteFile(probe)) {
        const int error = errno;
        throw EInOutError(QStringLiteral("Cannot erase %1: %2").arg(probe, SysErrorMessage(error)),
                          error);
    }
    return false;
}

QString GetSystemDir() {
    return QStringLiteral("/usr/lib");
}

QString GetWindowsDir() {
    return QStringLiteral("/usr");
}

QString GetTempDir() {
    const QString folder = TempFolder();
    return folder.isEmpty() ? folder : DOSToWinPath(folder);
}

QString GetEnviroVar(const QString& Name) {
    return EnvironmentVariable(Name);
}

QString InventPassword(int Len) {
    const int n = std::clamp(Len, 4, 14);
    QString word;
    if (n % 2 == 1)
        word += RandomOf(kVowels);
    for (int pair = 1; pair < n / 2; ++pair) {
        word += RandomOf(kConsonants);
        word += RandomOf(kVowels);
    }
    const int k = QRandomGenerator::system()->bounded(100);
    const QString digits = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
    if (word.size() < 7)
        word += digits;
    else
        word.insert(6, digits);
    return word;
}

QString InventPassword(int Len, bool MixedCase, bool SpecialChars) {
    static constexpr char16_t kSpecial[] = u"_!$%#=0123456789";
    QString word = InventPassword(Len);
    QRandomGenerator& random = *QRandomGenerator::system();
    // Only the characters the password has: Len may ask for more than 14.
    if (MixedCase)
        for (QChar& c : word)
            if (random.generateDouble() > 0.5 && c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
    if (SpecialChars)
        for (QChar& c : word)
            if (random.generateDouble() > 0.8)
                c = QChar(kSpecial[random.bounded(16)]);
    return word;
}
