#pragma once
// Drives of this system: its mounted volumes, each with the kind of drive it
// stands for and its free space.

#include <QByteArrayView>
#include <QList>
#include <QString>

// Kinds of drive, with the codes the original drive queries give.
enum : int {
    dtUnknown = 0,
    dtNoRootDir = 1,
    dtRemovable = 2,
    dtFixed = 3,
    dtRemote = 4,
    dtCDROM = 5,
    dtRamDisk = 6,
};

struct TDriveInfo {
    QString RootPath; // the mount point
    QString Device;
    QString FileSystemType;
    int DriveType = dtUnknown;
    qint64 BytesFree = -1; // available to this process
    bool ReadOnly = false;
};

// The mounted volumes that are ready, in order of their mount points.
QList<TDriveInfo> MountedDrives();

// The kind of drive that holds path: dtNoRootDir when path does not exist,
// dtUnknown when its volume cannot be determined.
int DriveTypeOf(const QString& path);

// Bytes available to this process on the volume that holds path, or -1 when
// the volume cannot be queried.
qint64 DiskFreeBytes(const QString& path);

// The kind of drive of a volume from its file-system type and device (and,
// for block devices, the kernel's removable flag).
int DriveTypeOfVolume(QByteArrayView fileSystemType, QByteArrayView device);
