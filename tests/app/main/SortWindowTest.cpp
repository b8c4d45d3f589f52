// The sorting window: its twelve orders of the band tables, the order's name on the main
// window and the pulsar-list window, and the press of CALCULATE that lists in the new order.

#include "CalculateFixture.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace {
class TSortWindow : public TCalculateTest {
protected:
    // Five pulsars of the 400 MHz band, every column different; rows as they should stay
    // whole, by pulsar number.
    std::map<int, std::array<double, 12>> Rows400;

    void SetUp() override {
        TCalculateTest::SetUp();
        std::vector<TTestPulsar> band400;
        const double values[5][11] = {// RAJD DECJD DM  W50  S400 S1400  P0   Dist Age   S3000 S/N
                                      {120, -10, 30, 4, 50, 5, 0.9, 2.0, 3e6, 1, 11},
                                      {15, 40, 12, 9, 20, 15, 0.3, 7.5, 2e5, 4, 33},
                                      {300, 5, 70, 2, 90, 1, 1.7, 0.4, 8e7, 2, 22},
                                      {200, 60, 3, 7, 10, 30, 0.1, 3.3, 5e4, 9, 55},
                                      {80, -30, 45, 5, 35, 8, 2.4, 1.1, 1e9, 3, 44}};
        for (const auto& v : values) {
            TTestPulsar p;
            p.Name = QStringLiteral("P%1").arg(band400.size() + 1);
            p.RAJD = v[0];
            p.DECJD = v[1];
            p.DM = v[2];
            p.W50 = v[3];
            p.S400 = v[4];
            p.S1400 = v[5];
            p.P0 = v[6];
            p.Dist = v[7];
            p.Age = v[8];
            p.S3000 = v[9];
            band400.push_back(p);
        }
        SetBand(400, band400);
        for (int r = 1; r <= 5; ++r) {
            // S/N of an earlier calculation at 400 MHz; a calculation at 1420 MHz keeps them.
            Form1->Matrix_DB_400Mhz->SetVal(9, r, values[r - 1][10]);
            std::array<double, 12> row{};
            for (int c = 1; c <= 12; ++c)
                row[c - 1] = Form1->Matrix_DB_400Mhz->GetVal(c, r);
            Rows400[r] = row;
        }
        // One pulsar at 1400 MHz, none at 3000 MHz; the rows after them are not theirs.
        TTestPulsar single;
        single.Name = "Single";
        single.DECJD = 89;
        single.S1400 = 500;
        SetBand(1400, {single});
        for (int c = 1; c <= 12; ++c) {
            Form1->Matrix_DB_1400Mhz->SetVal(c, 2, 1000 + c);
            Form1->Matrix_DB_3000Mhz->SetVal(c, 1, 2000 + c);
        }
        Form1->Button1->Click();
        Presses = 0;
    }

    static std::vector<double> Row(TMatrix* table, int r) {
        std::vector<double> row;
        for (int c = 1; c <= 12; ++c)
            row.push_back(table->GetVal(c, r));
        return row;
    }
};
} // namespace

TEST_F(TSortWindow, TheWindowAndItsChoices) {
    EXPECT_EQ(Form42->Caption(), "Sorting");
    const QStringList captions = {"Right AscensionJ2000 (RAJD)",
                                  "Declination (DECJD)",
                                  "Pulse with @ 50% of peak (W50)",
                                  "Barycentric period (P0)",
                                  "Dispersion Measure (DM)",
                                  "Flow @ 400 Mhz (S400)",
                                  "Flow @1400 Mhz (S1400)",
                                  "Expected S/N",
                                  "Name",
                                  "Distance (kpc)",
                                  "Age (years)",
                                  "Flow @3000 Mhz (S3000)"};
    const TRadioButton* buttons[] = {
        Form42->RadioButton1, Form42->RadioButton2,  Form42->RadioButton3,  Form42->RadioButton4,
        Form42->RadioButton5, Form42->RadioButton6,  Form42->RadioButton7,  Form42->RadioButton8,
        Form42->RadioButton9, Form42->RadioButton10, Form42->RadioButton11, Form42->RadioButton12};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(buttons[i]->Caption(), captions[i]) << i;
    QTest::mouseClick(Form1->Button36, Qt::LeftButton);
    EXPECT_TRUE(Form42->Visible());
    Grab(Form42, "SortingWindow");

    // A fresh window has no choice.
    TForm42 fresh;
    for (const TRadioButton* button : {fresh.RadioButton1, fresh.RadioButton8, fresh.RadioButton12})
        EXPECT_FALSE(button->Checked());
}

