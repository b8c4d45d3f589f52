// A club's observation folder, tried as root and as two members of the club would try it: a
// sticky folder that its group may write is as shared as one that every account may write.

#include "NoiseDatabase.h"
#include "OsFiles.h"
#include "PlanNotes.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include "Accounts.h"
#include "RunsAsRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr gid_t Club = 12345;
const TAccount MemberA = {65533, 65533, {Club}};
const TAccount MemberB = {65532, 65532, {Club}};

// "" when an operation that reports through errno was done, else its message as the program
// shows it.
std::string Outcome(bool done, const QString& path) {
    return done ? "" : (SysErrorMessage(errno) + ": \"" + path + '"').toStdString();
}

// One of the program's ways of writing a file or a folder by name: "" when done, else its
// message.
struct TWay {
    const char* Name;
    std::string (*Write)(const QString& path);
};

const TWay Note = {"note", [](const QString& path) {
                       return ErrorOf([&] { AppendDetectionNote(path, "J0534+2200", "seen"); });
                   }};
const TWay Save = {"save", [](const QString& path) {
                       return ErrorOf([&] { WriteLinesReplacingFile(path, {"saved"}); });
                   }};
const TWay Append = {"append", [](const QString& path) {
                         return ErrorOf([&] {
                             TTextFile file(path);
                             file.Append();
                             file.WriteLn(u"appended");
                             file.Close();
                         });
                     }};
const TWay NewFolder = {"new folder",
                        [](const QString& path) { return Outcome(CreateDir(path), path); }};
const TWay NewFolders = {"new folders",
                         [](const QString& path) { return Outcome(ForceDirectories(path), path); }};
const TWay Delete = {"delete", [](const QString& path) { return Outcome(DeleteFile(path), path); }};

struct TTry {
    TWay How;
    QString Path;
    std::string Expected; // "" for done
};

// Each try as "<how> <path>: <outcome>": the outcome expected, or the one found by trying it.
std::string Lines(const std::vector<TTry>& tries, bool expected) {
    std::string lines;
    for (const TTry& t : tries)
        lines += std::string(t.How.Name) + ' ' + t.Path.toStdString() + ": " +
                 (expected ? t.Expected : t.How.Write(t.Path)) + '\n';
    return lines;
}

// The tries as tried by the account or, without one, by root.
std::string Transcript(const std::vector<TTry>& tries, const TAccount* account = nullptr) {
    const auto run = [&] { return Lines(tries, false); };
    return account ? RunAs(*account, run) : run();
}

std::string Expected(const std::vector<TTry>& tries) {
    return Lines(tries, true);
}

QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A file of the account's, made as root.
void MakeFile(const QString& path, const QByteArray& bytes, uid_t uid, gid_t gid, mode_t mode) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// In a sticky folder that the club may write (by its group's bits, with or without the
// set-group-id bit, or by an ACL's entry), as in one that every account may write, member A's
// links lead neither root's nor member B's note, save, append or folder creation to their
// private files, and neither root nor B writes into, replaces or deletes A's own files there:
// each is refused in the gate's words and every file stays as it was. A's own files, and the
// files of root as the folder's owner, keep taking what A, B and root write.
TEST(SharedFolder, NoMembersLinkOrFileTakesAnotherAccountsTextAndRootDeletesNoMembersFile) {
    ASSERT_TRUE(RunsAsRoot());
    const struct {
        const char* Why;
        mode_t Mode;
        const char* Acl = nullptr;
    } folders[] = {
        {"a sticky folder its group may write", 01770},
        {"a sticky folder its group may write, new files taking its group", 03770},
        {"a sticky folder an ACL lets the club write", 01700,
         "u::rwx,g::---,g:12345:rwx,m::rwx,o::---"},
        {"a sticky folder every account may write", 01777},
    };
    const QByteArray rootsText = "root's\r\nown\r\n", bsText = "B's\r\nown\r\n",
                     asText = "A's\r\nown\r\n";
    for (const auto& f : folders) {
        SCOPED_TRACE(f.Why);
        QTemporaryDir dir;
        const auto at = [&](const QString& name) { return dir.filePath(name); };
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);

        // Root's and B's private files, each in a 0700 folder of their own.
        const QStringList privateFiles = {"log.txt", "notes.txt", "saved.txt"};
        for (const auto& [folder, uid, text] :
             {std::tuple{"root", uid_t(0), rootsText}, std::tuple{"b", MemberB.Uid, bsText}}) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
            for (const QString& name : privateFiles)
                MakeFile(at(folder) + '/' + name, text, uid, uid, 0600);
            ASSERT_EQ(::chown(QFile::encodeName(at(folder)).constData(), uid, uid), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(at(folder)).constData(), 0700), 0);
        }

        // The club's folder, root's, with the folder owner's database and a file open to all.
        const QString club = at("club");
        const QByteArray clubPath = QFile::encodeName(club);
        ASSERT_TRUE(QDir(dir.path()).mkdir("club"));
        ASSERT_EQ(::chown(clubPath.constData(), 0, f.Acl ? 0 : Club), 0);
        ASSERT_EQ(::chmod(clubPath.constData(), f.Mode), 0);
        if (f.Acl) {
            ASSERT_TRUE(SetAcl(club, f.Acl));
        }
        struct stat clubStatus;
        ASSERT_EQ(::stat(clubPath.constData(), &clubStatus), 0);
        ASSERT_TRUE(clubStatus.st_mode & S_ISVTX);
        const TNoiseDatabaseFiles database = NoiseDatabaseFiles(club);
        NoiseMeasurementRecord record;
        record.Comment = "clear sky";
        AppendNoiseRecord(database.Database, NoiseRecordLines(1, record));
        AppendNoiseRecord(database.Database, NoiseRecordLines(2, record));
        const QByteArray records = Content(database.Database);
        MakeFile(club + "/open.txt", rootsText, 0, 0, 0666);

        // Member A's links to root's and B's private files and folders, and A's own files.
        const struct {
            const char* Name;
            QString Target;
        } links[] = {
            {"Sorvan_captured.txt", at("root/notes.txt")},
            {"saved.txt", at("root/saved.txt")},
            {"log.txt", at("root/log.txt")},
            {"private", at("root")},
            {"b_captured.txt", at("b/notes.txt")},
            {"b_saved.txt", at("b/saved.txt")},
            {"b_log.txt", at("b/log.txt")},
            {"b_home", at("b")},
        };
        const struct {
            const char* Name;
            mode_t Mode;
        } asFiles[] = {{"a_captured.txt", 0666},
                       {"a_saved.txt", 0666},
                       {"a_log.txt", 0666},
                       {"temp.txt", 0600}};
        const auto setUpAsA = [&] {
            std::string failed;
            for (const auto& link : links)
                if (::symlink(QFile::encodeName(link.Target).constData(),
                              QFile::encodeName(club + '/' + link.Name).constData()) != 0)
                    failed += std::string(link.Name) + ' ';
            for (const auto& file : asFiles) {
                const int fd = ::open(QFile::encodeName(club + '/' + file.Name).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, file.Mode);
                if (fd < 0 || ::fchmod(fd, file.Mode) != 0 ||
                    ::write(fd, asText.constData(), asText.size()) != ssize_t(asText.size()))
                    failed += std::string(file.Name) + ' ';
                if (fd >= 0)
                    ::close(fd);
            }
            return failed;
        };
        EXPECT_EQ(RunAs(MemberA, setUpAsA), "");
        const QStringList clubEntries = Entries(club);

        const auto link = [&](const QString& name) {
            return "Symbolic link not followed: \"" + club.toStdString() + '/' +
                   name.toStdString() + '"';
        };
        const auto others = [&](const char* name) {
            return "Another account's file in a shared folder: \"" + club.toStdString() + '/' +
                   name + '"';
        };
        const auto in = [&](const QString& name) { return club + '/' + name; };
        // Through A's links (for a note, a save, an append and new folders), and over A's own
        // files: each refused.
        const auto refused = [&](const QString& note, const QString& save, const QString& append,
                                 const QString& folder) {
            return std::vector<TTry>{
                {Note, in(note), link(note)},
                {Save, in(save), link(save)},
                {Append, in(append), link(append)},
                {NewFolder, in(folder + "/made"), link(folder + "/made")},
                {NewFolders, in(folder + "/made/deeper"), link(folder + "/made/deeper")},
                {Save, in("a_saved.txt"), others("a_saved.txt")},
                {Note, in("a_captured.txt"), others("a_captured.txt")},
                {Append, in("a_log.txt"), others("a_log.txt")},
                {Delete, in("temp.txt"), others("temp.txt")},
            };
        };
        const std::vector<TTry> rootsTries =
            refused("Sorvan_captured.txt", "saved.txt", "log.txt", "private");
        EXPECT_EQ(Transcript(rootsTries), Expected(rootsTries));
        EXPECT_EQ(ErrorOf([&] { DeleteNoiseRecord(database, 1); }),
                  "cannot write temp.txt (Another account's file in a shared folder)");
        const std::vector<TTry> bsTries =
            refused("b_captured.txt", "b_saved.txt", "b_log.txt", "b_home");
        EXPECT_EQ(Transcript(bsTries, &MemberB), Expected(bsTries));

        for (const auto& [folder, text] : {std::pair{QStringLiteral("root"), rootsText},
                                           std::pair{QStringLiteral("b"), bsText}}) {
            EXPECT_EQ(Entries(at(folder)), privateFiles) << folder.toStdString();
            for (const QString& name : privateFiles)
                EXPECT_EQ(Content(at(folder) + '/' + name), text) << name.toStdString();
        }
        EXPECT_EQ(Entries(club), clubEntries);
        for (const auto& file : asFiles) {
            EXPECT_EQ(Content(in(file.Name)), asText) << file.Name;
            struct stat st = {};
            EXPECT_EQ(::stat(QFile::encodeName(in(file.Name)).constData(), &st), 0) << file.Name;
            EXPECT_EQ(st.st_uid, MemberA.Uid) << file.Name;
            EXPECT_EQ(st.st_mode & 07777, file.Mode) << file.Name;
        }
        EXPECT_EQ(Content(database.Database), records);

        // Each account's own files, and the folder owner's, take what it writes.
        const std::vector<TTry> asOwn = {
            {Note, in("a_captured.txt"), ""}, {Save, in("a_saved.txt"), ""},
            {Append, in("a_log.txt"), ""},    {Delete, in("temp.txt"), ""},
            {NewFolder, in("a_made"), ""},    {Note, in("open.txt"), ""},
        };
        EXPECT_EQ(Transcript(asOwn, &MemberA), Expected(asOwn));
        const std::vector<TTry> bsOwn = {{Save, in("b_new.txt"), ""}, {Append, in("open.txt"), ""}};
        EXPECT_EQ(Transcript(bsOwn, &MemberB), Expected(bsOwn));
        const std::vector<TTry> rootsOwn = {{Save, in("root_new.txt"), ""},
                                            {NewFolders, in("roots/deeper"), ""}};
        EXPECT_EQ(Transcript(rootsOwn), Expected(rootsOwn));
        EXPECT_EQ(Content(in("a_captured.txt")), asText + "J0534+2200\r\nseen\r\n");
        EXPECT_EQ(Content(in("a_saved.txt")), "saved\r\n");
        EXPECT_EQ(Content(in("a_log.txt")), asText + "appended\r\n");
        EXPECT_EQ(Content(in("open.txt")), rootsText + "J0534+2200\r\nseen\r\nappended\r\n");
        EXPECT_EQ(Content(in("b_new.txt")), "saved\r\n");
        EXPECT_EQ(Content(in("root_new.txt")), "saved\r\n");
        EXPECT_FALSE(QFile::exists(in("temp.txt")));
        EXPECT_TRUE(QDir(in("a_made")).exists());
        EXPECT_TRUE(QDir(in("roots/deeper")).exists());
    }
}

