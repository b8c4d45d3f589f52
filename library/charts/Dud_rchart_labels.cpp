// Dud_rchart: the chart's 30 text labels: access by number, filling a label from a template,
// hiding and freeing them all.

#include "Dud_rchart.h"

#include <QScopedValueRollback>

namespace {

bool IsLabelNumber(int ix) {
    return ix >= 1 && ix <= MaxTextLabels;
}

} // namespace

TTextLabel* TCustomRChart::GetFTextLabel(int ix) const {
    if (!IsLabelNumber(ix))
        throw EDudRChartError(
            ComponentMessage(Name(), QStringLiteral("invalid index into TextLabel array")));
    return FTextLabels[ix].get();
}

void TCustomRChart::SetFTextLabel(int ix, const TTextLabel* value) {
    TTextLabel* label = GetFTextLabel(ix);
    // Assign also copies the source's OnChange; the chart's label keeps reporting to the chart.
    const TNotifyEvent onChange = label->OnChange;
    label->Assign(value);
    label->OnChange = onChange;
    RepaintIfAuto();
}

// Steps in a fixed order, each through the label's setters, so each fires its OnChange.
// Without a template (PropertyTemplate outside 1..30) the defaults apply; the template's
// vertical alignment, font and layer are never taken.
void TCustomRChart::FillTextLabel(int Idx, double PosX, double PosY, TColor TxtColor,
                                  const QString& Txt, int PropertyTemplate) {
    TTextLabel& label = *FTextLabels[Idx];
    const TTextLabel* tpl =
        IsLabelNumber(PropertyTemplate) ? FTextLabels[PropertyTemplate].get() : nullptr;
    label.SetTxtLblPosX(PosX);
    label.SetTxtLblPosY(PosY);
    label.SetTxtLblLayer(FActiveLayer);
    label.SetTxtLblScreenPos(tpl ? tpl->AttachToData() : tlamBoth);
    label.SetTxtLblAlignment(tpl ? tpl->Alignment() : taCenter);
    label.SetTxtLblShadowDx(tpl ? tpl->ShadowDx() : 0);
    label.SetTxtLblShadowDy(tpl ? tpl->ShadowDy() : 0);
    label.SetTxtLblColorShadow(tpl ? tpl->ColorShadow() : TColor(0x808080));
    label.SetTxtLblColorBkg(tpl ? tpl->ColorBkg() : RcChartCol);
    label.SetTxtLblColorBrd(tpl ? tpl->ColorBorder() : FChartFrameCol);
    label.SetTxtLblTranspar(tpl ? tpl->Transparent() : false);
    label.SetTxtLblCaption(Txt);
    label.Font()->SetColor(TxtColor);
    // A free template still makes a label that shows.
    label.SetTxtLblMode(tpl && tpl->Mode() != tlOff ? tpl->Mode() : tlsimple);
    label.SetTxtLblVisible(true);
}

int TCustomRChart::AddTextLabel(double PosX, double PosY, TColor TxtColor, const QString& Txt,
                                int PropertyTemplate) {
    for (int ix = 1; ix <= MaxTextLabels; ++ix) {
        if (FTextLabels[ix]->Mode() == tlOff) {
            FillTextLabel(ix, PosX, PosY, TxtColor, Txt, PropertyTemplate);
            return ix;
        }
    }
    return 0;
}

void TCustomRChart::SetTextLabel(int Idx, double PosX, double PosY, TColor TxtColor,
                                 const QString& Txt, int PropertyTemplate) {
    if (IsLabelNumber(Idx))
        FillTextLabel(Idx, PosX, PosY, TxtColor, Txt, PropertyTemplate);
}

void TCustomRChart::HideAllTextLabels() {
    {
        const QScopedValueRollback<bool> hold(FSuppressPaint, true);
        for (int ix = 1; ix <= MaxTextLabels; ++ix)
            FTextLabels[ix]->SetTxtLblVisible(false);
    }
    PaintAfterHold();
}

void TCustomRChart::ClearAllTextLabels() {
    {
        const QScopedValueRollback<bool> hold(FSuppressPaint, true);
        for (int ix = 1; ix <= MaxTextLabels; ++ix)
            FTextLabels[ix]->SetTxtLblMode(tlOff);
    }
    PaintAfterHold();
}
