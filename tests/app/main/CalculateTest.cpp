// CALCULATE: the station figures in the result fields, the refusals, the list of detectable
// pulsars and the ordering of the band tables, the choice of a pulsar, the threshold, the
// horizon toggle and the full pulsar list.

#include "CalculateFixture.h"

#include "NetSettings.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {
const QString BandMessage = "Please note the Pulsar detectability analysis is performed only for "
                            "following frequency intervals \n \n390Mhz-500Mhz  1000Mhz-1500Mhz  "
                            "2800Mhz-3200Mhz  ";

// Dwingeloo lies at 52.8 degrees north: declination +89 never sets there, -85 never rises.
constexpr double Circumpolar = 89;
constexpr double NeverRises = -85;

class TCalculate : public TCalculateTest {
protected:
    static TTestPulsar Pulsar(const QString& name, double dec, double snr, double w50 = 10,
                              double p0 = 1) {
        TTestPulsar p;
        p.Name = name;
        p.RAJD = 40;
        p.DECJD = dec;
        p.W50 = w50;
        p.P0 = p0;
        p.S1400 = FluxForSnr(snr, w50, p0);
        return p;
    }

    // Each pulsar but two fails one condition of the list.
    static std::vector<TTestPulsar> DetectabilitySet() {
        const double mds = ComputeStationFigures(SettingsStation()).MinimumDetectableSignal;
        TTestPulsar faint = Pulsar("J0004+89", Circumpolar, 1, 1e-7);
        faint.S1400 = 0.9 * mds; // a very narrow pulse: S/N far above 10, flux below the MDS
        TTestPulsar noWidth = Pulsar("J0005+89", Circumpolar, 1);
        noWidth.W50 = 0;
        noWidth.S1400 = 100 * mds;
        TTestPulsar noFlux = Pulsar("J0007+89", Circumpolar, 1);
        noFlux.S1400 = -999.99;
        return {Pulsar("J0001+89", Circumpolar, 20),
                Pulsar("J0002-85", NeverRises, 60),
                Pulsar("J0003+89", Circumpolar, 5),
                faint,
                noWidth,
                Pulsar("J0006+89", Circumpolar, 40),
                noFlux};
    }

    // The station figures as the other windows read them.
    static std::vector<double> Members() {
        return {Form1->Frequency,
                Form1->Wavelength,
                Form1->AntennaGain,
                Form1->EffectiveAperture,
                Form1->SystemTemperature,
                Form1->IntegrationTime,
                Form1->IntegrationBandwidth,
                MinimumDetectableSignal};
    }

    static QStringList ResultTexts() {
        QStringList texts;
        for (TEdit* field : {Form1->Edit10, Form1->Edit14, Form1->Edit15, Form1->Edit16,
                             Form1->Edit17, Form1->Edit18, Form1->Edit21, Form1->Edit22,
                             Form1->Edit27, Form1->Edit34, Form1->Edit35, Form1->Edit51,
                             Form1->Edit52, Form1->Edit53, Form1->Edit56, Form1->Edit57})
            texts << field->Text();
        return texts;
    }
};
} // namespace