namespace {

const TAccount MemberC = {65531, 65531, {Club}};
const TAccount InBsGroup = {65530, 65530, {MemberB.Gid}}; // a member of B's own group
const TAccount Outsider = {65534, 65534, {}};

// What work returns, run as the account in a child process with the umask given.
std::string AsAccount(const TAccount& account, mode_t umask,
                      const std::function<std::string()>& work) {
    return RunAs(account, [&] {
        ::umask(umask);
        return work();
    });
}

// What each account may do with the file itself: for each, "r" or "-" where reads alone are
// asked, else "rw", "r-", "-w" or "--", the accounts' separated by spaces. Each opens it
// (without truncating) through a hard link in peek, a folder every account may enter, so that
// the bits of the file's own folder decide nothing.
std::string AccessOf(const QString& path, const QString& peek,
                     const std::vector<TAccount>& accounts, bool writesToo) {
    const QByteArray link = QFile::encodeName(peek + "/file");
    ::unlink(link.constData());
    if (::link(QFile::encodeName(path).constData(), link.constData()) != 0)
        return "<no link>";
    std::string access;
    for (const TAccount& account : accounts) {
        if (writesToo && !access.empty())
            access += ' ';
        access += RunAs(account, [&] {
            std::string may;
            for (const int use : {O_RDONLY, O_WRONLY}) {
                const int fd = ::open(link.constData(), use | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
                may += fd >= 0 ? (use == O_RDONLY ? 'r' : 'w') : '-';
            }
            return writesToo ? may : may.substr(0, 1);
        });
    }
    ::unlink(link.constData());
    return access;
}

// A folder of root's made for the club: mode, group, and the access and default ACL acl (none
// where it is nullptr).
void MakeClubFolder(const QString& path, mode_t mode, gid_t group, const char* acl) {
    ASSERT_TRUE(QDir().mkdir(path));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), 0, group), 0);
    ASSERT_EQ(::chmod(name.constData(), mode), 0);
    if (acl) {
        ASSERT_TRUE(SetAcl(path, acl));
        ASSERT_TRUE(SetAcl(path, acl, ACL_TYPE_DEFAULT));
    }
}

} // namespace

