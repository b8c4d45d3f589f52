#pragma once
// The desktop printer: a TPrinter on QPrinter (Qt Print Support, which brings Qt Widgets, so it
// lives apart from the canvas layer that window-free code uses).

#include "GraphicsPrinter.h"

#include <QString>

#include <memory>

class QPrinter;
class TReplacementFile;

// A QPrinter: the desktop's default printer, or a PDF file when a file name is given.
class TQtPrinter : public TPrinter {
public:
    TQtPrinter();
    // A PDF printer writing to pdfFileName at the given resolution, A4. Each job replaces the
    // file only once it is complete: a job that cannot be written raises EInOutError at
    // BeginDoc or EndDoc and leaves an earlier file whole.
    TQtPrinter(const QString& pdfFileName, int resolution);
    ~TQtPrinter() override;
    QPrinter* QtPrinter() const { return FPrinter.get(); }

    int XResolution() const override;
    int YResolution() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    int PhysicalPageWidth() const override;
    int PhysicalPageHeight() const override;

protected:
    bool StartJob() override;
    void StartPage() override;
    void FinishJob() override;

private:
    std::unique_ptr<QPrinter> FPrinter;
    QString FPdfFileName;
    std::unique_ptr<TReplacementFile> FPdfFile; // the job's new file
    int FPdfHandle = -1;                        // its descriptor, which QPrinter writes through
};

// Makes Printer() a desktop TQtPrinter until replaced (windowed programs call it at start-up).
void InstallDesktopPrinter();
