// Drives from QStorageInfo; the kind of drive from the file-system type and
// the kernel's removable flag of the block device.

#include "OsDrives.h"

#include "OsFiles.h"
#include "RtlFileGate.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>

namespace {

bool OneOf(QByteArrayView value, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const char* item) { return value == QByteArrayView(item); });
}

// /dev/sdb1 -> sdb, /dev/nvme0n1p2 -> nvme0n1, /dev/mmcblk0p1 -> mmcblk0.
QByteArray BlockDeviceOf(QByteArrayView device) {
    if (!device.startsWith("/dev/"))
        return {};
    QByteArray name = device.sliced(5).toByteArray();
    if (name.startsWith("nvme") || name.startsWith("mmcblk")) {
        const qsizetype p = name.lastIndexOf('p');
        if (p > 0 && p + 1 < name.size() && name.at(p - 1) >= '0' && name.at(p - 1) <= '9')
            name.truncate(p);
        return name;
    }
    while (!name.isEmpty() && name.back() >= '0' && name.back() <= '9')
        name.chop(1);
    return name;
}

bool IsRemovableBlockDevice(QByteArrayView device) {
    const QByteArray block = BlockDeviceOf(device);
    if (block.isEmpty())
        return false;
    // Through the file gate, as every file by name (the kernel's flag is a regular file).
    TGateFile opened = OpenFile(
        QStringLiteral("/sys/block/%1/removable").arg(QString::fromLatin1(block)), TFileUse::Read);
    QFile flag;
    if (!opened || !flag.open(opened.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return false;
    opened.Take();
    return flag.readAll().trimmed() == "1";
}

TDriveInfo DriveOf(const QStorageInfo& volume) {
    TDriveInfo d;
    d.RootPath = volume.rootPath();
    d.Device = QString::fromLocal8Bit(volume.device());
    d.FileSystemType = QString::fromLatin1(volume.fileSystemType());
    d.DriveType = DriveTypeOfVolume(volume.fileSystemType(), volume.device());
    d.BytesFree = volume.bytesAvailable();
    d.ReadOnly = volume.isReadOnly();
    return d;
}

} // namespace

int DriveTypeOfVolume(QByteArrayView type, QByteArrayView device) {
    if (type.isEmpty())
        return dtUnknown;
    if (OneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs",
                     "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs", "lustre",
                     "fuse.rclone", "ncpfs"}))
        return dtRemote;
    if (OneOf(type, {"iso9660", "udf"}))
        return dtCDROM;
    if (OneOf(type, {"tmpfs", "ramfs", "devtmpfs"}))
        return dtRamDisk;
    if (IsRemovableBlockDevice(device))
        return dtRemovable;
    return dtFixed;
}

QList<TDriveInfo> MountedDrives() {
    QList<TDriveInfo> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            drives << DriveOf(volume);
    std::sort(drives.begin(), drives.end(),
              [](const TDriveInfo& a, const TDriveInfo& b) { return a.RootPath < b.RootPath; });
    return drives;
}

int DriveTypeOf(const QString& path) {
    if (!FileExists(path) && !DirectoryExists(path))
        return dtNoRootDir;
    const QStorageInfo volume(path);
    if (!volume.isValid())
        return dtUnknown;
    return DriveTypeOfVolume(volume.fileSystemType(), volume.device());
}

qint64 DiskFreeBytes(const QString& path) {
    const QStorageInfo volume(path);
    if (!volume.isValid() || !volume.isReady())
        return -1;
    return volume.bytesAvailable();
}
