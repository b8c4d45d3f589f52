// Band computations of CALCULATE over the band views.

#include "BandView.h"

#include "Astral.h"
#include "Dud_matrix.h"
#include "RtlNumText.h"
#include "StationFormulas.h"

#include <algorithm>
#include <cmath>

int TBandView::RowsInUse() const {
    return std::clamp(Count, 0, FlatBandRows);
}

double TSnrFigures::ExpectedSnr(double Flux, double W50, double P0) const {
    return ExpectedPulsarSnr(Flux, W50, P0, IntegrationBandwidth, IntegrationTime,
                             EffectiveAperture, SystemTemperature);
}

void CopyBandToFlat(const TBandView& Band) {
    std::vector<double>& flat = *Band.Flat;
    for (int row = 1; row <= FlatBandRows; ++row) {
        double* values = &flat[static_cast<std::size_t>(row - 1) * BandRowValues];
        for (int column = 1; column <= BandRowValues; ++column)
            values[column - 1] = Band.Table->GetVal(column, row);
    }
}

void OrderBandRows(const TBandView& Band, int Column, bool Ascending) {
    Band.Table->SortRows(Column, Ascending, 1, 1, BandRowValues, Band.Count);
}

void StoreBandExpectedSnr(const TBandView& Band, const TSnrFigures& Figures) {
    TMatrix& table = *Band.Table;
    for (int r = 1; r <= Band.Count; ++r)
        table.SetVal(bcExpectedSnr, r,
                     Figures.ExpectedSnr(table.GetVal(Band.FluxColumn, r), table.GetVal(bcW50, r),
                                         table.GetVal(bcP0, r)));
}

QString BandPulsarName(const std::vector<QString>& Names, double Number) {
    const double n = std::trunc(Number);
    return n >= 1 && n <= static_cast<double>(Names.size()) ? Names[static_cast<std::size_t>(n) - 1]
                                                            : QString();
}

TPulsarListing ListDetectablePulsars(const std::vector<double>& Flat, int Rows,
                                     TBandColumn FluxColumn, const std::vector<QString>& Names,
                                     const TListFilter& Filter, Astral* Horizon) {
    TPulsarListing listing;
    for (int j = 0; j < Rows; ++j) {
        const double* row = &Flat[static_cast<std::size_t>(j) * BandRowValues];
        const double flux = row[FluxColumn - 1];
        const double w50 = row[bcW50 - 1];
        if (!(flux > Filter.MinimumFlux) || (Filter.WidthTest && !(w50 > 0)))
            continue;
        if (!(Filter.Figures.ExpectedSnr(flux, w50, row[bcP0 - 1]) > Filter.SnThreshold))
            continue;
        if (Horizon) {
            listing.HorizonTested = true;
            listing.LastRA = row[bcRAJD - 1] / 15;
            listing.LastDec = row[bcDECJD - 1];
            if (!Horizon->ComputeObject(listing.LastRA, listing.LastDec))
                continue; // below the horizon now
        }
        listing.Rows.push_back(j);
        listing.Names.append(BandPulsarName(Names, row[bcPulsarNumber - 1]));
    }
    return listing;
}

QStringList FullListRowTexts(int Index, const double* Row, const QString& Name) {
    const auto missingAsStar = [](double value, const char* picture) {
        return value > 0 ? FormatFloat(picture, value) : QStringLiteral("*");
    };
    return {QString::number(Index),
            Name,
            FormatFloat("###0.0000", Row[bcRAJD - 1]),
            FormatFloat("###0.0000", Row[bcDECJD - 1]),
            FormatFloat("###0.000", Row[bcDM - 1]),
            FormatFloat("###0.000", Row[bcW50 - 1]),
            missingAsStar(Row[bcS400 - 1], "###0.00"),
            missingAsStar(Row[bcS1400 - 1], "###0.00"),
            missingAsStar(Row[bcS3000 - 1], "###0.00"),
            FormatFloat("###0.00000000", Row[bcP0 - 1]),
            FormatFloat("###0.00", Row[bcDist - 1]),
            missingAsStar(Row[bcAge - 1], "0.00e+00"),
            FormatFloat("###0.000", Row[bcExpectedSnr - 1])};
}
