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
