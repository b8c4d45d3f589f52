// The band computations of CALCULATE over a band view, without a window.

#include "BandView.h"

#include "Dud_matrix.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A 1400 MHz band of four pulsars (band-table column order, see PulsarCatalogue.h).
struct TSmallBand {
    TMatrix Table;
    std::vector<QString> Names{"J0001+01", "J0002+02", "J0003+03", "J0004+04"};
    std::vector<double> Flat = std::vector<double>(FlatBandRows * BandRowValues, 7.0);

    TSmallBand() {
        Table.Resize(20, 5000);
        //                  RAJD DEC  DM  W50   S400 S1400 P0   n  S/N Dist Age    S3000
        const double rows[4][12] = {{10, 20, 30, 5, 9, 2, 0.5, 1, -1, 1.5, 1e6, -999.99},
                                    {11, 21, 31, 0, 9, 50, 0.7, 2, -1, 2.5, 2e6, 3},
                                    {12, 22, 32, 10, 9, 40, 0.2, 3, -1, 3.5, -999.99, 4},
                                    {13, 23, 33, 1, 9, 8, 1.0, 4, -1, 4.5, 4e6, 5}};
        for (int r = 0; r < 4; ++r)
            for (int c = 1; c <= 12; ++c)
                Table.SetVal(c, r + 1, rows[r][c - 1]);
    }
    TBandView View() { return {pb1400, &Table, 4, &Names, &Flat, PulsarBandFluxColumn(pb1400)}; }
};

// 1 MHz for 100 s, Ae 1000 m2, Tsys 50 K.
constexpr TSnrFigures Station{1000, 100, 1000, 50};

TEST(BandView, StoresOrdersAndCopiesWholeRows) {
    TSmallBand band;
    const TBandView view = band.View();
    EXPECT_EQ(view.FluxColumn, bcS1400);
    EXPECT_EQ(view.RowsInUse(), 4);
    EXPECT_FALSE(TBandView());

    StoreBandExpectedSnr(view, Station);
    EXPECT_DOUBLE_EQ(band.Table.GetVal(bcExpectedSnr, 1), Station.ExpectedSnr(2, 5, 0.5));
    EXPECT_DOUBLE_EQ(band.Table.GetVal(bcExpectedSnr, 3), Station.ExpectedSnr(40, 10, 0.2));
    EXPECT_EQ(band.Table.GetVal(bcExpectedSnr, 5), 0); // past the count: not the band's

    OrderBandRows(view, bcS1400, /*Ascending=*/false);
    CopyBandToFlat(view);
    const double expectedOrder[] = {2, 3, 4, 1}; // pulsar numbers by falling S1400
    for (int r = 0; r < 4; ++r) {
        const double* row = &band.Flat[static_cast<std::size_t>(r) * BandRowValues];
        EXPECT_EQ(row[bcPulsarNumber - 1], expectedOrder[r]) << r;
        EXPECT_EQ(row[bcRAJD - 1], 9 + expectedOrder[r]) << r; // the row moved whole
    }
    // Every row is copied, the empty ones too.
    EXPECT_EQ(band.Flat[4 * BandRowValues], 0);
    EXPECT_EQ(band.Flat.back(), 0);
    EXPECT_EQ(BandPulsarName(band.Names, 3.9), "J0003+03");
    EXPECT_EQ(BandPulsarName(band.Names, 5), QString());
    EXPECT_EQ(BandPulsarName(band.Names, 0), QString());
}

TEST(BandView, ListsByFluxWidthAndThresholdAndFormatsTheFullList) {
    TSmallBand band;
    const TBandView view = band.View();
    CopyBandToFlat(view);
    const double snr1 = Station.ExpectedSnr(2, 5, 0.5);
    const double snr4 = Station.ExpectedSnr(8, 1, 1.0);
    ASSERT_LT(snr1, snr4);

    const struct {
        TListFilter Filter;
        QStringList Names;
        std::vector<int> Rows;
    } cases[] = {
        // The pulsar of W50 0 passes only without the width test (its S/N is then infinite).
        {{0, -1, true, Station}, {"J0001+01", "J0003+03", "J0004+04"}, {0, 2, 3}},
        {{0, -1, false, Station}, {"J0001+01", "J0002+02", "J0003+03", "J0004+04"}, {0, 1, 2, 3}},
        {{2, -1, true, Station}, {"J0003+03", "J0004+04"}, {2, 3}}, // flux must exceed it
        {{0, snr1, true, Station}, {"J0003+03", "J0004+04"}, {2, 3}},
    };
    for (const auto& c : cases) {
        const TPulsarListing listing = ListDetectablePulsars(band.Flat, view.RowsInUse(), bcS1400,
                                                             band.Names, c.Filter, nullptr);
        EXPECT_EQ(listing.Names, c.Names);
        EXPECT_EQ(listing.Rows, c.Rows);
        EXPECT_FALSE(listing.HorizonTested);
    }

    const QStringList texts = FullListRowTexts(2, &band.Flat[2 * BandRowValues], "J0003+03");
    EXPECT_EQ(texts, QStringList({"2", "J0003+03", "12.0000", "22.0000", "32.000", "10.000", "9.00",
                                  "40.00", "4.00", "0.20000000", "3.50", "*", "-1.000"}));
}
} // namespace
