// Tests of data sharing between charts and of showing the items entered so far.

#include "RChartTestPictures.h"

#include "OsDialogs.h"

#include <gtest/gtest.h>

namespace {

// Installs scripted dialogs for the test's lifetime.
class RChartShare : public ::testing::Test {
protected:
    void SetUp() override { FPrevious = SetDialogService(&Dialogs); }
    void TearDown() override { SetDialogService(FPrevious); }

    std::vector<TCustomRChart*> Users(const TCustomRChart& owner) {
        std::vector<TCustomRChart*> users;
        for (int i = 1; i <= owner.DataUsersNum(); ++i)
            users.push_back(owner.DataUser(i));
        return users;
    }

    TScriptedDialogs Dialogs;

private:
    TDialogService* FPrevious = nullptr;
};

} // namespace

TEST_F(RChartShare, GroupsAreOneLevelDeepAndUsersLeaveInOrder) {
    TTestChart p, q, r, s;
    q.SetUseDataOf(&p);
    r.SetUseDataOf(&q);
    EXPECT_EQ(r.UseDataOf(), &p);
    EXPECT_EQ(Users(p), (std::vector<TCustomRChart*>{&q, &r}));
    s.SetUseDataOf(&p);
    q.SetUseDataOf(&p); // already its owner: nothing
    EXPECT_EQ(Users(p), (std::vector<TCustomRChart*>{&q, &r, &s}));

    r.SetUseDataOf(nullptr);
    EXPECT_EQ(Users(p), (std::vector<TCustomRChart*>{&q, &s}));
    EXPECT_EQ(r.UseDataOf(), nullptr);
    EXPECT_TRUE(Dialogs.Texts().isEmpty());
}

TEST_F(RChartShare, RefusalsAreShownAndChangeNothing) {
    TTestChart p, q, other;
    std::array<TTestChart, 4> users;
    p.SetUseDataOf(&p);
    for (TTestChart& u : users)
        u.SetUseDataOf(&p);
    q.SetUseDataOf(&p); // a fifth user
    EXPECT_EQ(q.UseDataOf(), nullptr);
    EXPECT_EQ(p.DataUsersNum(), 4);
    p.SetUseDataOf(&other); // an owner cannot use foreign data
    EXPECT_EQ(p.UseDataOf(), nullptr);
    EXPECT_EQ(Dialogs.Texts(),
              (QStringList{QStringLiteral("RChart: Cannot share data with myself"),
                           QStringLiteral("RChart: Max. number of data shares exceeded"),
                           QStringLiteral("RChart: Cannot use foreign data. Other RCharts are "
                                          "using my own data.")}));
    for (const TShownDialog& d : Dialogs.Shown())
        EXPECT_EQ(d.Kind, dkNotice);
}

TEST_F(RChartShare, ItemsAndTheirLongTextsTravelThroughTheGroup) {
    TWindowChart p, q;
    ShowChart(p);
    ShowChart(q);
    p.MarkAt(0.5, 0.5, std::uint8_t(1));
    q.SetUseDataOf(&p); // q drops its own items and shows p's
    EXPECT_EQ(q.NumItems(), 1);

    q.Paints = 0;
    p.MarkAt(0.25, 0.25, std::uint8_t(2));
    const QString longText = QStringLiteral("a text longer than fifteen characters");
    p.Text(0.1, 0.9, 10, longText);
    p.ShowGraf();
    EXPECT_EQ(q.NumItems(), 3);
    EXPECT_EQ(q.GetItemCount(tkMarkAt), 2);
    EXPECT_EQ(q.GetDataLongText(2), longText);
    EXPECT_EQ(q.Paints, 1); // told to repaint
    EXPECT_EQ(q.FLastElemOnShow, 2);

    // A user changes the group's items, ClearGraf included.
    q.RemoveItem(0);
    EXPECT_EQ(p.NumItems(), 2);
    q.ClearGraf();
    EXPECT_EQ(p.NumItems(), 0);
    EXPECT_EQ(p.GetItemCount(tkMarkAt), 0);
}

TEST_F(RChartShare, LeavingOrDestroyingKeepsOwnCopies) {
    TTestChart p, q;
    p.MarkAt(1.0, 1.0, std::uint8_t(1));
    q.SetUseDataOf(&p);
    q.SetUseDataOf(nullptr);
    EXPECT_EQ(q.NumItems(), 1); // kept until changed
    q.MarkAt(2.0, 2.0, std::uint8_t(1));
    EXPECT_EQ(p.NumItems(), 1);
    EXPECT_EQ(q.NumItems(), 2);

    auto owner = std::make_unique<TTestChart>();
    owner->MarkAt(3.0, 3.0, std::uint8_t(1));
    TTestChart user;
    user.SetUseDataOf(owner.get());
    owner.reset();
    EXPECT_EQ(user.UseDataOf(), nullptr);
    EXPECT_EQ(user.NumItems(), 1);
    user.MarkAt(4.0, 4.0, std::uint8_t(1)); // no dangling owner to pass the items to

    auto leaving = std::make_unique<TTestChart>();
    leaving->SetUseDataOf(&p);
    q.SetUseDataOf(&p);
    leaving.reset();
    EXPECT_EQ(Users(p), (std::vector<TCustomRChart*>{&q}));
}

TEST_F(RChartShare, ShowGrafRedrawsTheDataAreaOrEverything) {
    TWindowChart c;
    ShowChart(c);
    PixelRanges(c);
    c.SetDataColor(clRed);
    c.MarkAt(20.0, 20.0, std::uint8_t(1)); // a dot mark
    EXPECT_NE(At(c.GrafBmp(), 20, 20), clRed);
    c.Paints = 0;
    c.ShowGraf();
    EXPECT_EQ(c.Paints, 0); // AutoRedraw: the data area only
    EXPECT_EQ(At(c.GrafBmp(), 20, 20), clRed);
    EXPECT_EQ(At(&c.Picture(), 20 + c.LRim(), 20 + c.TRim()), clRed);

    c.SetAutoRedraw(false);
    c.ShowGraf();
    EXPECT_EQ(c.Paints, 1);

    // New items only: drawn over the kept picture from the last shown item on.
    c.GrafBmp()->Canvas()->SetPixels(60, 60, clBlue);
    c.MarkAt(40.0, 40.0, std::uint8_t(1));
    c.ShowGrafNewOnly();
    EXPECT_EQ(c.Paints, 1);
    EXPECT_EQ(At(c.GrafBmp(), 40, 40), clRed);
    EXPECT_EQ(At(&c.Picture(), 40 + c.LRim(), 40 + c.TRim()), clRed);
    EXPECT_EQ(At(c.GrafBmp(), 60, 60), clBlue); // not redrawn from scratch
    EXPECT_EQ(c.FLastElemOnShow, 1);
}
