#include "Dud_filesys.h"

#include "TempDirTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A scripted service whose next save dialog fails with a platform error.
class TFailingDialogs : public TScriptedDialogs {
public:
    int ErrorCode = 0;
    TSaveDialogResult SaveFile(const TSaveDialogRequest& request) override {
        TSaveDialogResult result = TScriptedDialogs::SaveFile(request);
        result.ErrorCode = ErrorCode;
        return result;
    }
};

class SaveDialogTest : public TTempDirTest {
protected:
    SaveDialogTest() {
        previous = SetDialogService(&dialogs);
        diag.SetName("SaveDiag");
    }
    ~SaveDialogTest() override { SetDialogService(previous); }

    // Runs Execute and returns the message it raised (empty when none).
    QString Failure() {
        try {
            diag.Execute();
        } catch (const EDudFileSysError& e) {
            return e.Message();
        }
        return {};
    }

    TFailingDialogs dialogs;
    TDialogService* previous = nullptr;
    TUnivSaveDialog diag;
};

TEST_F(SaveDialogTest, ParametersReachTheStandardDialog) {
    EXPECT_TRUE(diag.UseStandardDialog());
    EXPECT_EQ(diag.FilterIndex(), 1);
    EXPECT_EQ(diag.ForbiddenDir(), "");

    diag.SetParameters(R"(filter="Text files|*.txt|Tables|*.csv|odd" ext="csv" )"
                       R"(caption="Save the table" initialdir="/data/tables")");
    diag.SetFilterIndex(2);
    diag.SetFileName("old.csv");
    dialogs.QueueSaveFile(Path("data.txt"), 1);
    ASSERT_TRUE(diag.Execute());
    EXPECT_EQ(diag.FileName(), Path("data.csv"));
    EXPECT_EQ(diag.FilterIndex(), 1);

    ASSERT_EQ(dialogs.SaveRequests().size(), 1u);
    const TSaveDialogRequest& request = dialogs.SaveRequests()[0];
    EXPECT_EQ(request.Title, "Save the table");
    EXPECT_EQ(request.InitialDir, "/data/tables");
    EXPECT_EQ(request.FilterNames, (QStringList{"Text files", "Tables"}));
    EXPECT_EQ(request.FilterMasks, (QStringList{"*.txt", "*.csv"}));
    EXPECT_EQ(request.FilterIndex, 2);
    EXPECT_EQ(request.FileName, "old.csv");
    ASSERT_TRUE(request.OnTypeChange);
    EXPECT_EQ(request.OnTypeChange(2, "report.txt"), "report.csv");
}

TEST_F(SaveDialogTest, ForcedExtensionAlsoOnCancel) {
    diag.SetParameters(R"(ext="csv")");
    dialogs.QueueSaveFile(Path("data"));
    ASSERT_TRUE(diag.Execute());
    EXPECT_EQ(diag.FileName(), Path("data.csv"));

    diag.SetFileName(Path("report.txt"));
    dialogs.QueueSaveCancel();
    EXPECT_FALSE(diag.Execute());
    EXPECT_EQ(diag.FileName(), Path("report.csv"));
}

TEST_F(SaveDialogTest, ExistingFileAsksUntilAnswered) {
    Write("taken.txt", "keep");
    std::vector<QString> asked;
    std::vector<TModalResult> replies{mrNo, mrYes};
    diag.OnOverwrite = [&](TObject* sender, const QString& name, TModalResult& reply) {
        EXPECT_EQ(sender, &diag);
        EXPECT_EQ(reply, mrNo);
        asked.push_back(name);
        reply = replies[asked.size() - 1];
    };
    dialogs.QueueSaveFile(Path("taken.txt"));
    dialogs.QueueSaveFile(Path("taken.txt"));
    EXPECT_TRUE(diag.Execute());
    EXPECT_EQ(asked, (std::vector<QString>{Path("taken.txt"), Path("taken.txt")}));
    // Answered no, the dialog came back with the name proposed.
    ASSERT_EQ(dialogs.SaveRequests().size(), 2u);
    EXPECT_EQ(dialogs.SaveRequests()[1].FileName, Path("taken.txt"));

    replies = {mrCancel};
    asked.clear();
    dialogs.QueueSaveFile(Path("taken.txt"));
    EXPECT_FALSE(diag.Execute());
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SaveDialogTest, ForbiddenFolder) {
    diag.SetForbiddenDir(dir.path());
    // Without OnForbiddenDir the folder is accepted.
    dialogs.QueueSaveFile(Path("a.txt"));
    EXPECT_TRUE(diag.Execute());

    std::vector<TModalResult> replies{mrNo};
    QStringList asked;
    diag.OnForbiddenDir = [&](TObject*, const QString& path, TModalResult& reply) {
        EXPECT_EQ(reply, mrYes);
        asked << path;
        reply = replies[asked.size() - 1];
    };
    dialogs.QueueSaveFile(Path("a.txt"));
    dialogs.QueueSaveFile("/elsewhere/b.txt");
    EXPECT_TRUE(diag.Execute());
    EXPECT_EQ(asked, QStringList{dir.path() + "/"});
    EXPECT_EQ(diag.FileName(), "/elsewhere/b.txt");

    replies = {mrCancel};
    asked.clear();
    dialogs.QueueSaveFile(Path("a.txt"));
    EXPECT_FALSE(diag.Execute());

    diag.SetForbiddenDir("C:\\Program Files");
    EXPECT_TRUE(diag.IsForbiddenDir("c:\\program files\\x\\"));
    EXPECT_FALSE(diag.IsForbiddenDir("D:\\c:\\program files"));
    EXPECT_FALSE(diag.IsForbiddenDir(""));
    diag.SetForbiddenDir("");
    EXPECT_FALSE(diag.IsForbiddenDir("c:\\program files\\x\\"));
}