TEST_F(TCalculate, FiguresOfTheStationAppearWithTheirPictures) {
    // The receiving system of the worked example: 3 m dish, 60 %, 1420 MHz, no line losses.
    for (const auto& [entry, text] : std::initializer_list<std::pair<TEdit*, const char*>>{
             {Form1->Edit7, "0"}, {Form1->Edit8, "0"}, {Form1->Edit13, "10"}})
        entry->SetText(QLatin1String(text));
    Form1->Button1->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());

    EXPECT_EQ(Form1->Edit15->Text(), "0.21");
    EXPECT_EQ(Form1->Edit14->Text(), "7.07");
    EXPECT_EQ(Form1->Edit10->Text(), "30.77");
    EXPECT_EQ(Form1->Edit16->Text(), "4.2");
    EXPECT_EQ(Form1->Edit27->Text(), "4.93");
    EXPECT_EQ(Form1->Edit56->Text(), "17748"); // 4.93 degrees in arc seconds
    EXPECT_EQ(Form1->Edit18->Text(), "85");
    EXPECT_EQ(Form1->Label34->Caption(), "m");
    EXPECT_EQ(Form1->Edit21->Text(), "61.7");
    EXPECT_EQ(Form1->Edit22->Text(), "0.84");
    EXPECT_NEAR(Form1->SystemTemperature, 61.7, 0.05);
    EXPECT_NEAR(Form1->Wavelength, 0.2113, 5e-5);
    // The evaluation panel's copies, written without running the entry check bound to them.
    EXPECT_EQ(Form1->Edit51->Text(), Form1->Edit21->Text());
    EXPECT_EQ(Form1->Edit52->Text(), Form1->Edit22->Text());
    EXPECT_EQ(Form1->Edit53->Text(), Form1->Edit35->Text());
    EXPECT_EQ(Form1->SortState, ssSorted);
    EXPECT_TRUE(Form1->Button59->Enabled());
    const QRegularExpression twoDecimals("^-?\\d+\\.\\d\\d$");
    EXPECT_TRUE(twoDecimals.match(Form1->Edit34->Text()).hasMatch())
        << Form1->Edit34->Text().toStdString();
    EXPECT_TRUE(twoDecimals.match(Form1->Edit17->Text()).hasMatch())
        << Form1->Edit17->Text().toStdString();
    EXPECT_TRUE(QRegularExpression("^-\\d+\\.\\d$").match(Form1->Edit35->Text()).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d+$").match(Form1->Edit57->Text()).hasMatch());

    // A hot system and a 100 m dish: exponent forms and a far field in km.
    Form1->Edit13->SetText("20000");
    Form1->Edit1->SetText("100");
    Form1->Button1->Click();
    EXPECT_EQ(Form1->Edit21->Text(), "2E+4");
    EXPECT_EQ(Form1->Edit51->Text(), "2E+4");
    EXPECT_EQ(Form1->Label34->Caption(), "Km");
    EXPECT_EQ(Form1->Edit18->Text(), "95");
    Form1->Edit1->SetText("0.5");
    Form1->Button1->Click();
    EXPECT_TRUE(QRegularExpression("^\\d(\\.\\d)?E\\+\\d$").match(Form1->Edit57->Text()).hasMatch())
        << Form1->Edit57->Text().toStdString();
}

TEST_F(TCalculate, OtherAntennaTakesTheDishGainAndAKsOfOne) {
    Form1->Button1->Click();
    const double dishGain = Form1->AntennaGain;
    Form1->RadioButton4->SetChecked(true);
    EXPECT_EQ(Form1->Edit1->Text(), FormatFloat("0.00", dishGain));
    Form1->Edit3->SetText("7"); // the dish's Ks, hidden now
    const QString area = Form1->Edit14->Text();
    Form1->Button1->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(Form1->SensitivityConstant, 1);
    EXPECT_EQ(Form1->Edit16->Text(), FormatFloat("#0.00", Form1->EffectiveAperture));
    EXPECT_EQ(Form1->Edit14->Text(), area); // no dish area for another antenna
    EXPECT_DOUBLE_EQ(Form1->AntennaGain, std::round(dishGain * 100) / 100);
}

TEST_F(TCalculate, FirstPressLoadsTheInitialSettingsAndEnablesTheSliders) {
    EXPECT_FALSE(Form1->ScrollBar1->Enabled());
    EXPECT_TRUE(FirstCalculationPending);
    Form1->Edit6->SetText("25");
    Form1->Button1->Click();
    EXPECT_EQ(InitialValuesLoadCount, 1);
    EXPECT_FALSE(FirstCalculationPending);
    for (TScrollBar* slider : {Form1->ScrollBar1, Form1->ScrollBar8})
        EXPECT_TRUE(slider->Enabled());
    EXPECT_EQ(Form1->Edit43->Text(), "25"); // the LNA gain in the panel

    Form1->Edit6->SetText("30");
    Form1->Button1->Click();
    EXPECT_EQ(InitialValuesLoadCount, 1);
    EXPECT_EQ(Form1->Edit43->Text(), "25");
}

