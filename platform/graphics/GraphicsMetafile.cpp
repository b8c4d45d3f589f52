// The metafile: recording through QSvgGenerator and writing the SVG file.

#include "GraphicsMetafile.h"

#include "OsFiles.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>

void TMetafile::SetSize(int width, int height) {
    FWidth = std::max(0, width);
    FHeight = std::max(0, height);
}

void TMetafile::SaveToFile(const QString& fileName) const {
    WriteBytesReplacingFile(fileName, FSvg);
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile)
    : FMetafile(metafile), FBuffer(std::make_unique<QBuffer>()),
      FGenerator(std::make_unique<QSvgGenerator>()) {
    const QSize size(metafile ? metafile->Width() : 0, metafile ? metafile->Height() : 0);
    FBuffer->open(QIODevice::WriteOnly);
    FGenerator->setOutputDevice(FBuffer.get());
    FGenerator->setResolution(96);
    FGenerator->setSize(size);
    FGenerator->setViewBox(QRect(QPoint(0, 0), size));
    TCanvasDevice device;
    device.Device = FGenerator.get();
    device.PhysicalPage = size;
    AttachDevice(device);
}

TMetafileCanvas::~TMetafileCanvas() {
    Close();
}

void TMetafileCanvas::Close() {
    if (!FGenerator)
        return;
    // A recording nobody drew on is still a valid, empty picture of the metafile's size.
    ActivePainter();
    ReleasePainter();
    AttachDevice(TCanvasDevice{});
    if (FMetafile) {
        // The generator gives the size in millimetres; CSS pixels (96 per inch, the same
        // length) let every reader see the metafile's size in pixels.
        QByteArray svg = FBuffer->data();
        static const QRegularExpression size(
            QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
        const QString head = QString::fromUtf8(svg.left(512));
        const QRegularExpressionMatch m = size.match(head);
        if (m.hasMatch())
            svg.replace(m.capturedStart(), m.capturedLength(),
                        QStringLiteral("<svg width=\"%1\" height=\"%2\"")
                            .arg(FMetafile->Width())
                            .arg(FMetafile->Height())
                            .toUtf8());
        FMetafile->SetSvg(svg);
    }
    FGenerator.reset();
    FBuffer.reset();
}