TEST_F(TSortWindow, EveryChoiceOrdersTheRowsInUseAndRecalculates) {
    const struct {
        TRadioButton* Button;
        int Column;
        bool Ascending;
        const char* Name;
    } orders[] = {
        {Form42->RadioButton1, 1, true, "Sorted by RAJD "},
        {Form42->RadioButton2, 2, true, "Sorted by DECJD "},
        {Form42->RadioButton3, 4, true, "Sorted by W50 "},
        {Form42->RadioButton4, 7, true, "Sorted by P0 "},
        {Form42->RadioButton5, 3, true, "Sorted by DM "},
        {Form42->RadioButton6, 5, false, "Sorted by S400 "},
        {Form42->RadioButton7, 6, false, "Sorted by S1400 "},
        {Form42->RadioButton8, 9, false, "Sorted by S/N "},
        {Form42->RadioButton9, 8, true, "Sorted by Name "},
        {Form42->RadioButton10, 10, false, "Sorted by Distance "},
        {Form42->RadioButton11, 11, false, "Sorted by Age "},
        {Form42->RadioButton12, 12, false, "Sorted by S3000 "},
    };
    const std::vector<double> single = Row(Form1->Matrix_DB_1400Mhz, 1);
    const std::vector<double> after1400 = Row(Form1->Matrix_DB_1400Mhz, 2);
    const std::vector<double> after3000 = Row(Form1->Matrix_DB_3000Mhz, 1);
    // "Expected S/N" is the choice left by the first calculation; start from another one.
    QTest::mouseClick(Form1->Button36, Qt::LeftButton);
    ClickChoice(Form42->RadioButton11);

    for (const auto& order : orders) {
        Form1->SortState = ssResortPending;
        QTest::mouseClick(Form1->Button36, Qt::LeftButton);
        ASSERT_TRUE(Form42->Visible()) << order.Name;
        Presses = 0;
        ClickChoice(order.Button);

        EXPECT_EQ(Form1->Button36->Caption(), order.Name);
        EXPECT_EQ(Form30->Label1->Caption(), order.Name);
        EXPECT_EQ(Form1->SortState, ssSorted) << order.Name;
        EXPECT_EQ(Presses, 1) << order.Name; // the ordering's press nests no further
        EXPECT_FALSE(Form42->Visible()) << order.Name;

        const std::vector<double> key = Column(400, order.Column);
        if (order.Ascending)
            EXPECT_TRUE(std::is_sorted(key.begin(), key.end())) << order.Name;
        else
            EXPECT_TRUE(std::is_sorted(key.begin(), key.end(), std::greater<>())) << order.Name;
        for (int r = 1; r <= 5; ++r) {
            const std::vector<double> row = Row(Form1->Matrix_DB_400Mhz, r);
            const std::array<double, 12>& whole = Rows400.at(static_cast<int>(row[7]));
            EXPECT_TRUE(std::equal(row.begin(), row.end(), whole.begin())) << order.Name << r;
        }
        // Bands of one pulsar and of none are left as they are.
        std::vector<double> first = Row(Form1->Matrix_DB_1400Mhz, 1);
        first[8] = single[8]; // its S/N, which every calculation at 1420 MHz stores
        EXPECT_EQ(first, single) << order.Name;
        EXPECT_EQ(Row(Form1->Matrix_DB_1400Mhz, 2), after1400) << order.Name;
        EXPECT_EQ(Row(Form1->Matrix_DB_3000Mhz, 1), after3000) << order.Name;
    }
}
