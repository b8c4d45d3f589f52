#pragma once
// TBitmap: a picture of 32 bits a pixel in memory with its own canvas.

#include "GraphicsCanvas.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

// Pixels are stored top row first, each as the bytes B, G, R, A (alpha always $FF); rows
// follow each other with a positive stride. The canvas draws straight into the picture, so
// reads (Pixels, ScanLine, copies) see everything drawn before. Size 0 x 0 is allowed: such a
// bitmap is Empty, its canvas draws nothing and drawing it elsewhere draws nothing.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Negative sizes count as 0. The overlapping part of the picture is kept; new pixels are
    // white.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    bool Empty() const { return FImage.isNull(); }

    TPixelFormat PixelFormat() const { return pf32bit; }
    void SetPixelFormat(TPixelFormat) {} // always 32 bits a pixel

    TCanvas* Canvas() { return &FCanvas; }

    // Start of row `row` (0 = top). Raises EInvalidGraphicOperation outside 0 .. Height - 1.
    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;

    // Copies the picture of source (an absent source leaves an empty bitmap).
    void Assign(const TBitmap* source);
    // Reads a BMP, PNG or JPEG file; raises EInvalidGraphic naming the file when it cannot. The
    // file is opened through the file gate (RtlFileGate.h): a pipe or a device is refused.
    void LoadFromFile(const QString& fileName);
    // Writes a BMP file in place of an earlier file, which stays whole when the new one cannot
    // be written (EInvalidGraphic naming the file and the reason is raised then).
    void SaveToFile(const QString& fileName) const;

    const QImage& Image() const { return FImage; }
    // Replaces the picture (converted to 32 bits a pixel, opaque).
    void SetImage(const QImage& image);

private:
    void Rebind();
    int FWidth = 0; // kept apart from the picture: a 0 x 10 bitmap has no pixels but a height
    int FHeight = 0;
    QImage FImage;
    TCanvas FCanvas;
};