TEST_F(SaveDialogTest, CallerOwnSelection) {
    diag.SetUseStandardDialog(false);
    EXPECT_EQ(Failure(), "Component \"SaveDiag\": File select dialog is not assigned");

    diag.SetParameters("mode=\"x\"");
    QStringList names{"first.txt", "second.txt"};
    diag.OnFileSelect = [&](TObject*, const QString& params, TModalResult& action, QString& name) {
        EXPECT_EQ(params, "mode=\"x\"");
        EXPECT_EQ(action, mrCancel);
        name = names.takeFirst();
        action = mrOk;
    };
    diag.OnFileCheck = [](TObject*, const QString& name, bool& exists) {
        EXPECT_FALSE(exists);
        exists = name == "first.txt";
    };
    diag.OnOverwrite = [](TObject*, const QString&, TModalResult& reply) { reply = mrNo; };
    EXPECT_TRUE(diag.Execute());
    EXPECT_EQ(diag.FileName(), "second.txt");
    EXPECT_TRUE(dialogs.SaveRequests().empty());
}

TEST_F(SaveDialogTest, ErrorsLeaveTheDialogUsable) {
    Write("taken.txt", "keep");
    dialogs.QueueSaveFile(Path("taken.txt"));
    EXPECT_EQ(Failure(), "Component \"SaveDiag\": Overwrite dialog is not assigned");
    EXPECT_EQ(diag.FileName(), Path("taken.txt"));

    diag.OnOverwrite = [](TObject*, const QString&, TModalResult& reply) { reply = mrOk; };
    dialogs.QueueSaveFile(Path("taken.txt"));
    EXPECT_EQ(Failure(), "Component \"SaveDiag\": Invalid reply argument from overwrite dialog");

    dialogs.ErrorCode = 0x3002;
    dialogs.QueueSaveCancel();
    EXPECT_EQ(Failure(), "Component \"SaveDiag\": Error in standard dialog (errnum = $3002).");
    dialogs.ErrorCode = 0xabc;
    dialogs.QueueSaveCancel();
    EXPECT_EQ(Failure(), "Component \"SaveDiag\": Error in standard dialog (errnum = $0ABC).");

    dialogs.ErrorCode = 0;
    dialogs.QueueSaveFile(Path("free.txt"));
    EXPECT_TRUE(diag.Execute());
    EXPECT_EQ(diag.FileName(), Path("free.txt"));
}

TEST_F(SaveDialogTest, ParametersAsValues) {
    diag.SetParameters(R"(width=" 42abc" ratio="1,5e2" name="x y" empty="")");
    EXPECT_EQ(diag.ExtractParamAsInt("WIDTH"), 42);
    EXPECT_DOUBLE_EQ(diag.ExtractParamAsDouble("ratio"), 150);
    EXPECT_EQ(diag.ExtractParamAsString("name"), "x y");
    EXPECT_EQ(diag.ExtractParamAsString("height"), "");
    EXPECT_EQ(diag.ExtractParamAsInt("name"), 0);
    for (const char* missing : {"height", "empty"}) {
        const QString expected = QString("Component \"SaveDiag\": %1 is not specified in "
                                         "property Parameters")
                                     .arg(missing);
        try {
            diag.ExtractParamAsInt(missing);
            ADD_FAILURE() << missing;
        } catch (const EDudFileSysError& e) {
            EXPECT_EQ(e.Message(), expected);
        }
        EXPECT_THROW(diag.ExtractParamAsDouble(missing), EDudFileSysError);
    }
}

TEST_F(SaveDialogTest, TypeChangeSwapsTheExtension) {
    diag.SetParameters(R"(filter="Text|*.txt|Tables|*.csv|All|*.*")");
    diag.SetFileName("/data/report.txt");
    EXPECT_EQ(diag.SaveDiagTypeChange(2, "/data/sub/table.txt"), "table.csv");
    EXPECT_EQ(diag.SaveDiagTypeChange(2, "notes"), "notes.csv");
    EXPECT_EQ(diag.SaveDiagTypeChange(2, ""), "report.csv");
    EXPECT_EQ(diag.SaveDiagTypeChange(1, "a.b.csv"), "a.b.txt");
    EXPECT_EQ(diag.SaveDiagTypeChange(3, "table.txt"), "table.txt");
    EXPECT_EQ(diag.SaveDiagTypeChange(4, "table.txt"), "table.txt");
    diag.SetFileName("");
    EXPECT_EQ(diag.SaveDiagTypeChange(2, ""), "");
}

} // namespace
