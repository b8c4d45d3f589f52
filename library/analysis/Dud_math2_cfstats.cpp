// Descriptive statistics and rank correlations of the curve fitter: moments
// from the running sums, order statistics and ranks from the pair table.

#include "Dud_math2.h"

#include <cmath>

double TCurveFit::MeanX() const {
    return FNumData > 0 ? static_cast<double>(FSums.sumx / FNumData) : 0.0;
}

double TCurveFit::MeanY() const {
    return FNumData > 0 ? static_cast<double>(FSums.sumy / FNumData) : 0.0;
}

double TCurveFit::MeanDiff() const {
    return FNumData > 0 ? static_cast<double>(FSums.sumDiff / FNumData) : 0.0;
}
