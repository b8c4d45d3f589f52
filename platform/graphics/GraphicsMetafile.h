#pragma once
// TMetafile: a vector recording of drawing, kept as SVG, and TMetafileCanvas that records it.

#include "GraphicsCanvas.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QBuffer;
class QSvgGenerator;

// A recording of Width x Height pixels at 96 pixels per inch. Empty until a canvas has
// recorded into it.
class TMetafile {
public:
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetSize(int width, int height); // negative sizes count as 0
    void SetWidth(int width) { SetSize(width, FHeight); }
    void SetHeight(int height) { SetSize(FWidth, height); }
    bool Empty() const { return FSvg.isEmpty(); }

    // The recording as an SVG document.
    const QByteArray& Svg() const { return FSvg; }
    void SetSvg(const QByteArray& svg) { FSvg = svg; }
    // Writes the SVG document in place of an earlier file, which stays whole when the new one
    // cannot be written (EInOutError is raised then).
    void SaveToFile(const QString& fileName) const;

private:
    int FWidth = 0;
    int FHeight = 0;
    QByteArray FSvg;
};

// A canvas that records into a metafile; the recording replaces the metafile's content when
// the canvas is destroyed (or Close is called). Resolution 96 pixels per inch, aspect 1:1.
class TMetafileCanvas : public TCanvas {
public:
    explicit TMetafileCanvas(TMetafile* metafile);
    ~TMetafileCanvas() override;
    void Close(); // ends the recording and stores it; later drawing goes nowhere

private:
    TMetafile* FMetafile;
    std::unique_ptr<QBuffer> FBuffer;
    std::unique_ptr<QSvgGenerator> FGenerator;
};
