// Dud_rchart: data sharing between charts, and showing the items entered so far.

#include "Dud_rchart.h"
#include "OsDialogs.h"

#include <algorithm>

TCustomRChart* TCustomRChart::DataUser(int i) const {
    return i >= 1 && i <= FDataUsersNum ? FDataUsers[std::size_t(i - 1)] : nullptr;
}

void TCustomRChart::SetUseDataOf(TCustomRChart* Value) {
    if (Value == this) {
        Dialogs().Notice(QStringLiteral("RChart: Cannot share data with myself"));
        return;
    }
    if (FDataUsersNum > 0) {
        Dialogs().Notice(QStringLiteral(
            "RChart: Cannot use foreign data. Other RCharts are using my own data."));
        return;
    }
    if (Value == FUseDataOf)
        return;
    if (Value != nullptr) {
        // Groups are one level deep: the user of a user uses the owner.
        TCustomRChart* owner = Value->FUseDataOf != nullptr ? Value->FUseDataOf : Value;
        if (owner == FUseDataOf)
            return;
        if (owner->FDataUsersNum >= MaxDataUsers) {
            Dialogs().Notice(QStringLiteral("RChart: Max. number of data shares exceeded"));
            return;
        }
        LeaveOwner();
        FUseDataOf = owner;
        owner->FDataUsers[std::size_t(owner->FDataUsersNum++)] = this;
        TakeDataState(*owner);
    } else {
        LeaveOwner();
    }
    StyleChanged(this);
}

void TCustomRChart::LeaveOwner() {
    TCustomRChart* owner = FUseDataOf;
    if (owner == nullptr)
        return;
    auto& users = owner->FDataUsers;
    const auto end = users.begin() + owner->FDataUsersNum;
    const auto last = std::remove(users.begin(), end, this);
    std::fill(last, users.end(), nullptr);
    owner->FDataUsersNum = int(last - users.begin());
    FUseDataOf = nullptr;
}

// The data items, their count, the last shown item, the per-kind counts and the data long
// texts, which belong to the items and travel with them.
void TCustomRChart::TakeDataState(const TCustomRChart& Source) {
    if (&Source == this)
        return;
    FDataContainer = Source.FDataContainer;
    FNumChartItems = Source.FNumChartItems;
    FNumAllocData = Source.FNumAllocData;
    FLastElemOnShow = Source.FLastElemOnShow;
    FItemCount = Source.FItemCount;
    FLongTextsData = Source.FLongTextsData;
    FNumLongTextsData = Source.FNumLongTextsData;
}

void TCustomRChart::AdjustCanInfoOfSharedCharts() {
    if (TCustomRChart* owner = FUseDataOf; owner != nullptr) {
        owner->TakeDataState(*this);
        for (int i = 0; i < owner->FDataUsersNum; ++i)
            if (TCustomRChart* user = owner->FDataUsers[std::size_t(i)])
                user->TakeDataState(*this);
    }
    for (int i = 0; i < FDataUsersNum; ++i)
        if (TCustomRChart* user = FDataUsers[std::size_t(i)])
            user->TakeDataState(*this);
}

void TCustomRChart::ShowGraf() {
    if (CanPaintNow()) {
        FLastElemOnShow = std::max(0, FNumChartItems - 1);
        AdjustCanInfoOfSharedCharts();
        if (FAutoRedraw) {
            RedrawDataArea();
        } else {
            Paint();
        }
    }
    // The other charts of the group show the same items.
    auto tell = [this](TCustomRChart* chart) {
        if (chart != nullptr && chart != this)
            chart->StyleChanged(this);
    };
    if (FUseDataOf != nullptr) {
        tell(FUseDataOf);
        for (int i = 0; i < FUseDataOf->FDataUsersNum; ++i)
            tell(FUseDataOf->FDataUsers[std::size_t(i)]);
    }
    for (int i = 0; i < FDataUsersNum; ++i)
        tell(FDataUsers[std::size_t(i)]);
}

void TCustomRChart::ShowGrafNewOnly() {
    if (!CanPaintNow())
        return;
    // The last shown item is drawn again, so that a line continues from it.
    ConstructDataBmp(FGrafBmp.get(), 0, 0, false, FLastElemOnShow);
    FChartBmp->Canvas()->SetCopyMode(cmSrcCopy);
    FChartBmp->Canvas()->Draw(RcLRim, RcTRim, FGrafBmp.get());
    DrawFinish(0, 0, FChartBmp.get(), Canvas());
    FLastElemOnShow = std::max(0, FNumChartItems - 1);
    AdjustCanInfoOfSharedCharts();
}
