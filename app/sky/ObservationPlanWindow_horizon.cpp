// The observation-plan window's radio horizon: its edits, loading at construction and
// "Save Horizon".

#include "ObservationPlanWindow.h"

#include "RtlNumText.h"
#include "WorkingFiles.h"

std::array<TEdit*, HorizonSectorCount + 1> TForm38::AzimuthLimitEdits() const {
    return {Edit2,  Edit3,  Edit5,  Edit7,  Edit9,  Edit11, Edit13,
            Edit15, Edit17, Edit19, Edit21, Edit23, Edit36};
}

std::array<TEdit*, HorizonSectorCount> TForm38::SectorStartEdits() const {
    return {Edit2,  Edit4,  Edit6,  Edit8,  Edit10, Edit12,
            Edit14, Edit16, Edit18, Edit20, Edit22, Edit35};
}

std::array<TEdit*, HorizonSectorCount> TForm38::MinElevationEdits() const {
    return {Edit24, Edit25, Edit26, Edit27, Edit28, Edit29,
            Edit30, Edit31, Edit32, Edit33, Edit34, Edit37};
}

void TForm38::LoadHorizon() {
    PlanHorizon = TRadioHorizon();
    ReadHorizonFile(QString::fromLatin1(HorizonFile), PlanHorizon);
    ShowHorizon();
}

void TForm38::ShowHorizon() {
    const auto limits = AzimuthLimitEdits();
    for (int k = 0; k <= HorizonSectorCount; ++k)
        limits[k]->SetText(QString::number(PlanHorizon.HorizonAzimuthLimits[k]));
    const auto minimums = MinElevationEdits();
    for (int k = 0; k < HorizonSectorCount; ++k)
        minimums[k]->SetText(QString::number(PlanHorizon.HorizonMinElevations[k]));
    const auto starts = SectorStartEdits();
    for (int k = 1; k < HorizonSectorCount; ++k)
        starts[k]->SetText(limits[k]->Text());
}

void TForm38::ReadHorizonEdits() {
    const auto limits = AzimuthLimitEdits();
    for (int k = 0; k <= HorizonSectorCount; ++k)
        PlanHorizon.HorizonAzimuthLimits[k] = StrToInt(limits[k]->Text());
    const auto minimums = MinElevationEdits();
    for (int k = 0; k < HorizonSectorCount; ++k)
        PlanHorizon.HorizonMinElevations[k] = StrToInt(minimums[k]->Text());
}

void TForm38::Button5Click(QObject*) {
    ReadHorizonEdits();
    WriteHorizonFile(QString::fromLatin1(HorizonFile), PlanHorizon);
}