TEST_F(TCalculate, ZeroBandwidthAndFrequenciesOutsideTheBandsStopThePress) {
    Form1->Button1->Click();
    const std::vector<double> before = Members();

    // Below 1 Hz the evaluation bandwidth counts as zero, in either mode.
    Form1->Edit36->SetText("0.5");
    Dialogs.Reset();
    Form1->Button1->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Bandwidth zero value is not allowed"}));
    EXPECT_EQ(Form1->Edit36->Text(), "2500");
    EXPECT_EQ(Members(), before);

    Form1->Edit4->SetText("700");
    Dialogs.Reset();
    Form1->Button1->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({BandMessage}));
    EXPECT_EQ(Form1->Frequency, 700);
    EXPECT_FALSE(Form1->Button33->Enabled());
    EXPECT_FALSE(Form1->Button30->Enabled());
    EXPECT_EQ(Form1->Edit21->Text(), "");

    // A band edge passes the check but selects no band.
    SetBand(400, {Pulsar("J0001+89", Circumpolar, 40)});
    Form1->Edit4->SetText("500");
    Dialogs.Reset();
    Form1->Button1->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(Form1->ListBox1->ItemCount(), 0);
    EXPECT_TRUE(Form1->Button33->Enabled());
    EXPECT_EQ(Column(400, 9), std::vector<double>({-1})); // no S/N stored

    // The evaluation mode calculates at any frequency.
    Form1->Button43->Click();
    Form1->Edit4->SetText("700");
    Dialogs.Reset();
    Form1->Button1->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_NE(Form1->Edit21->Text(), "");
}

