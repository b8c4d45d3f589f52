#pragma once
// Internals of the file writers of the library (Dud_filesys, the data table's
// CSV writer): a file is written under a temporary name beside its target
// and put in the target's place only when it is complete, so a failed or
// aborted write leaves the target as it was. Not part of any unit's interface.

#include <QString>

namespace dud_detail {

class TReplacementFile {
public:
    explicit TReplacementFile(const QString& target);
    // Removes the temporary file unless Commit succeeded.
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    // Creates the file to write and returns its descriptor (the caller closes
    // it), or -1 with errno set. A target that exists as a regular file must
    // be writable by its owner (EACCES otherwise); the new file takes its
    // permissions. A target that exists as something else (a device, a pipe)
    // is opened and written in place.
    int Open();
    // The name to write: the temporary file, or the target when written in place.
    const QString& Name() const { return FName; }
    // True when the target itself is written (a device or a pipe).
    bool InPlace() const { return !FTemporary; }
    // Puts the written file in the target's place; false with errno set.
    bool Commit();

private:
    QString FTarget;
    QString FName;
    bool FTemporary = false;
    bool FCommitted = false;
};

} // namespace dud_detail
