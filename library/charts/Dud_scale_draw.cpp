// Dud_scale: painting the scale on its own or a foreign canvas, ticks, labels and caption.

#include "Dud_scale.h"

struct TScale::TTickPainter {};

void TScale::Paint() {}
void TScale::DrawXScale(TCanvas*, int) {}
void TScale::DrawYScale(TCanvas*, int) {}
void TScale::DrawScale(TCanvas*, int) {}
void TScale::DrawCaption(TCanvas*, int) {}
void TScale::PlaceXTickLabel(TCanvas*, double, int, int, QString) {}
void TScale::DoDrawTo(TCanvas*, int, int, int, int) {}