// A club's folder that is not sticky, shared by an ACL (0770 root:root, the access and default
// ACL g:club:rwx) or by its group (2770 root:club with that default ACL), where member A keeps
// the noise database and a plan: member B's record delete and save over A's files give every
// account the access the old files gave it. A and another member C read them after, A adds a
// record, and neither B's own group nor an account outside the club reads anything, the files
// themselves tried (through a link where every account may enter). In a 0770 root:club folder
// without an ACL, B's group cannot be given and no ACL keeps A's: the new files take B's group,
// which gets no more than every other account had (the file's group, A's own, has no other
// member); who reads a file changes only where B, with a umask of 077, wrote the plan A alone
// could read, which then only B reads, and B could not read A's database to delete a record.
TEST(SharedFolder, AMembersDeleteAndSaveOverAnotherMembersFilesKeepEveryAccountsAccess) {
    ASSERT_TRUE(RunsAsRoot());
    const char* clubAcl = "u::rwx,g::rwx,g:12345:rwx,m::rwx,o::---";
    const struct {
        const char* Why;
        mode_t Mode;
        gid_t Group;
        const char* Acl;     // the folder's access and default ACL; nullptr: none
        mode_t Umask;        // the members'
        std::string Deleted; // B's delete: "" for done
        // Who reads (A, B, C, a member of B's group, an outsider) the files before and after.
        std::string DatabaseBefore, DatabaseAfter, PlanBefore, PlanAfter;
        bool AAdds; // A adds a record after
    } folders[] = {
        {"an ACL lets the club write", 0770, 0, clubAcl, 022, "", "rrr--", "rrr--", "rrr--",
         "rrr--", true},
        {"its group the club's, new files taking it, with the default ACL", 02770, Club, clubAcl,
         022, "", "rrr--", "rrr--", "rrr--", "rrr--", true},
        {"its group the club's, no ACL, umask 002", 0770, Club, nullptr, 002, "", "rrrrr", "rrrrr",
         "rrrrr", "rrrrr", false},
        {"its group the club's, no ACL, umask 077", 0770, Club, nullptr, 077,
         "cannot read NoiseMeasurements.txt (File access denied)", "r----", "r----", "r----",
         "-r---", false},
    };
    const std::vector<TAccount> accounts = {MemberA, MemberB, MemberC, InBsGroup, Outsider};
    for (const auto& f : folders) {
        SCOPED_TRACE(f.Why);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
        const QString club = dir.filePath("club"), peek = dir.filePath("peek");
        ASSERT_TRUE(QDir().mkdir(peek));
        ASSERT_EQ(::chmod(QFile::encodeName(peek).constData(), 0711), 0);
        MakeClubFolder(club, f.Mode, f.Group, f.Acl);
        const TNoiseDatabaseFiles database = NoiseDatabaseFiles(club);
        const QString plan = club + "/plan.txt";
        NoiseMeasurementRecord record;
        record.Comment = "clear sky";
        EXPECT_EQ(
            AsAccount(MemberA, f.Umask,
                      [&] {
                          return ErrorOf([&] {
                              AppendNoiseRecord(database.Database, NoiseRecordLines(1, record));
                              AppendNoiseRecord(database.Database, NoiseRecordLines(2, record));
                              WriteLinesReplacingFile(plan, {"A's plan"});
                          });
                      }),
            "");
        EXPECT_EQ(AccessOf(database.Database, peek, accounts, false), f.DatabaseBefore);
        EXPECT_EQ(AccessOf(plan, peek, accounts, false), f.PlanBefore);

        EXPECT_EQ(AsAccount(MemberB, f.Umask,
                            [&] { return ErrorOf([&] { DeleteNoiseRecord(database, 1); }); }),
                  f.Deleted);
        if (f.Deleted.empty()) {
            // A copy that B makes of A's plan, as the start-up makes the measurements' under
            // their new name and a new catalogue's install the old one's: whoever read the plan
            // reads it.
            const QString kept = club + "/plan_kept.txt";
            EXPECT_EQ(AsAccount(MemberB, f.Umask,
                                [&] { return Outcome(CopyFileBytes(plan, kept), kept); }),
                      "");
            EXPECT_EQ(AccessOf(kept, peek, accounts, false), f.PlanBefore);
        }
        EXPECT_EQ(
            AsAccount(
                MemberB, f.Umask,
                [&] { return ErrorOf([&] { WriteLinesReplacingFile(plan, {"B's plan"}); }); }),
            "");
        EXPECT_EQ(Content(plan), "B's plan\r\n");
        EXPECT_EQ(AccessOf(database.Database, peek, accounts, false), f.DatabaseAfter);
        EXPECT_EQ(AccessOf(plan, peek, accounts, false), f.PlanAfter);
        if (!f.AAdds)
            continue;
        // Through the club's folder, as the members use it.
        for (const TAccount& member : {MemberA, MemberC})
            EXPECT_EQ(RunAs(member,
                            [&] {
                                const auto records = ReadNoiseRecords(database.Database);
                                return (records ? std::to_string(records->size()) : "none") +
                                       " | " + Content(plan).toStdString();
                            }),
                      "1 | B's plan\r\n")
                << member.Uid;
        EXPECT_EQ(AsAccount(MemberA, f.Umask,
                            [&] {
                                return ErrorOf([&] {
                                    AppendNoiseRecord(database.Database,
                                                      NoiseRecordLines(2, record));
                                });
                            }),
                  "");
        const auto records = ReadNoiseRecords(database.Database);
        ASSERT_TRUE(records);
        EXPECT_EQ(records->size(), 2u);
        EXPECT_EQ(AccessOf(database.Database, peek, accounts, false), f.DatabaseAfter);
    }
}

