// Fuzz target: the text-label element "custtextlbl" (TCustomTextLabel::ReadFromOpenXMLFile).
// A label that reads must be written (WriteToOpenXMLFile) and read back with every field the
// same. Option byte: bit 0 asks for the identifier "lbl1" instead of the first element, bit 1
// writes the XML declaration, bits 2-7 the indent.

#include "FuzzTarget.h"

#include "Dud_base.h"
#include "GraphicsCanvas.h"
#include "RtlTextFile.h"

#include <cmath>

namespace {

bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool SameFields(const TCustomTextLabel& a, const TCustomTextLabel& b) {
    const TFont& fa = *a.Font();
    const TFont& fb = *b.Font();
    return Same(a.PosX(), b.PosX()) && Same(a.PosY(), b.PosY()) && a.Layer() == b.Layer() &&
           a.ShadowDx() == b.ShadowDx() && a.ShadowDy() == b.ShadowDy() &&
           a.ColorShadow() == b.ColorShadow() && a.Alignment() == b.Alignment() &&
           a.VerticalAlignment() == b.VerticalAlignment() && a.AttachToData() == b.AttachToData() &&
           a.ColorBkg() == b.ColorBkg() && a.ColorBorder() == b.ColorBorder() &&
           a.Transparent() == b.Transparent() && fa.Name() == fb.Name() && fa.Size() == fb.Size() &&
           fa.Height() == fb.Height() && fa.Color() == fb.Color() && fa.Style() == fb.Style() &&
           a.Caption() == b.Caption() && a.Mode() == b.Mode() && a.Visible() == b.Visible();
}

} // namespace

SORVAN_FUZZ_TARGET(textlabel) {
    const sorvan_fuzz::TInput in(data, size);
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);
    const QString id = in.Options & 1 ? QStringLiteral("lbl1") : QString();
    TCustomTextLabel label;
    TTextFile f(file);
    f.Reset();
    const bool read = label.ReadFromOpenXMLFile(f, id);
    f.Close();
    if (!read)
        return 0;
    if (label.Font()->Height() < 0 || label.Font()->Height() > MaxFontHeight)
        __builtin_trap();

    f.Rewrite();
    label.WriteToOpenXMLFile(f, in.Options & 2, QStringLiteral("lbl1"), in.Options >> 2);
    f.Close();
    TCustomTextLabel again;
    f.Reset();
    if (!again.ReadFromOpenXMLFile(f, QStringLiteral("LBL1")) || !SameFields(label, again))
        __builtin_trap();
    f.Close();
    return 0;
}