TEST_F(TCalculate, EntriesThatGiveNoSoundFiguresAreRefusedAndTheLastFiguresStay) {
    const struct {
        TEdit* Entry;
        const char* Text;
        const char* Message;
    } cases[] = {
        {Form1->Edit4, "0", "ERROR: The frequency must be >0"},
        {Form1->Edit4, "-1420", "ERROR: The frequency must be >0"},
        {Form1->Edit1, "0", "ERROR: The dish diameter must be >0"},
        {Form1->Edit2, "0", "ERROR: The efficiency must be >0"},
        {Form1->Edit11, "0", "ERROR: The integration time must be >0"},
        {Form1->Edit12, "-2000", "ERROR: The integration bandwidth must be >0"},
        {Form1->Edit13, "-500", "ERROR: The system noise temperature must be >0"},
        {Form1->Edit7, "4000", "ERROR: The station parameters give no finite result"},
        {Form1->Edit13, "12,5", "'12,5' is not a valid floating point value"},
    };
    Form1->Button1->Click();
    const std::vector<double> figures = Members();
    for (const auto& c : cases) {
        const QString good = c.Entry->Text();
        TypeOver(c.Entry, QLatin1String(c.Text));
        Dialogs.Reset();
        Presses = 0;
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        EXPECT_EQ(Dialogs.Texts(), QStringList({QLatin1String(c.Message)})) << c.Text;
        EXPECT_EQ(Presses, 1) << c.Text;
        EXPECT_EQ(Members(), figures) << c.Text;
        EXPECT_EQ(Form1->SortState, ssResortPending) << c.Text;
        for (const QString& text : ResultTexts())
            EXPECT_FALSE(text.contains("INF") || text.contains("NAN")) << c.Text;
        c.Entry->SetText(good);
        Form1->Button1->Click();
    }
    // The other antenna's efficiency is not used.
    Form1->RadioButton4->SetChecked(true);
    Form1->Edit2->SetText("0");
    Dialogs.Reset();
    Form1->Button1->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(TCalculate, ListHoldsExactlyTheDetectablePulsarsAboveTheHorizon) {
    SetBand(1400, DetectabilitySet());
    Form1->Button1->Click();
    EXPECT_EQ(ListedNames(), QStringList({"J0006+89", "J0001+89"}));
    EXPECT_EQ(Form1->Button20->Caption(), "Above horizon");

    // Every row has its S/N stored, whether listed or not; the table is ordered by it.
    const std::vector<double> snr = Column(1400, 9);
    EXPECT_TRUE(std::is_sorted(snr.begin(), snr.end(), std::greater<>()));
    const double expected[] = {60, 40, 20, 5};
    for (double value : expected)
        EXPECT_TRUE(std::any_of(snr.begin(), snr.end(), [value](double s) {
            return std::abs(s - value) < 1e-6;
        })) << value;
    EXPECT_EQ(std::count(snr.begin(), snr.end(), -1.0), 0);

    // "All" lists the pulsar below the horizon too, in S/N order.
    Presses = 0;
    QTest::mouseClick(Form1->Button20, Qt::LeftButton);
    EXPECT_EQ(Presses, 1);
    EXPECT_EQ(Form1->Button20->Caption(), "All");
    EXPECT_EQ(AboveHorizonOnly, 0);
    EXPECT_EQ(ListedNames(), QStringList({"J0002-85", "J0006+89", "J0001+89"}));
    QTest::mouseClick(Form1->Button20, Qt::LeftButton);
    EXPECT_EQ(Form1->Button20->Caption(), "Above horizon");
    EXPECT_EQ(AboveHorizonOnly, 1);
    EXPECT_EQ(ListedNames(), QStringList({"J0006+89", "J0001+89"}));
}

TEST_F(TCalculate, ReorderRunsThroughTheSortingWindowAndEnds) {
    SetBand(1400, DetectabilitySet());
    // The first press after start-up: "Expected S/N" gets chosen (one nested press), the RAJD
    // ordering presses once, the final S/N ordering once.
    Form1->Button1->Click();
    EXPECT_EQ(Presses, 4);
    EXPECT_EQ(Form1->SortState, ssSorted);
    EXPECT_TRUE(Form42->RadioButton8->Checked());
    EXPECT_FALSE(Form42->Visible());
    EXPECT_EQ(Form1->Button36->Caption(), "Sorted by S/N ");
    EXPECT_EQ(Form30->Label1->Caption(), "Sorted by S/N ");

    Presses = 0;
    Form1->Button1->Click();
    EXPECT_EQ(Presses, 1); // the tables are ordered

    Presses = 0;
    Form1->Edit19->SetText("12");
    Form1->Button1->Click();
    EXPECT_EQ(Presses, 3); // "Expected S/N" is the choice already

    // After the user chose another order, a re-order chooses "Expected S/N" again.
    QTest::mouseClick(Form1->Button36, Qt::LeftButton);
    ASSERT_TRUE(Form42->Visible());
    Presses = 0;
    ClickChoice(Form42->RadioButton9);
    EXPECT_EQ(Presses, 1);
    EXPECT_EQ(Form1->Button36->Caption(), "Sorted by Name ");
    EXPECT_EQ(ListedNames(), QStringList({"J0001+89", "J0006+89"})); // catalogue order
    Presses = 0;
    Form1->Edit19->SetText("10");
    Form1->Button1->Click();
    EXPECT_EQ(Presses, 4);
    EXPECT_EQ(Form1->Button36->Caption(), "Sorted by S/N ");
    EXPECT_TRUE(Form42->RadioButton8->Checked());
}

TEST_F(TCalculate, ANewBandIsOrderedByTheSnrOfTheNewFigures) {
    // In right-ascension order, as the catalogue would have them.
    std::vector<TTestPulsar> band400;
    const double snr[] = {12, 50, 30, 70, 5};
    for (int i = 0; i < 5; ++i) {
        TTestPulsar p = Pulsar(QStringLiteral("B%1").arg(i), Circumpolar, 1, 5 + i, 0.5 + i);
        p.RAJD = 100 + i;
        p.S1400 = -999.99;
        // A dish's effective aperture does not depend on the frequency: the same S/N at 430 MHz.
        p.S400 = FluxForSnr(snr[i], p.W50, p.P0);
        band400.push_back(p);
    }
    SetBand(400, band400);
    Form1->Button1->Click();
    EXPECT_EQ(Column(400, 9), std::vector<double>(5, -1)); // not calculated at 1420 MHz

    // Sorting by the -1 left from before would keep the right-ascension order.
    Form1->Edit4->SetText("430");
    Form1->Button1->Click();
    EXPECT_EQ(ListedNames(), QStringList({"B3", "B1", "B2", "B0"}));
    const std::vector<double> stored = Column(400, 9);
    ASSERT_EQ(stored.size(), 5u);
    for (int r = 0; r < 5; ++r)
        EXPECT_NEAR(stored[r], std::vector<double>({70, 50, 30, 12, 5})[r], 1e-9) << r;
}

TEST_F(TCalculate, FlatCopiesHoldEveryRowOfTheBandTables) {
    // 4200 pulsars in catalogue order, only the last one strong enough.
    std::vector<TTestPulsar> many(4200, Pulsar("weak", Circumpolar, 1));
    many.back() = Pulsar("J4200+89", Circumpolar, 40);
    SetBand(1400, many);
    Form1->Button1->Click();
    EXPECT_EQ(ListedNames(), QStringList({"J4200+89"}));
    // Listed in catalogue order, the strong one stays in the last row.
    QTest::mouseClick(Form1->Button36, Qt::LeftButton);
    ClickChoice(Form42->RadioButton9);
    EXPECT_EQ(Form1->Matrix_DB_1400Mhz->GetVal(8, 4200), 4200);
    EXPECT_EQ(ListedNames(), QStringList({"J4200+89"}));
    ClickLine(0);
    EXPECT_EQ(Form1->SelectedRow, 4199);
    EXPECT_EQ(Form1->Edit28->Text(), "40.0");
}

TEST_F(TCalculate, ChoosingAPulsarFillsItsDetailsAndStartsItsReadout) {
    TTestPulsar p = Pulsar(" B0329+54 ", Circumpolar, 40, 6.6, 0.71452);
    p.RAJD = 53.247458;
    p.DECJD = 54.578767;
    p.DM = 26.76;
    p.S400 = 1500;
    p.S3000 = 0; // missing
    p.Dist = 1;
    p.Age = 5.53e6;
    SetBand(1400, {p});
    Form1->Button1->Click();
    ASSERT_EQ(ListedNames(), QStringList({" B0329+54 "}));
    Form13->Show();
    Form30->Show();

    ClickLine(0);
    Grab(Form1, "PulsarChosen");
    EXPECT_EQ(Form1->Timer1->Interval(), 1000);
    EXPECT_FALSE(Form13->Visible());
    EXPECT_FALSE(Form30->Visible());
    const std::pair<TEdit*, QString> details[] = {
        {Form1->Edit28, "40.0"},
        {Form1->Edit29, "1500.0"},
        {Form1->Edit30, FormatFloat("#0.0", p.S1400)},
        {Form1->Edit58, "NA"},
        {Form1->Edit31, "1.00"},
        {Form1->Edit32, "3261.6"},
        {Form1->Edit33, "5.53e+06"},
        {Form1->Edit25, "26.76"},
        {Form1->Edit24, "6.6"},
        {Form1->Edit44, "53.25"},
        {Form1->Edit45, "54.58"},
        {Form1->Edit23, "0.71452"},
    };
    for (const auto& [field, text] : details)
        EXPECT_EQ(field->Text(), text) << field->Name().toStdString();
    const MaxBandwidth widest = MaxIntegrationBandwidth(1420, 26.76, 6.6);
    EXPECT_EQ(Form1->Edit26->Text(), widest.Text);
    EXPECT_EQ(Form1->Label51->Caption(), "Mhz");
    EXPECT_EQ(Form1->UpperFrequency, widest.UpperFrequency);
    EXPECT_NEAR(Form1->PulsarRA, 53.247458 / 15, 1e-12);
    EXPECT_EQ(Form1->PulsarDec, 54.578767);
    EXPECT_EQ(Form1->SelectedPulsarNumber, 1);
    EXPECT_EQ(PulsarNumber, 1);
    EXPECT_EQ(Form2->Label16->Caption(), "  B0329+54 ");
    EXPECT_TRUE(Form2->Label16->Visible() && Form2->Edit13->Visible() && Form2->Edit14->Visible());
    EXPECT_EQ(Form39->Label9->Caption(), "B0329+54");
    EXPECT_EQ(Form34->Button7->Caption(), " B0329+54 ");
    for (TButton* button : {Form1->Button18, Form1->Button19, Form1->Button23, Form1->Button24,
                            Form1->Button25, Form1->Button32, Form1->Button34})
        EXPECT_TRUE(button->Enabled()) << button->Name().toStdString();

    // The next calculation drops the choice.
    Form1->Button1->Click();
    EXPECT_EQ(Form1->Timer1->Interval(), 0);
    EXPECT_EQ(Form1->Edit28->Text(), "");
    for (TButton* button : {Form1->Button18, Form1->Button25, Form1->Button32, Form1->Button34})
        EXPECT_FALSE(button->Enabled()) << button->Name().toStdString();
}

TEST_F(TCalculate, DispersionFreePulsarAtFourHundredMegahertz) {
    TTestPulsar p = Pulsar("J0000+00", Circumpolar, 1);
    p.DM = 0;
    p.S1400 = -999.99;
    p.S400 = 1e6;
    SetBand(400, {p});
    Form1->Edit4->SetText("430");
    Form1->Button1->Click();
    ClickLine(0);
    EXPECT_EQ(Form1->Edit26->Text(), "Any !");
    EXPECT_EQ(Form1->Label51->Caption(), "Khz");
    EXPECT_EQ(Form1->Edit30->Text(), "NA");
}

TEST_F(TCalculate, ClickWithNothingChosenDoesNothing) {
    SetBand(1400, DetectabilitySet());
    Form1->Button1->Click();
    Form1->ListBox1->SetItemIndex(-1);
    Form1->ListBox1->OnClick(Form1->ListBox1);
    EXPECT_EQ(Form1->Timer1->Interval(), 0);
    EXPECT_EQ(Form1->Edit28->Text(), "");
    EXPECT_FALSE(Form1->Button18->Enabled());
}

TEST_F(TCalculate, ThresholdChoicePressesCalculateOnce) {
    SetBand(1400, DetectabilitySet());
    Form1->Button1->Click();
    Presses = 0;
    // "> 10" is chosen; one down is "> 15", two down "> 30".
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(SnThreshold, 15);
    EXPECT_EQ(Presses, 1);
    EXPECT_EQ(ListedNames(), QStringList({"J0006+89", "J0001+89"}));
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(SnThreshold, 30);
    EXPECT_EQ(ListedNames(), QStringList({"J0006+89"}));
    EXPECT_EQ(Form1->Edit16->Text(), "4.2"); // CALCULATE's picture again

    // When CALCULATE refuses, the threshold's own list stays: every band row whose flux and
    // S/N pass, below the horizon too and with no test of the width.
    Form1->Edit36->SetText("0");
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Up);
    EXPECT_EQ(SnThreshold, 15);
    EXPECT_EQ(Dialogs.Texts().last(), "Bandwidth zero value is not allowed");
    EXPECT_EQ(ListedNames(), QStringList({"J0005+89", "J0002-85", "J0006+89", "J0001+89"}));
}

