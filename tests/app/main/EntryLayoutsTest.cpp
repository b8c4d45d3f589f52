// The two antenna layouts of the station entries: where their rows go, and what a switch after
// a calculation leaves.

#include "CalculateFixture.h"

namespace {
using TEntryLayouts = TCalculateTest;
} // namespace

TEST_F(TEntryLayouts, EachLayoutPlacesItsRows) {
    const struct {
        QWidget* Control;
        int DishTop;
        int OtherTop;
    } rows[] = {{Form1->Label15, 183, 290}, {Form1->Edit15, 180, 287}, {Form1->Label31, 183, 290},
                {Form1->Label16, 210, 317}, {Form1->Edit16, 206, 314}, {Form1->Label32, 210, 317},
                {Form1->Button5, 208, 314}, {Form1->Label1, 221, 247}, {Form1->Edit1, 218, 245},
                {Form1->Label19, 221, 247}};
    QTest::mouseClick(Form1->RadioButton4, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(Form1->RadioButton4->Checked());
    for (const auto& row : rows)
        EXPECT_EQ(row.Control->y(), row.OtherTop) << row.Control->objectName().toStdString();
    QTest::mouseClick(Form1->RadioButton3, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(Form1->RadioButton3->Checked());
    for (const auto& row : rows)
        EXPECT_EQ(row.Control->y(), row.DishTop) << row.Control->objectName().toStdString();
}

TEST_F(TEntryLayouts, SwitchAfterACalculationClearsItsResults) {
    SetBand(1400, {[] {
                TTestPulsar p;
                p.Name = "J0000+89";
                p.DECJD = 89;
                p.S1400 = FluxForSnr(40, p.W50, p.P0);
                return p;
            }()});
    Form1->Button1->Click();
    Form1->ListBox1->SetItemIndex(0);
    Form1->ListBox1->OnClick(Form1->ListBox1);
    ASSERT_EQ(Form1->Edit58->Text(), "NA");

    Form1->RadioButton4->SetChecked(true);
    EXPECT_EQ(Form1->ListBox1->ItemCount(), 0);
    EXPECT_EQ(Form1->SortState, ssResortPending); // through the gain written into Edit1
    for (TEdit* field :
         {Form1->Edit15, Form1->Edit16, Form1->Edit21, Form1->Edit17, Form1->Edit28, Form1->Edit29})
        EXPECT_EQ(field->Text(), "") << field->Name().toStdString();
    EXPECT_EQ(Form1->Edit58->Text(), "NA"); // only the dish layout clears it
    EXPECT_FALSE(Form1->Button59->Enabled());
    Form1->RadioButton3->SetChecked(true);
    EXPECT_EQ(Form1->Edit58->Text(), "");
}
