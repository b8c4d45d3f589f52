// "Check ATNF Catalogue version": the service's page and query answered by a local server, the
// version comparison, the download with the old catalogue kept under its version, the button's
// captions along the way, and every failure leaving ATNF.csv as it was and the button usable.

#include "OnlineTest.h"

#include "Accounts.h"
#include "OnlineChecks.h"
#include "OsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString PagePath = "/research/pulsar/psrcat/";
const QString QueryPath = "/research/pulsar/psrcat/proc_form.php";
const QString Header = "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;";

const QString NewVersion = "There is a new version of ATNF Catalogue";
const QString DownloadQuestion = "Do you want to download the latest ATNF Catalogue ?";
const QString RestartQuestion = "Please close Sorvan and restart";
const QString Latest = "You have the latest version of ATNF Catalogue";
const QString NoCatalogue =
    "The ATNF site did not send a pulsar catalogue.\nATNF.csv was not changed.";
const QString NoVersion =
    "The ATNF site did not show the catalogue version.\nPlease try again later.";

const QString Restored = "Check ATNF Catalogue version";
const QString Comparing = "Comparing versions (disabled)";

// The service's page: an older mention of the version first, the current one last.
QByteArray Page(const QString& versionLine) {
    return ("<html><head><title>ATNF Pulsar Catalogue</title></head><body>\n"
            "<p>Catalogue Version 1.54 was the first of this page</p>\n"
            "<p>" +
            versionLine + "</p>\n</body></html>\n")
        .toUtf8();
}

// The query's answer: the catalogue between the page's own lines.
const QStringList AnswerCatalogue = {
    Header, " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);",
    "1;B0329+54;53.247458;54.578767;0.714520;26.76;6.600;1500.00;203.00;-999.99;1.00;5.53e+06;",
    "2;B0950+08;148.288792;7.926594;0.253065;2.97;9.500;400.00;84.00;-999.99;0.26;1.75e+07;",
    "3;B1933+16;293.949275;16.277772;0.358738;158.52;4.900;242.00;42.00;18.00;3.70;9.47e+05;"};
QByteArray Answer(const QStringList& catalogue = AnswerCatalogue) {
    return ("<html><body><pre>\n" + catalogue.join('\n') + "\n</pre></body></html>\n").toUtf8();
}

class TCatalogueCheck : public TOnlineTest {
protected:
    // Starts with a catalogue of the version given (none when empty) and a page publishing
    // 2.6.1 with its answer.
    void StartWithCatalogue(const QString& version) {
        if (!version.isEmpty()) {
            OldCatalogue =
                Lines({"Catalogue Version: " + version, Header,
                       " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);",
                       "1;B0329+54;53.247458;54.578767;0.714520;26.76;6.600;1500.00;"
                       "203.00;-999.99;1.00;5.53e+06;"});
            WriteFile("ATNF.csv", OldCatalogue);
        }
        WriteSettings();
        ASSERT_EQ(Start(), std::nullopt);
        Dialogs.Reset();
        Serve(PagePath, Page("CATALOGUE version: 2.6.1 (released 2024 March)"));
        Serve(QueryPath, Answer());
    }

    void Press() { Form1->Button46->Click(); }

    bool ButtonRestored() const {
        return Form1->Button46->Enabled() && Form1->Button46->Caption() == Restored;
    }

    // The working folder's files beside those that start-up found there.
    QStringList FilesOtherThanStartUps() const {
        QStringList files = FolderEntries(WorkDir());
        for (const char* own : {"ATNF.csv", "SorvanDB.txt"})
            files.removeOne(own);
        return files;
    }

    QByteArray OldCatalogue;
};

const QString ExpectedQuery =
    "/research/pulsar/psrcat/proc_form.php?version=2.6.1&Name=Name&RAJD=RAJD&DecJD=DecJD&P0=P0"
    "&DM=DM&W50=W50&S400=S400&S1400=S1400&S3000=S3000&Dist=Dist&Age=Age&startUserDefined=true"
    "&sort_attr=jname&sort_order=asc&condition=&coords_unit=raj%2Fdecj&radius=&coords_1="
    "&coords_2=&pulsar_names=&ephemeris=short&style=short+csv+without+errors&no_value=-999.99"
    "&fsize=3&table_submit=&x_axis=&x_scale=linear&y_axis=&y_scale=linear&state=query";

