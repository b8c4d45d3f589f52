// The program's readers of text lines that decode by the byte-order mark: the catalogue file
// (ReadCatalogueLines) and the files the online checks saved (ReadTextLines). Each decodes as it
// reads, so a file of any size is refused at the line bound holding a bounded amount; and the
// bound holds a line, neither its end nor line 1's mark.

#include "OnlineChecks.h"
#include "PulsarCatalogue.h"

#include "LineEncodings.h"

#include "ReadersByName.h"
#include "RtlExceptions.h"
#include "TempDirTest.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>

namespace {

using TextLineReaders = TTempDirTest;

// The catalogue's lines; false for "Line too long", any other failure raised.
bool CatalogueRead(const QString& path, QStringList* lines = nullptr) {
    try {
        const QStringList read = ReadCatalogueLines(path);
        if (lines)
            *lines = read;
        return true;
    } catch (const EInOutError& e) {
        if (e.ErrorCode != rteLineTooLong)
            throw;
        return false;
    }
}

// The online checks' lines; false for "Line too long", any other failure raised.
bool SavedFileRead(const QString& path, QStringList* lines = nullptr) {
    QString error;
    const std::optional<QStringList> read = ReadTextLines(path, &error);
    if (!read && error != QLatin1String("Line too long"))
        throw std::runtime_error(error.toStdString());
    if (read && lines)
        *lines = *read;
    return read.has_value();
}

// A terabyte that holds a head and then no line end (a hole: it costs no disk) is refused at
// the bound, holding a bounded amount. Both readers once read the whole file first: a sparse
// 512 MB catalogue with a UTF-8 mark took 25.8 s and 1,550 MB, a terabyte failed for memory.
TEST_F(TextLineReaders, AFileOfAnySizeIsRefusedAtTheLineBound) {
    const auto catalogue = [](const QString& path) { return CatalogueRead(path); };
    const auto saved = [](const QString& path) { return SavedFileRead(path); };
    const std::vector<TReaderByName> readers = {
        {"ReadCatalogueLines, 8-bit", "Catalogue Version: 2.6.1\r\n", catalogue},
        {"ReadCatalogueLines, UTF-8", "\xEF\xBB\xBF", catalogue},
        {"ReadCatalogueLines, UTF-16LE", "\xFF\xFE", catalogue},
        {"ReadCatalogueLines, UTF-16BE", "\xFE\xFF", catalogue},
        {"ReadTextLines, 8-bit", "<html>\r\n", saved},
        {"ReadTextLines, UTF-8", "\xEF\xBB\xBF", saved},
        {"ReadTextLines, UTF-16LE", "\xFF\xFE", saved},
    };
    ExpectEachReaderStopsAtTheLineBound(dir.path(), readers, qint64(1) << 40);
}

// A line of MaxLineBytes bytes reads whole in every encoding, after line 1's mark and before its
// end (CR LF, and for the online checks' files a lone CR too); one character more is "Line too
// long". The catalogue once took a UTF-16 line of twice that, counting characters, which the
// table's import then refused; the online checks read every file as 8-bit text.
TEST_F(TextLineReaders, TheBoundHoldsALineWithoutItsEndOrMark) {
    const struct {
        const char* Name;
        bool (*Read)(const QString&, QStringList*);
        std::vector<QString> Ends;
    } readers[] = {{"ReadCatalogueLines", CatalogueRead, {"\r\n"}},
                   {"ReadTextLines", SavedFileRead, {"\r\n", "\r"}}};
    for (const auto& reader : readers)
        for (const TLineEncoding& e : LineEncodings())
            for (const QString& end : reader.Ends)
                for (const qsizetype over : {0, 1}) {
                    SCOPED_TRACE(testing::Message()
                                 << reader.Name << ", " << e.Name << ", end "
                                 << QByteArray(end.toLatin1()).toHex().constData()
                                 << (over ? ", one character over" : ""));
                    const QString line = QString(MaxLineBytes / e.Unit + over, u'y');
                    QStringEncoder encode(e.Code);
                    const QString path =
                        Write("bound.txt", e.Mark + QByteArray(encode(line + end + "z" + end)));
                    QStringList lines;
                    EXPECT_EQ(reader.Read(path, &lines), !over);
                    if (!over) {
                        EXPECT_TRUE(lines == QStringList({line, "z"}));
                    }
                }
}

// A file the gate refuses is named in the gate's own words: a pipe once read "No such device or
// address", the system's text for the error number the refusal was carried in.
TEST_F(TextLineReaders, ASavedFileTheGateRefusesIsNamedInItsWords) {
    const QString pipe = Path("VersionPage.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(ReadTextLines(pipe, &error).has_value());
    EXPECT_EQ(error, "Not a regular file");
}

} // namespace
