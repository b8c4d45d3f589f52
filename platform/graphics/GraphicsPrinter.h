#pragma once
// The printer: a replaceable process-wide print service with a canvas whose pages go to images
// in memory (the raster printer here) or, through platform/print, to a desktop printer or a
// PDF file.

#include "GraphicsCanvas.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

#include <functional>

// A print job: BeginDoc starts it (page 1), NewPage ends a page and starts the next, EndDoc
// finishes and sends it. Canvas draws on the current page in device pixels; its font takes
// the printer's resolution and it reports IsPrinterCanvas. Starting a job while one runs, or
// NewPage/EndDoc without one, raises EPrinter.
class TPrinter {
public:
    virtual ~TPrinter();

    void BeginDoc(const QString& title = QString());
    void NewPage();
    void EndDoc();
    bool Printing() const { return FPrinting; }
    QString Title() const { return FTitle; }
    int PageNumber() const { return FPageNumber; }

    TCanvas* Canvas() { return &FCanvas; }
    // Resolution in pixels per inch; the printable page and the physical sheet in device pixels.
    virtual int XResolution() const = 0;
    virtual int YResolution() const = 0;
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    virtual int PhysicalPageWidth() const = 0;
    virtual int PhysicalPageHeight() const = 0;

protected:
    TPrinter() = default;
    // Start the job and bind the canvas to its first page; false when the device refuses.
    virtual bool StartJob() = 0;
    virtual void StartPage() = 0; // the canvas moves to a new page
    virtual void FinishJob() = 0; // after the canvas has released the device
    TCanvasDevice DeviceOf(QPaintDevice* device, QImage* image) const;
    TCanvas FCanvas;

private:
    bool FPrinting = false;
    QString FTitle;
    int FPageNumber = 0;
};

// A printer whose pages are white images of the given size (inches) and resolution, kept in
// memory; for tests and previews. The whole sheet is printable.
class TRasterPrinter : public TPrinter {
public:
    TRasterPrinter(int resolution, double widthInches = 8.27, double heightInches = 11.69);
    ~TRasterPrinter() override;
    // The finished pages of the last job (the page in progress is not among them).
    const std::vector<QImage>& Pages() const { return FPages; }

    int XResolution() const override { return FResolution; }
    int YResolution() const override { return FResolution; }
    int PageWidth() const override { return FSize.width(); }
    int PageHeight() const override { return FSize.height(); }
    int PhysicalPageWidth() const override { return FSize.width(); }
    int PhysicalPageHeight() const override { return FSize.height(); }

protected:
    bool StartJob() override;
    void StartPage() override;
    void FinishJob() override;

private:
    int FResolution;
    QSize FSize;
    QImage FPage;
    std::vector<QImage> FPages;
};

// The process-wide printer: made on first use by the default printer factory (the desktop
// printer once a windowed program installs it, otherwise a 300 ppi raster printer), until
// replaced with SetPrinter.
TPrinter* Printer();
// The factory Printer() uses when no printer has been made or installed yet.
void SetDefaultPrinterFactory(std::function<std::unique_ptr<TPrinter>()> factory);
// Installs another printer and returns the previous one (null the first time).
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> printer);
