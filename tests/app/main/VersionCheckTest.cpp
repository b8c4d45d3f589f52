// "Check for updates": the program's version file from a local server, its VERSION line, the
// three answers, and what is left in the working folder.

#include "OnlineTest.h"

#include "OsFiles.h"

#include <QStringEncoder>

namespace {
const QString ConnectionError = "Error connecting to the Sorvan web site.\nPlease check your "
                                "Internet connection and try again.";
const QString InvalidFile = "The Sorvan version file is invalid.\nThe VERSION entry was not found.";
const QString Latest = "You have the latest version of Sorvan 24.0.0.";

QString Newer(const QString& available) {
    return "A newer version of Sorvan is available.\n\nInstalled version: 24.0.0\nAvailable "
           "version: " +
           available + "\n\nPlease download it from:\nhttps://downloads.example/sorvan";
}

class TVersionCheck : public TOnlineTest {
protected:
    void SetUp() override {
        TOnlineTest::SetUp();
        WriteCatalogue();
        WriteSettings();
        ASSERT_EQ(Start(), std::nullopt);
        Dialogs.Reset();
    }
    bool VersionFileKept() const { return FileExists(WorkFile("sorvan_version.txt")); }
};
} // namespace

TEST_F(TVersionCheck, AnswersByTheFirstVersionLine) {
    struct TCase {
        QByteArray File;
        QString Message;
        bool Kept; // the downloaded copy stays in the working folder
    };
    const TCase cases[] = {
        {"# Sorvan release file\r\n# one line per entry\r\n\r\nVERSION=24.0.0  \r\n", Latest, true},
        {"VERSION=24.0.1\n", Newer("24.0.1"), false},
        {"VERSION=23.9.0\n", Newer("23.9.0"), false}, // any other release counts as newer
        {"\t VERSION= 24.0.0 \x01\nVERSION=25.0.0\n", Latest, true},
        {"# old line breaks\rVERSION=24.1.0\r", Newer("24.1.0"), false},
        // Decoded by the byte-order mark; once read as 8-bit text, which found no VERSION line.
        {"\xEF\xBB\xBFVERSION=24.0.1\r\n", Newer("24.0.1"), false},
        {"\xFF\xFE" + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(u"VERSION=24.0.0\r\n")),
         Latest, true},
        {"version=24.0.0\n", InvalidFile, true},
        {"VERSION =24.0.0\n", InvalidFile, true},
        {"VERSION=  \nVERSION=24.0.0\n", InvalidFile, true}, // the search stops at the first
        {"", InvalidFile, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        Dialogs.Reset();
        Serve("/sorvan_version.txt", c.File);
        Form1->Button35->Click();
        EXPECT_EQ(Dialogs.Texts(), QStringList{c.Message});
        EXPECT_EQ(VersionFileKept(), c.Kept);
        if (c.Kept) {
            EXPECT_EQ(ReadFile("sorvan_version.txt"), c.File);
        }
        EXPECT_TRUE(Form1->Button35->Enabled());
    }
    EXPECT_EQ(Requests().size(), std::size(cases));
    EXPECT_EQ(Requests().value(0), "/sorvan_version.txt");
}

TEST_F(TVersionCheck, NoConnectionLeavesNoFile) {
    TRefusingPort refusing;
    const QString unreachable =
        "https://127.0.0.1:" + QString::number(refusing.Port()) + "/sorvan_version.txt";
    // Refused, and answered 404: the copy of an earlier check goes in both cases.
    for (const QString& url : {unreachable, ServerHost() + "/sorvan_version.txt"}) {
        SCOPED_TRACE(url.toStdString());
        Dialogs.Reset();
        WriteFile("sorvan_version.txt", "VERSION=24.0.0\r\n");
        NetSettings().ProgramVersionUrl = url;
        Form1->Button35->Click();
        EXPECT_EQ(Dialogs.Texts(), QStringList{ConnectionError});
        EXPECT_FALSE(VersionFileKept());
    }
}
