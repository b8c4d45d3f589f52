#include "OsDialogs.h"

#include <gtest/gtest.h>

namespace {

// Without windows nothing blocks: questions take their default button and a save dialog is
// cancelled, handing back what was proposed.
TEST(ConsoleDialogs, AreTheWindowFreeDefault) {
    EXPECT_NE(dynamic_cast<TConsoleDialogs*>(&Dialogs()), nullptr);
    EXPECT_EQ(MessageBox("Overwrite?", "Confirm", mbYesNoCancel, mrCancel), mrCancel);
    EXPECT_FALSE(AskYesNo("Delete?", "Confirm"));

    TSaveDialogRequest request;
    request.FileName = "data.csv";
    request.FilterIndex = 2;
    const TSaveDialogResult result = Dialogs().SaveFile(request);
    EXPECT_FALSE(result.Accepted);
    EXPECT_EQ(result.FileName, "data.csv");
    EXPECT_EQ(result.FilterIndex, 2);
    EXPECT_EQ(result.ErrorCode, 0);
}

TEST(ConsoleDialogs, InstalledAndDefaultServicesNest) {
    TScriptedDialogs defaults, installed;
    EXPECT_EQ(SetDefaultDialogService(&defaults), nullptr);
    EXPECT_EQ(&Dialogs(), &defaults);
    EXPECT_EQ(SetDialogService(&installed), nullptr);
    EXPECT_EQ(&Dialogs(), &installed);
    EXPECT_EQ(SetDialogService(nullptr), &installed);
    EXPECT_EQ(&Dialogs(), &defaults);
    EXPECT_EQ(SetDefaultDialogService(nullptr), &defaults);
    EXPECT_NE(dynamic_cast<TConsoleDialogs*>(&Dialogs()), nullptr);
}

} // namespace
