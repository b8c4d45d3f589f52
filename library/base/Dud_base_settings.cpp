// Dud_base: the crosshair and date/time label settings objects of the chart controls.

#include "Dud_base.h"

// ---------------------------------------------------------------------------
// TCrossHair

void TCrossHair::Changed() {
    if (OnChange)
        OnChange(this);
}

void TCrossHair::SetCrossHPosX(double Value) {
    FPosX = Value;
    Changed();
}

void TCrossHair::SetCrossHPosY(double Value) {
    FPosY = Value;
    Changed();
}

void TCrossHair::SetCrossHColor(TColor Value) {
    FColor = Value;
    Changed();
}

void TCrossHair::SetCrossHMode(TCrossHMode Value) {
    FMode = Value;
    Changed();
}

void TCrossHair::SetCrossHLineType(TPenStyle Value) {
    FLineType = Value;
    Changed();
}

void TCrossHair::SetCrossHLineWid(int Value) {
    FLineWid = Value;
    Changed();
}

void TCrossHair::SetCrossHLayer(int Value) {
    FLayer = Value < 1 ? 1 : (Value > 16 ? 16 : Value);
    Changed();
}

void TCrossHair::SetPos(double xpos, double ypos) {
    if (xpos == FPosX && ypos == FPosY)
        return;
    FPosX = xpos;
    FPosY = ypos;
    Changed();
}

void TCrossHair::Assign(const TPersistent* Source) {
    if (const auto* src = dynamic_cast<const TCrossHair*>(Source)) {
        FPosX = src->FPosX;
        FPosY = src->FPosY;
        FColor = src->FColor;
        FMode = src->FMode;
        FLineType = src->FLineType;
        FLineWid = src->FLineWid;
        FLayer = src->FLayer;
        OnChange = src->OnChange;
        return;
    }
    TPersistent::Assign(Source);
}

void TCrossHair::AssignTo(TPersistent* Dest) const {
    if (auto* dst = dynamic_cast<TCrossHair*>(Dest)) {
        dst->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

// ---------------------------------------------------------------------------
// TDTLabel

void TDTLabel::Changed() {
    if (OnChange)
        OnChange(this);
}

void TDTLabel::SetTimeFormat(TTimeFormat Value) {
    FTimeFormat = Value;
    Changed();
}

void TDTLabel::SetDAteOrder(TDateOrder Value) {
    FDateOrder = Value;
    Changed();
}

void TDTLabel::SetDateSeparator(QChar Value) {
    if (Value == FDateSeparator)
        return;
    FDateSeparator = Value;
    Changed();
}

void TDTLabel::SetTimeSeparator(QChar Value) {
    if (Value == FTimeSeparator)
        return;
    FTimeSeparator = Value;
    Changed();
}

void TDTLabel::SetYearLength(TYearLength Value) {
    if (Value == FYearLength)
        return;
    FYearLength = Value;
    Changed();
}

void TDTLabel::SetMonthName(bool Value) {
    if (Value == FMonthName)
        return;
    FMonthName = Value;
    Changed();
}

void TDTLabel::SetDateForTime(TDateForTime Value) {
    if (Value == FDateForTime)
        return;
    FDateForTime = Value;
    Changed();
}

void TDTLabel::Assign(const TPersistent* Source) {
    if (const auto* src = dynamic_cast<const TDTLabel*>(Source)) {
        FTimeFormat = src->FTimeFormat;
        FDateSeparator = src->FDateSeparator;
        FTimeSeparator = src->FTimeSeparator;
        FYearLength = src->FYearLength;
        FMonthName = src->FMonthName;
        FDateOrder = src->FDateOrder;
        FDateForTime = src->FDateForTime;
        OnChange = src->OnChange;
        return;
    }
    TPersistent::Assign(Source);
}

void TDTLabel::AssignTo(TPersistent* Dest) const {
    if (auto* dst = dynamic_cast<TDTLabel*>(Dest)) {
        dst->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}
