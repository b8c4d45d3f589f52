// Dud_rchart: exports. The chart is drawn anew from its items onto the export's surface
// (bitmaps, the clipboard, a BMP file, an SVG recording, the printer), optionally in black and
// white, without repainting the control.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"
#include "Dud_rchart_pixels.h"

#include "GraphicsClipboard.h"
#include "GraphicsMetafile.h"
#include "GraphicsPrinter.h"
#include "GraphicsScreen.h"
#include "RtlHandlerHold.h"

#include <algorithm>

using namespace RChartPixels;

namespace {

// Keeps a canvas's mapping, clip, font and pen and brush colours, and puts them back when it
// goes (also when an export fails), so that a caller's printer canvas is left as it was.
class TCanvasStateKeeper {
public:
    explicit TCanvasStateKeeper(TCanvas* canvas)
        : FCanvas(canvas), FWindowExt(canvas->WindowExt()), FViewportExt(canvas->ViewportExt()),
          FViewportOrg(canvas->ViewportOrg()), FHadClip(canvas->HasClipRect()),
          FClip(canvas->ClipRect()), FPenColor(canvas->Pen()->Color()),
          FBrushColor(canvas->Brush()->Color()) {
        FFont.SetPixelsPerInch(canvas->Font()->PixelsPerInch());
        FFont.Assign(*canvas->Font());
    }
    ~TCanvasStateKeeper() {
        FCanvas->SetWindowExt(FWindowExt.width(), FWindowExt.height());
        FCanvas->SetViewportExt(FViewportExt.width(), FViewportExt.height());
        FCanvas->SetViewportOrg(FViewportOrg.x(), FViewportOrg.y());
        if (FHadClip)
            FCanvas->SetClipRect(FClip);
        else
            FCanvas->RemoveClipRect();
        FCanvas->SetFont(FFont);
        FCanvas->Pen()->SetColor(FPenColor);
        FCanvas->Brush()->SetColor(FBrushColor);
    }
    TCanvasStateKeeper(const TCanvasStateKeeper&) = delete;
    TCanvasStateKeeper& operator=(const TCanvasStateKeeper&) = delete;

private:
    TCanvas* FCanvas;
    QSize FWindowExt;
    QSize FViewportExt;
    TPoint FViewportOrg;
    bool FHadClip;
    TRect FClip;
    TFont FFont;
    TColor FPenColor;
    TColor FBrushColor;
};

// The name an exported file is written under: FName's directory, its file name up to the first
// '.', and the extension.
QString ExportFileName(const QString& FName, const QString& Extension) {
    const qsizetype slash = FName.lastIndexOf(u'/');
    const QString dir = FName.left(slash + 1);
    QString name = FName.mid(slash + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return dir + name + Extension;
}

// An axis's line and font colours, changed for an export only: the settings' change handler
// (which would force the ranges and repaint) is not called.
void SetAxisColours(TScaleProps* Props, TColor Axis, TColor Font) {
    const THandlerHold quiet(Props->OnChange);
    Props->SetColorScale(Axis);
    Props->Font()->SetColor(Font);
}

// Scaled device size of n screen pixels: Round(dpi x ScaleF x n / s).
int DeviceSpan(int dpi, double ScaleF, int n, int s) {
    return RoundPix(double(dpi) * ScaleF * n / s);
}

} // namespace

// ---------------------------------------------------------------------------
// Black-and-white colour swap

void TCustomRChart::BackupColorsAndMakeBW() {
    ColBakWindow = RcWindCol;
    ColBakChart = RcChartCol;
    ColBakFrame = FChartFrameCol;
    ColBakFont = Font()->Color();
    ColBakShadow = FShadowColor;
    ColBakShadowBgnd = RcShadowBakCol;
    RcWindCol = clWhite;
    RcChartCol = clWhite;
    FChartFrameCol = clBlack;
    Font()->SetColor(clBlack);
    FShadowColor = clSilver;
    RcShadowBakCol = clWhite;
    for (int L = 1; L <= MaxLayers; ++L) {
        ColBakScalesX[L] = FScalePropsX[L]->ColorScale();
        ColBakScalesY[L] = FScalePropsY[L]->ColorScale();
        ColBakSclFontX[L] = FScalePropsX[L]->Font()->Color();
        ColBakSclFontY[L] = FScalePropsY[L]->Font()->Color();
    }
    for (int L = 1; L <= MaxLayers; ++L) {
        SetAxisColours(FScalePropsX[L].get(), clBlack, clBlack);
        SetAxisColours(FScalePropsY[L].get(), clBlack, clBlack);
        SetScaleProps(FScalesX[L], FScalePropsX[L].get());
        SetScaleProps(FScalesY[L], FScalePropsY[L].get());
    }
}

void TCustomRChart::ReloadBackupColors() {
    RcWindCol = ColBakWindow;
    RcChartCol = ColBakChart;
    FChartFrameCol = ColBakFrame;
    Font()->SetColor(ColBakFont);
    FShadowColor = ColBakShadow;
    RcShadowBakCol = ColBakShadowBgnd;
    for (int L = 1; L <= MaxLayers; ++L) {
        SetAxisColours(FScalePropsX[L].get(), ColBakScalesX[L], ColBakSclFontX[L]);
        SetAxisColours(FScalePropsY[L].get(), ColBakScalesY[L], ColBakSclFontY[L]);
        SetScaleProps(FScalesX[L], FScalePropsX[L].get());
        SetScaleProps(FScalesY[L], FScalePropsY[L].get());
    }
}

// ---------------------------------------------------------------------------
// The frame of every export

void TCustomRChart::RunExport(bool BlkWhite, const std::function<void()>& Body) {
    FSuppressPaint = true;
    const auto finish = [&] {
        if (BlkWhite)
            ReloadBackupColors();
        for (int L = 1; L <= MaxLayers; ++L) {
            FScalesX[L]->UseForeignCanvas(FChartBmp->Canvas(), 0, 0);
            FScalesY[L]->UseForeignCanvas(FChartBmp->Canvas(), 0, 0);
        }
        // No paint: ChartBmp keeps the exported picture until the next one.
        FSuppressPaint = false;
    };
    try {
        if (BlkWhite)
            BackupColorsAndMakeBW();
        Body();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// ---------------------------------------------------------------------------
// Bitmaps

void TCustomRChart::ExportDataArea(TBitmap& Bitmap, bool BlkWhite, bool IncludeCrossHairs) {
    const int w = std::max(0, DataAreaWidth());
    const int h = std::max(0, DataAreaHeight());
    FGrafBmp->SetSize(w, h);
    Bitmap.SetSize(w, h);
    InitGraf(Bitmap.Canvas(), 0, 0, w, h);
    ConstructDataBmp(&Bitmap, 0, 0, BlkWhite, 0);
    if (IncludeCrossHairs)
        DrawCrossHairs(RcLRim, RcTRim, &Bitmap);
}

void TCustomRChart::ExportWholeChart(bool BlkWhite, bool IncludeCrossHairs) {
    ConstructChartBmp(FChartBmp->Canvas());
    TBitmap data;
    ExportDataArea(data, BlkWhite, IncludeCrossHairs);
    FChartBmp->Canvas()->SetCopyMode(cmSrcCopy);
    FChartBmp->Canvas()->Draw(RcLRim, RcTRim, &data);
}

void TCustomRChart::CopyToClipboard(bool BlkWhite, bool IncludeCrossHairs) {
    RunExport(BlkWhite, [&] {
        ExportWholeChart(BlkWhite, IncludeCrossHairs);
        Clipboard()->Assign(*FChartBmp);
    });
}

void TCustomRChart::CopyToClipboardDAOnly(bool BlkWhite, bool IncludeCrossHairs) {
    RunExport(BlkWhite, [&] {
        TBitmap data;
        ExportDataArea(data, BlkWhite, IncludeCrossHairs);
        Clipboard()->Assign(data);
    });
}

void TCustomRChart::CopyToBitmap(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs) {
    if (ABitmap == nullptr)
        return;
    RunExport(BlkWhite, [&] {
        ExportWholeChart(BlkWhite, IncludeCrossHairs);
        ABitmap->Assign(FChartBmp.get());
    });
}

void TCustomRChart::CopyToBitmapDAOnly(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs) {
    if (ABitmap == nullptr)
        return;
    RunExport(BlkWhite, [&] { ExportDataArea(*ABitmap, BlkWhite, IncludeCrossHairs); });
}

void TCustomRChart::CopyToBMP(const QString& FName, bool BlkWhite) {
    RunExport(BlkWhite, [&] {
        ExportWholeChart(BlkWhite, false);
        FChartBmp->SaveToFile(ExportFileName(FName, QStringLiteral(".bmp")));
    });
}

// ---------------------------------------------------------------------------
// SVG recordings

void TCustomRChart::ExportMetafile(TMetafile& Metafile, bool BlkWhite) {
    const int W = Width();
    const int H = Height();
    Metafile.SetSize(W, H);
    TMetafileCanvas canvas(&Metafile);
    // One logical unit is one screen pixel.
    const int s = Screen()->PixelsPerInch();
    const int dpiX = canvas.PixelsPerInchX();
    const int dpiY = canvas.PixelsPerInchY();
    canvas.SetWindowExt(s, s);
    canvas.SetViewportExt(dpiX, dpiY);

    ConstructChartBmp(&canvas);
    const int dataW = std::max(0, DataAreaWidth());
    const int dataH = std::max(0, DataAreaHeight());
    InitGraf(&canvas, RcLRim, RcTRim, dataW, dataH);
    // A line of no length at the bottom-right corner, so that the recording covers the control.
    canvas.Pen()->SetColor(clBlack);
    canvas.MoveTo(W, H);
    canvas.LineTo(W, H);
    // The clip is the data area with its frame, as the screen shows it. The SVG engine records
    // no clip: the canvas cuts what is drawn to it, so nothing beyond it is in the file.
    const TRect keep = Rect(RcLRim, RcTRim, RcLRim + dataW, RcTRim + dataH);
    canvas.SetClipRect(
        Rect(RoundPix(double(dpiX) * keep.Left / s), RoundPix(double(dpiY) * keep.Top / s),
             RoundPix(double(dpiX) * keep.Right / s), RoundPix(double(dpiY) * keep.Bottom / s)));
    ConstructDataBmpCanvas(&canvas, RcLRim, RcTRim, BlkWhite, 0);
    canvas.RemoveClipRect();
    canvas.Close();
}

void TCustomRChart::CopyToClipboardWMF(bool BlkWhite) {
    RunExport(BlkWhite, [&] {
        TMetafile metafile;
        ExportMetafile(metafile, BlkWhite);
        Clipboard()->Assign(metafile);
    });
}

void TCustomRChart::CopyToWMF(const QString& FName, bool BlkWhite) {
    RunExport(BlkWhite, [&] {
        TMetafile metafile;
        ExportMetafile(metafile, BlkWhite);
        metafile.SaveToFile(ExportFileName(FName, QStringLiteral(".svg")));
    });
}

// ---------------------------------------------------------------------------
// Printer

void TCustomRChart::DrawOnPrinterCanvas(TCanvas* Canvas, int ox, int oy, double ScaleF,
                                        bool BlkWhite) {
    const int s = Screen()->PixelsPerInch();
    const int dpiX = Canvas->PixelsPerInchX();
    const int dpiY = Canvas->PixelsPerInchY();
    // One logical unit (a screen pixel) becomes ScaleF x dpi / s device pixels.
    Canvas->SetWindowExt(s, s);
    Canvas->SetViewportExt(RoundPix(ScaleF * dpiX), RoundPix(ScaleF * dpiY));
    Canvas->SetViewportOrg(ox, oy);

    ConstructChartBmp(Canvas);
    InitGraf(Canvas, RcLRim, RcTRim, std::max(0, DataAreaWidth()), std::max(0, DataAreaHeight()));
    const dud_rchart_detail::TDataArea area = dud_rchart_detail::DataArea(*this);
    Canvas->SetClipRect(Rect(ox + DeviceSpan(dpiX, ScaleF, area.Left, s),
                             oy + DeviceSpan(dpiY, ScaleF, area.Top, s),
                             ox + DeviceSpan(dpiX, ScaleF, area.Right - 1, s),
                             oy + DeviceSpan(dpiY, ScaleF, area.Bottom - 1, s)));
    ConstructDataBmpCanvas(Canvas, RcLRim, RcTRim, BlkWhite, 0);
    Canvas->RemoveClipRect();
}

void TCustomRChart::PrintIt(double ScaleF, bool BlkWhite) {
    RunExport(BlkWhite, [&] {
        TPrinter* printer = Printer();
        printer->BeginDoc(FChartCaption.isEmpty() ? Name() : FChartCaption);
        try {
            TCanvas* canvas = printer->Canvas();
            const TCanvasStateKeeper keep(canvas);
            const int s = Screen()->PixelsPerInch();
            const int printed = DeviceSpan(printer->XResolution(), ScaleF, Width(), s);
            const int ox = std::max(0, (printer->PhysicalPageWidth() - printed) / 2);
            const int oy = printer->YResolution() / 2;
            DrawOnPrinterCanvas(canvas, ox, oy, ScaleF, BlkWhite);
        } catch (...) {
            // The job is ended with what was drawn, so that the printer takes the next one.
            printer->EndDoc();
            throw;
        }
        printer->EndDoc();
    });
}

void TCustomRChart::CopyToOpenPrinter(int& x, int& y, double ScaleF, bool BlkWhite) {
    RunExport(BlkWhite, [&] {
        TCanvas* canvas = Printer()->Canvas();
        const int dpiX = canvas->PixelsPerInchX();
        const int dpiY = canvas->PixelsPerInchY();
        {
            const TCanvasStateKeeper keep(canvas);
            DrawOnPrinterCanvas(canvas, x, y, ScaleF, BlkWhite);
        }
        const int s = Screen()->PixelsPerInch();
        x += DeviceSpan(dpiX, ScaleF, Width(), s);
        y += DeviceSpan(dpiY, ScaleF, Height(), s);
    });
}