QByteArray InstalledCatalogue(const QString& version) {
    QByteArray bytes = ("Catalogue Version: " + version + "\r\n").toLatin1();
    for (const QString& line : AnswerCatalogue + QStringList{"</pre></body></html>"})
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}
} // namespace

TEST_F(TCatalogueCheck, SameVersionNeedsNoDownload) {
    StartWithCatalogue("2.6.1");
    Press();
    EXPECT_EQ(Dialogs.Texts(), QStringList{Latest});
    EXPECT_EQ(ButtonStates(), QStringList{Comparing});
    EXPECT_TRUE(ButtonRestored());
    EXPECT_EQ(Requests(), QStringList{PagePath});
    // The page stays as received, line by line, until the next check.
    EXPECT_EQ(ReadFile("VersionPage.txt"),
              "<html><head><title>ATNF Pulsar Catalogue</title></head><body>\r\n"
              "<p>Catalogue Version 1.54 was the first of this page</p>\r\n"
              "<p>CATALOGUE version: 2.6.1 (released 2024 March)</p>\r\n</body></html>\r\n");
    EXPECT_EQ(CatalogueVersionLine, "<p>CATALOGUE version: 2.6.1 (released 2024 March)</p>");
    EXPECT_EQ(ReadFile("ATNF.csv"), OldCatalogue);
}

// The catalogue keeps the first 16 characters of its version; a longer published version is
// the loaded one when those agree, and a new one when they differ.
TEST_F(TCatalogueCheck, LongVersionIsComparedAsTheCatalogueKeepsIt) {
    const QString published = "2.6.1.2.3.4.5.6.7.8"; // 19 characters
    StartWithCatalogue(published);
    ASSERT_EQ(CatalogueVersion, published.left(16));
    const struct {
        QString Page;
        QStringList Texts;
    } cases[] = {{published, {Latest}},
                 {"2.6.1.2.3.4.5.6.9.9.9", {Latest}},
                 {"2.6.1.2.3.4.5.7.7.8", {NewVersion, DownloadQuestion, RestartQuestion}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page.toStdString());
        Dialogs.Reset();
        Dialogs.QueueAnswer(mrNo);
        Dialogs.QueueAnswer(mrNo);
        Serve(PagePath, Page("Catalogue Version " + c.Page + " (released 2025 May)"));
        Press();
        EXPECT_EQ(Dialogs.Texts(), c.Texts);
        EXPECT_TRUE(ButtonRestored());
        EXPECT_EQ(ReadFile("ATNF.csv"), OldCatalogue);
    }
}

TEST_F(TCatalogueCheck, DownloadInstallsTheNewCatalogueAndKeepsTheOldOne) {
    StartWithCatalogue("2.5.0");
    WriteFile("ATNF2.5.0.csv", "an earlier copy\r\n"); // replaced by the current catalogue
    for (const char* leftOver : {"ATNFNew.txt", "ATNFNewC.txt", "ATNFNew.csv", "ATNFNewC.csv"})
        WriteFile(leftOver, "from an earlier download\r\n");
    Dialogs.QueueAnswer(mrYes); // download
    Dialogs.QueueAnswer(mrNo);  // no restart
    Press();

    EXPECT_EQ(Dialogs.Texts(), QStringList({NewVersion, DownloadQuestion, RestartQuestion}));
    EXPECT_EQ(Dialogs.Shown()[1].Title, "Pls confirm");
    EXPECT_EQ(Dialogs.Shown()[2].Title, "Update ATNF catalogue");
    EXPECT_EQ(Dialogs.Shown()[2].DefaultButton, mrNo);
    EXPECT_EQ(ButtonStates(), QStringList({Comparing, Comparing, Restored}));
    EXPECT_EQ(Requests(), QStringList({PagePath, ExpectedQuery}));
    EXPECT_EQ(Dialogs.ExitCode(), std::nullopt);

    EXPECT_EQ(ReadFile("ATNF2.5.0.csv"), OldCatalogue);
    EXPECT_EQ(ReadFile("ATNF.csv"), InstalledCatalogue("2.6.1"));
    EXPECT_EQ(FilesOtherThanStartUps(), QStringList{"ATNF2.5.0.csv"}); // no working file
    // The catalogue in use changes only with the next start.
    EXPECT_EQ(CatalogueVersion, "2.5.0");
    EXPECT_EQ(Form1->Label94->Caption(), "2.5.0");

    Restart();
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Form1->Label94->Caption(), "2.6.1");
}