TEST_F(TCalculate, FullListShowsEveryPulsarOfTheBand) {
    TTestPulsar p = Pulsar("J1234+56", Circumpolar, 40, 6.6, 0.71452);
    p.RAJD = 53.247458;
    p.DECJD = -4.5;
    p.DM = 26.76;
    p.S400 = -999.99;
    p.S3000 = 0;
    p.Dist = 2.5;
    p.Age = 0;
    TTestPulsar q = Pulsar("J2345+67", Circumpolar, 20);
    q.S400 = 12.346;
    q.S3000 = 3;
    q.Age = 123456;
    SetBand(1400, {p, q});
    Form1->Button1->Click();
    QTest::mouseClick(Form1->Button28, Qt::LeftButton);

    EXPECT_TRUE(Form30->Visible());
    Grab(Form30, "FullPulsarList");
    EXPECT_EQ(Form1->Timer1->Interval(), 1);
    EXPECT_EQ(Form30->Caption(), "Pulsar list derived from ATNF Catalogue " +
                                     NetSettings().CatalogueServiceHost +
                                     "/research/pulsar/psrcat/");
    EXPECT_EQ(Form30->Label2->Caption(), "1420");
    TListView* list = Form30->ListView1;
    const struct {
        const char* Caption;
        int Width;
        TAlignment Alignment;
    } columns[] = {{" ", 1, taLeftJustify},
                   {"PSR #", 45, taLeftJustify},
                   {"PSR name", 75, taLeftJustify},
                   {"RA(Deg)", 80, taRightJustify},
                   {"DEC(Deg)", 60, taRightJustify},
                   {"DM(cm^-3 pc)", 80, taRightJustify},
                   {"W50(ms)", 80, taRightJustify},
                   {"S400(mJy)", 80, taRightJustify},
                   {"S1400(mJy)", 80, taRightJustify},
                   {"S3000(mJy)", 80, taRightJustify},
                   {"Barycentric Period(sec.)", 130, taRightJustify},
                   {"Distance (kpc)", 90, taRightJustify},
                   {"Age (years)", 80, taRightJustify},
                   {"Expected S/N", 80, taRightJustify}};
    ASSERT_EQ(list->ColumnCount(), 14);
    for (int c = 0; c < 14; ++c) {
        EXPECT_EQ(list->ColumnCaption(c), columns[c].Caption) << c;
        ExpectColumnWidth(*list, c, columns[c].Width);
        EXPECT_EQ(list->ColumnAlignment(c), columns[c].Alignment) << c;
    }
    ASSERT_EQ(list->ItemCount(), 2);
    const QStringList first = {"0",      "J1234+56",   "53.2475", "-4.5000",
                               "26.760", "6.600",      "*",       FormatFloat("###0.00", p.S1400),
                               "*",      "0.71452000", "2.50",    "*",
                               "40.000"};
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(list->SubItem(0, i), first[i]) << i;
    EXPECT_EQ(list->ItemCaption(0), "");
    EXPECT_EQ(list->SubItem(1, 0), "1");
    EXPECT_EQ(list->SubItem(1, 6), "12.35");
    EXPECT_EQ(list->SubItem(1, 8), "3.00");
    EXPECT_EQ(list->SubItem(1, 11), "1.23e+05");
    EXPECT_EQ(list->SubItem(1, 12), "20.000");

    // Outside the bands the list keeps the count last listed.
    Form1->Button43->Click();
    Form1->Edit4->SetText("700");
    Form1->Button1->Click();
    QTest::mouseClick(Form1->Button28, Qt::LeftButton);
    EXPECT_EQ(Form30->Label2->Caption(), "700");
    EXPECT_EQ(list->ItemCount(), 2);
}

