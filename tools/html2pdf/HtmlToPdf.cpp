// Turns an HTML document into an A4 PDF with Qt's rich-text layout, so the user manual can be
// written in HTML and made into a PDF by the build without a typesetting system.
//
//     sorvan_html2pdf input.html output.pdf
//
// The PDF's title is the HTML's <title>; margins are 2 cm and the pages are numbered at the
// foot. Runs without a display (offscreen platform unless QT_QPA_PLATFORM says otherwise).
// Exit code 0 on success, 1 when a file cannot be read or written. Both files are opened
// through the program's file gate, as every file by name; the PDF replaces an earlier one only
// when it is complete.

#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: sorvan_html2pdf input.html output.pdf\n");
        return 1;
    }
    const QString input = arguments[1];
    const QString output = arguments[2];

    TGateFile opened = OpenFile(input, TFileUse::Read);
    QFile source;
    if (!opened || !source.open(opened.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        std::fprintf(stderr, "sorvan_html2pdf: cannot read %s\n", qPrintable(input));
        return 1;
    }
    opened.Take();
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(input).absolutePath() + QLatin1Char('/')));
    document.setHtml(QString::fromUtf8(source.readAll()));

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // No margins of the page's own: the document's layout keeps 2 cm on every side and sets
    // the page numbers in the bottom one.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Sorvan"));
    document.print(&writer);

    try {
        if (pdf.isEmpty())
            throw EInOutError(QStringLiteral("no page"), 0);
        WriteBytesReplacingFile(output, pdf);
    } catch (const EInOutError& e) {
        std::fprintf(stderr, "sorvan_html2pdf: cannot write %s (%s)\n", qPrintable(output),
                     qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