// The new catalogue takes the access of the ATNF.csv it replaces, and the copy kept of that one
// is no more open: a private catalogue stays private, an account its ACL shuts out stays out.
TEST_F(TCatalogueCheck, TheNewCatalogueAndTheKeptOneHaveTheCataloguesAccess) {
    ASSERT_EQ(::chmod(QFile::encodeName(WorkDir()).constData(), 0711), 0);
    const mode_t mask = ::umask(022);
    const struct {
        const char* Why;
        mode_t Mode;
        const char* Acl;    // nullptr: none
        const char* Access; // of 65532, 65533 and 65534, as root
    } cases[] = {
        {"a private catalogue", 0600, nullptr, "---"},
        {"an ACL that shuts an account out", 0644, "u::rw-,u:65534:---,g::r--,m::r--,o::r--",
         "rr-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        Restart();
        StartWithCatalogue("2.5.0");
        const QString current = WorkFile("ATNF.csv");
        ASSERT_EQ(::chmod(QFile::encodeName(current).constData(), c.Mode), 0);
        if (c.Acl && !SetAcl(current, c.Acl)) {
            ASSERT_EQ(errno, EOPNOTSUPP);
            continue; // the file system refuses ACLs
        }
        const std::string acl = AclText(current);
        Dialogs.QueueAnswer(mrYes); // download
        Dialogs.QueueAnswer(mrNo);  // no restart
        Press();
        ASSERT_EQ(ReadFile("ATNF.csv"), InstalledCatalogue("2.6.1"));
        ASSERT_EQ(ReadFile("ATNF2.5.0.csv"), OldCatalogue);
        for (const char* name : {"ATNF.csv", "ATNF2.5.0.csv"}) {
            SCOPED_TRACE(name);
            struct stat st;
            ASSERT_EQ(::stat(QFile::encodeName(WorkFile(name)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.Mode);
            EXPECT_EQ(AclText(WorkFile(name)), acl);
            if (::geteuid() == 0) {
                EXPECT_EQ(ReadAccess(WorkFile(name)), c.Access);
            }
        }
        QFile::remove(WorkFile("ATNF2.5.0.csv"));
    }
    ::umask(mask);
}

// A link that another account put at the working file's name is never written through: the
// catalogue reaches neither the file it names nor ATNF.csv as that link.
TEST_F(TCatalogueCheck, DownloadNeverWritesThroughALinkAtTheWorkingName) {
    StartWithCatalogue("2.5.0");
    WriteFile("victim.txt", "victim\r\n");
    ASSERT_TRUE(QFile::link(QDir(WorkDir()).filePath("victim.txt"),
                            QDir(WorkDir()).filePath(NewCatalogueFile)));
    Dialogs.QueueAnswer(mrYes);
    Dialogs.QueueAnswer(mrNo);
    Press();
    EXPECT_EQ(ReadFile("victim.txt"), "victim\r\n");
    EXPECT_FALSE(QFileInfo(QDir(WorkDir()).filePath("ATNF.csv")).isSymLink());
    EXPECT_EQ(ReadFile("ATNF.csv"), InstalledCatalogue("2.6.1"));
    EXPECT_EQ(ReadFile("ATNF2.5.0.csv"), OldCatalogue);
    EXPECT_EQ(FilesOtherThanStartUps(), QStringList({"ATNF2.5.0.csv", "victim.txt"}));
}

TEST_F(TCatalogueCheck, SecondDownloadOfARunKeepsTheOriginalCatalogue) {
    StartWithCatalogue("2.5.0");
    Dialogs.QueueAnswer(mrYes);
    Dialogs.QueueAnswer(mrNo);
    Press();
    const QByteArray firstDownload = ReadFile("ATNF.csv");

    // The catalogue in use is still 2.5.0, so the check offers 2.6.1 again; the file it
    // replaces now is the first download, kept under the version it names.
    Dialogs.Reset();
    Dialogs.QueueAnswer(mrYes);
    Dialogs.QueueAnswer(mrYes); // restart
    Press();
    EXPECT_EQ(Dialogs.Texts(), QStringList({NewVersion, DownloadQuestion, RestartQuestion}));
    EXPECT_EQ(Dialogs.ExitCode(), 0);
    EXPECT_EQ(ReadFile("ATNF2.5.0.csv"), OldCatalogue);
    EXPECT_EQ(ReadFile("ATNF2.6.1.csv"), firstDownload);
    EXPECT_EQ(ReadFile("ATNF.csv"), InstalledCatalogue("2.6.1"));
}

TEST_F(TCatalogueCheck, DeclinedDownloadStillAsksToRestart) {
    StartWithCatalogue("2.5.0");
    Dialogs.QueueAnswer(mrNo);
    Dialogs.QueueAnswer(mrNo);
    Press();
    EXPECT_EQ(Dialogs.Texts(), QStringList({NewVersion, DownloadQuestion, RestartQuestion}));
    EXPECT_EQ(ButtonStates(), QStringList({Comparing, Comparing, Restored}));
    EXPECT_EQ(Dialogs.ExitCode(), std::nullopt);
    EXPECT_TRUE(ButtonRestored());
    EXPECT_EQ(Requests(), QStringList{PagePath});
    EXPECT_EQ(ReadFile("ATNF.csv"), OldCatalogue);
    EXPECT_EQ(FilesOtherThanStartUps(), QStringList{"VersionPage.txt"});
}

TEST_F(TCatalogueCheck, DownloadCreatesTheMissingCatalogue) {
    StartWithCatalogue(QString()); // the catalogue-missing state
    ASSERT_TRUE(Form1->Button46->Enabled());
    Dialogs.QueueAnswer(mrYes);
    Dialogs.QueueAnswer(mrNo);
    Press();
    EXPECT_EQ(Dialogs.Texts(), QStringList({NewVersion, DownloadQuestion, RestartQuestion}));
    EXPECT_EQ(Requests().value(1), ExpectedQuery);
    EXPECT_EQ(ReadFile("ATNF.csv"), InstalledCatalogue("2.6.1"));
    EXPECT_EQ(FilesOtherThanStartUps(), QStringList()); // nothing old to keep
}

TEST_F(TCatalogueCheck, AnswerWithoutPulsarsKeepsTheCatalogue) {
    StartWithCatalogue("2.5.0");
    const QByteArray answers[] = {
        "<html><body>Query error: unknown parameter</body></html>\n",
        Answer({AnswerCatalogue[0], AnswerCatalogue[1]}), // header and units only
        Answer({AnswerCatalogue[0], AnswerCatalogue[2]}), // a pulsar where units belong
        Answer({"#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE", AnswerCatalogue[1],
                AnswerCatalogue[2]}), // header line changed
    };
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        Dialogs.Reset();
        Serve(QueryPath, answer);
        Dialogs.QueueAnswer(mrYes);
        Press();
        EXPECT_EQ(Dialogs.Texts(), QStringList({NewVersion, DownloadQuestion, NoCatalogue}));
        EXPECT_EQ(ButtonStates().last(), "Downloading new ATNF Catalogue (disabled)");
        EXPECT_TRUE(ButtonRestored());
        EXPECT_EQ(ReadFile("ATNF.csv"), OldCatalogue);
        EXPECT_EQ(FilesOtherThanStartUps(), QStringList());
    }
}

TEST_F(TCatalogueCheck, FailedQueryIsShownAndChangesNothing) {
    StartWithCatalogue("2.5.0");
    Unserve(QueryPath); // answered 404
    Dialogs.QueueAnswer(mrYes);
    Press();
    ASSERT_EQ(Dialogs.Shown().size(), 3u);
    EXPECT_EQ(Dialogs.Shown()[2].Kind, dkError);
    EXPECT_TRUE(Dialogs.Shown()[2].Text.contains("404")) << Dialogs.Shown()[2].Text.toStdString();
    EXPECT_EQ(Dialogs.UnscriptedQuestions(), 0); // no restart question
    EXPECT_TRUE(ButtonRestored());
    EXPECT_EQ(ReadFile("ATNF.csv"), OldCatalogue);
    EXPECT_EQ(FilesOtherThanStartUps(), QStringList());
}

TEST_F(TCatalogueCheck, PageWithoutAVersionOffersNoDownload) {
    StartWithCatalogue("2.5.0");
    TRefusingPort refusing;
    const QString refused = "https://127.0.0.1:" + QString::number(refusing.Port());
    struct TCase {
        QString Host;
        QByteArray Page;
        QStringList Messages; // the first starts so
        QStringList States;
    };
    const TCase cases[] = {
        {refused,
         {},
         {"Error: ", "Failed to open file."},
         {"Checking ATNF site (disabled)", Comparing}},
        {ServerHost(), "<html><body>Pulsar catalogue\n</body></html>\n", {NoVersion}, {Comparing}},
        {ServerHost(), Page("Catalogue Version: to be announced"), {NoVersion}, {Comparing}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Page.toStdString());
        Dialogs.Reset();
        NetSettings().CatalogueServiceHost = c.Host;
        Serve(PagePath, c.Page);
        Press();
        const QStringList texts = Dialogs.Texts();
        ASSERT_EQ(texts.size(), c.Messages.size());
        EXPECT_TRUE(texts[0].startsWith(c.Messages[0])) << texts[0].toStdString();
        EXPECT_EQ(texts.mid(1), c.Messages.mid(1));
        EXPECT_EQ(ButtonStates().mid(ButtonStates().size() - c.States.size()), c.States);
        EXPECT_TRUE(ButtonRestored());
        EXPECT_EQ(ReadFile("ATNF.csv"), OldCatalogue);
    }
    EXPECT_FALSE(Requests().join(' ').contains("proc_form"));
}

// A page that the check did not receive is never compared: one it cannot delete (read-only,
// as another account's page in a shared folder is) stays unread when the request fails, and
// when the page received cannot be saved over it.
TEST_F(TCatalogueCheck, OnlyThePageReceivedIsCompared) {
    StartWithCatalogue("2.6.1");
    TRefusingPort refusing;
    const QString stale = "<p>Catalogue Version 9.99</p>\r\n";
    for (const QString& host :
         {"https://127.0.0.1:" + QString::number(refusing.Port()), ServerHost()}) {
        SCOPED_TRACE(host.toStdString());
        Dialogs.Reset();
        WriteFile("VersionPage.txt", stale.toLatin1());
        ASSERT_TRUE(QFile::setPermissions(QDir(WorkDir()).filePath("VersionPage.txt"),
                                          QFile::ReadOwner | QFile::ReadOther));
        NetSettings().CatalogueServiceHost = host;
        Press();
        const QStringList texts = Dialogs.Texts();
        ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts[0].startsWith("Error: ")) << texts[0].toStdString();
        EXPECT_EQ(texts[1], "Failed to open file.");
        EXPECT_EQ(ReadFile("VersionPage.txt"), stale.toLatin1());
        EXPECT_EQ(ReadFile("ATNF.csv"), OldCatalogue);
        ASSERT_TRUE(QFile::remove(QDir(WorkDir()).filePath("VersionPage.txt")));
    }
    EXPECT_FALSE(Requests().join(' ').contains("proc_form"));
}

TEST_F(TCatalogueCheck, CatalogueStaysWhenItsCopyCannotBeMade) {
    StartWithCatalogue("2.5.0");
    ASSERT_TRUE(QDir(WorkDir()).mkdir("ATNF2.5.0.csv")); // the name is taken by a folder
    Dialogs.QueueAnswer(mrYes);
    Press();
    const QStringList texts = Dialogs.Texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[2].startsWith("ATNF.csv could not be kept as ATNF2.5.0.csv:\n"));
    EXPECT_TRUE(texts[2].endsWith("\nATNF.csv was not changed."));
    EXPECT_EQ(Dialogs.UnscriptedQuestions(), 0); // no restart question
    EXPECT_TRUE(ButtonRestored());
    EXPECT_EQ(ReadFile("ATNF.csv"), OldCatalogue);
    EXPECT_EQ(FilesOtherThanStartUps(), QStringList{"ATNF2.5.0.csv"});
}

TEST_F(TCatalogueCheck, CatalogueWithoutAVersionLineIsKeptToo) {
    const QByteArray unversioned = Lines({Header, "units", "1;B0329+54;53.2;54.5;0.7;26.7;6.6;"});
    WriteFile("ATNF.csv", unversioned);
    StartWithCatalogue(QString());
    Dialogs.QueueAnswer(mrYes);
    Dialogs.QueueAnswer(mrNo);
    Press();
    EXPECT_EQ(ReadFile("ATNFold.csv"), unversioned);
    EXPECT_EQ(ReadFile("ATNF.csv"), InstalledCatalogue("2.6.1"));
}