// Every class of account (the old file's owner, a named user, a member of its group, a member
// of the saver's group, any other) reads and writes a file that member B saved over member A's,
// or copied another file over, as it did the old one, or less, whatever the old file's ACL: B's
// save keeps each account's access (less only for the saver's group, which had others' bits, and
// where the old group had two entries neither of which held the other), a copy of B's file that
// every account reads the same, and a copy of B's private file lets nobody read.
TEST(SharedFolder, EachAccountMayDoWithAFileSavedOverAnothersWhatItMightWithTheOldOneOrLess) {
    ASSERT_TRUE(RunsAsRoot());
    // Old owner, named user, member of the old group, member of B's group, other.
    const std::vector<TAccount> accounts = {
        MemberA, {65529, 65529, {}}, {65528, 65528, {MemberA.Gid}}, InBsGroup, Outsider};
    const struct {
        const char* Why;
        const char* Acl; // of A's file, A:A
        // What each account above may do with A's file, and with the one B saves in its place.
        std::string Access, Saved;
    } files[] = {
        {"a named user reads, the group writes", "u::rw-,u:65529:r--,g::rw-,m::rw-,o::---",
         "rw r- rw -- --", "rw r- rw -- --"},
        {"the group is shut out, others read", "u::rw-,u:65529:rw-,g::---,m::rw-,o::r--",
         "rw rw -- r- r-", "rw rw -- -- r-"},
        {"the mask takes from the named user and the group",
         "u::rw-,u:65529:rwx,g::rw-,m::r--,o::---", "rw r- r- -- --", "rw r- r- -- --"},
        {"an owner that may only write", "u::-w-,u:65529:r--,g::r--,m::r--,o::---",
         "-w r- r- -- --", "-w r- r- -- --"},
        {"named entries for the saver and its group",
         "u::rw-,u:65532:r--,g::r--,g:65532:r--,m::r--,o::---", "rw -- r- r- --", "rw -- r- r- --"},
        {"a named entry for the old group that holds the group entry's bits",
         "u::rw-,g::r--,g:65533:rw-,m::rw-,o::---", "rw -- rw -- --", "rw -- rw -- --"},
        {"a named entry for the old group beside the group entry, neither holding the other",
         "u::rw-,g::r--,g:65533:-w-,m::rw-,o::---", "rw -- rw -- --", "rw -- -- -- --"},
    };
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString club = dir.filePath("club"), peek = dir.filePath("peek");
    ASSERT_TRUE(QDir().mkdir(peek));
    ASSERT_EQ(::chmod(QFile::encodeName(peek).constData(), 0711), 0);
    MakeClubFolder(club, 0770, 0, "u::rwx,g::rwx,g:12345:rwx,m::rwx,o::---");
    // B's own files, without an ACL.
    const QString bs = dir.filePath("b");
    ASSERT_TRUE(QDir().mkdir(bs));
    MakeFile(bs + "/open.txt", "B's open\r\n", MemberB.Uid, MemberB.Gid, 0644);
    MakeFile(bs + "/private.txt", "B's private\r\n", MemberB.Uid, MemberB.Gid, 0600);
    // Each way of replacing a file, and what every account may do with the file it made.
    const struct {
        const char* Name;
        std::function<std::string(const QString& path)> Replace;
        bool Reads; // false: no account reads it
    } ways[] = {
        {"save",
         [](const QString& path) {
             return ErrorOf([&] { WriteLinesReplacingFile(path, {"B's"}); });
         },
         true},
        {"copy of a file every account reads",
         [&](const QString& path) { return Outcome(CopyFileBytes(bs + "/open.txt", path), path); },
         true},
        {"copy of a private file",
         [&](const QString& path) {
             return Outcome(CopyFileBytes(bs + "/private.txt", path), path);
         },
         false},
    };
    for (const auto& f : files)
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(f.Why) + ", " + way.Name);
            const QString path = club + "/file.txt";
            ::unlink(QFile::encodeName(path).constData());
            MakeFile(path, "A's\r\n", MemberA.Uid, MemberA.Gid, 0600);
            ASSERT_TRUE(SetAcl(path, f.Acl));
            EXPECT_EQ(AccessOf(path, peek, accounts, true), f.Access);
            EXPECT_EQ(RunAs(MemberB, [&] { return way.Replace(path); }), "");
            std::string expected = f.Saved;
            if (!way.Reads)
                std::replace(expected.begin(), expected.end(), 'r', '-');
            const std::string found = AccessOf(path, peek, accounts, true);
            EXPECT_EQ(found, expected) << AclText(path);
            ASSERT_EQ(found.size(), f.Access.size());
            for (std::size_t i = 0; i < found.size(); ++i)
                EXPECT_TRUE(found[i] == '-' || found[i] == f.Access[i] || found[i] == ' ')
                    << "more than before: " << found;
        }
}