TEST_F(TCalculate, EvaluationModeTakesTheNoiseFloorOverTheEvaluationBandwidth) {
    Form1->Button43->Click();
    Form1->Edit36->SetText("5000");
    Form1->Button1->Click();
    EXPECT_EQ(Form1->EvalBandwidth, 5000);
    EXPECT_FALSE(Form1->Button61->Visible());
    const double floor5000 = Form1->NoiseFloor;
    Form1->Edit36->SetText("500");
    Form1->Button1->Click();
    EXPECT_NEAR(floor5000 - Form1->NoiseFloor, 10, 1e-9);
    EXPECT_EQ(Form1->Edit53->Text(), Form1->Edit35->Text());
}

TEST_F(TCalculate, EmptyBandTablesLeaveEveryCommandWorking) {
    Form1->Button1->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(Form1->ListBox1->ItemCount(), 0);
    QTest::mouseClick(Form1->Button20, Qt::LeftButton);
    QTest::keyClick(Form1->ComboBox1, Qt::Key_Down);
    QTest::mouseClick(Form1->Button36, Qt::LeftButton);
    ClickChoice(Form42->RadioButton5);
    QTest::mouseClick(Form1->Button28, Qt::LeftButton);
    EXPECT_EQ(Form30->ListView1->ItemCount(), 0);
    Form1->ListBox1->OnClick(Form1->ListBox1);
    Form1->Edit4->SetText("430");
    Form1->Button1->Click();
    Form1->Edit4->SetText("3000");
    Form1->Button1->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(Form1->ListBox1->ItemCount(), 0);
}

TEST_F(TCalculate, WithoutACatalogueEveryCommandEndsWithoutHarm) {
    QFile::remove(WorkFile("ATNF.csv"));
    Restart();
    App->CreateForm(Form1);
    App->CreateForm(Form30);
    App->CreateForm(Form42);
    Dialogs.Reset();

    // Commands pressed from code (the loaders and the sorting window press CALCULATE): the
    // empty entries refuse, the empty tables list nothing.
    for (TButton* command : {Form1->Button1, Form1->Button20, Form1->Button28, Form1->Button36})
        command->Click();
    // As the event loop would run them, guarded.
    RunGuarded([] { Form1->ComboBox1->OnChange(Form1->ComboBox1); });
    RunGuarded([] { Form1->ListBox1->OnClick(Form1->ListBox1); });
    Form42->RadioButton3->SetChecked(true);
    EXPECT_EQ(Form1->ListBox1->ItemCount(), 0);
    EXPECT_EQ(Form30->ListView1->ItemCount(), 0);
    for (const QString& text : Dialogs.Texts())
        EXPECT_EQ(text, "'' is not a valid floating point value");
}
