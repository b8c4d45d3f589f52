// Dud_scale: the choice of tick walk, the numeric, decade and time walks, and the label texts.

#include "Dud_scale.h"

void TScale::DrawTicks(TTickPainter&) {}
void TScale::NumericWalk(TTickPainter&) {}
void TScale::DecadeWalk(TTickPainter&) {}
bool TScale::TimeWalk(TTickPainter&) { return false; }
void TScale::DateTimeWalk(TTickPainter&) {}

void TScale::RecordTick(double Value) {
    if (FTickCount >= MaxScaleTickPos) return;
    (*FScaleTickPos)[std::size_t(FTickCount)] = Value;
    ++FTickCount;
}

QString ScaleNumStr(int, int, double) { return {}; }
int LinDecPlaces(int DecPlaces, double, double) { return DecPlaces; }
int LogDecPlaces(int DecPlaces, double, double) { return DecPlaces; }
QString TimeTickStr(double, bool) { return {}; }
