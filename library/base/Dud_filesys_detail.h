#pragma once
// Dud_filesys: helpers shared by the file-system units (private to them; not included by users
// of Dud_filesys.h).

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace dud_filesys_detail {

// True when name is a symbolic link itself (not followed): tree walks never descend through one.
inline bool IsSymLink(const QString& name) {
    struct stat st;
    return ::lstat(QFile::encodeName(name).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace dud_filesys_detail
