// Saving pictures and PDF files: a save replaces the earlier file whole or raises and leaves it.

#include "FileSizeLimit.h"
#include "GraphicsMetafile.h"
#include "GraphicsTestSupport.h"
#include "PrintDesktop.h"
#include "RtlExceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

TMetafile DrawnMetafile() {
    TMetafile metafile;
    metafile.SetSize(300, 200);
    TMetafileCanvas canvas(&metafile);
    for (int i = 0; i < 40; ++i) {
        canvas.Rectangle(i, i, 300 - i, 200 - i);
        canvas.TextOut(i * 5, i * 3, QStringLiteral("line %1").arg(i));
    }
    canvas.Close();
    return metafile;
}

void PrintPdf(const QString& name) {
    TQtPrinter printer(name, 300);
    printer.BeginDoc(QStringLiteral("job"));
    printer.Canvas()->TextOut(100, 100, QStringLiteral("page"));
    printer.EndDoc();
}

QByteArray Bytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct TSaver {
    const char* Name;
    std::function<void(const QString&)> Save;
};

const TSaver Savers[] = {
    {"svg", [](const QString& name) { DrawnMetafile().SaveToFile(name); }},
    {"bmp", [](const QString& name) { FilledBitmap(300, 300, clRed)->SaveToFile(name); }},
    {"pdf", PrintPdf},
};

// A 1,000-byte file-size limit stands for a full disk: each save raises its error, and the
// earlier, larger file stays whole, with no temporary file left beside it.
TEST(GraphicsFiles, ASaveCutShortRaisesAndKeepsTheEarlierFile) {
    for (const TSaver& saver : Savers) {
        SCOPED_TRACE(saver.Name);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("chart.") + saver.Name);
        saver.Save(name);
        const QByteArray earlier = Bytes(name);
        ASSERT_GT(earlier.size(), 1000);
        bool raised = false;
        {
            const TFileSizeLimit limit(1000);
            try {
                saver.Save(name);
            } catch (const Exception&) {
                raised = true;
            }
        }
        EXPECT_TRUE(raised);
        EXPECT_EQ(Bytes(name), earlier);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({name.section('/', -1)}));
    }
}

// A device written in place reports its failed write (the disk is full).
TEST(GraphicsFiles, AFailedWriteOnADeviceIsRaised) {
    EXPECT_THROW(DrawnMetafile().SaveToFile(QStringLiteral("/dev/full")), EInOutError);
    EXPECT_THROW(FilledBitmap(30, 30)->SaveToFile(QStringLiteral("/dev/full")), EInvalidGraphic);
}

} // namespace
