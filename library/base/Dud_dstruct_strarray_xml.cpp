// Dud_dstruct: the "strarray" element of TStringArray in the library's
// XML-like object files.

#include "Dud_dstruct.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"

#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QFileInfo>

#include <algorithm>

using dud_stringl::AsciiLowerCopy;

namespace {

enum TStrArrayTag { satNumCols, satNumRows, satCell, satEnd, satOther };

const std::vector<QString>& StrArrayTags() {
    static const std::vector<QString> tags{QStringLiteral("numcols"), QStringLiteral("numrows"),
                                           QStringLiteral("cell"), QStringLiteral("/strarray"),
                                           QString()};
    return tags;
}

// The text after the first Name=" of Text (A-Z folded in the search), up to
// the next double quote; empty when there is none.
QString QuotedAttribute(const QString& Text, const QString& Name) {
    const QString opening = Name + QStringLiteral("=\"");
    const int at = NumberedPos(opening, Text, 1, 1, true);
    if (at == 0)
        return {};
    const qsizetype from = at - 1 + opening.size();
    const qsizetype to = Text.indexOf(u'"', from);
    return Text.mid(from, to < 0 ? -1 : to - from);
}

// The number at the start of an attribute value or contents; 0 without digits.
int LeadingDecimal(const QString& Text) {
    int pos = 1;
    return ScanDecimal(Text, pos);
}

} // namespace

void TStringArray::WriteToOpenXMLFile(TTextFile& F, bool CreateHeader,
                                      const QString& DataID) const {
    if (CreateHeader)
        F.WriteLn(u"<?xml version=\"1.0\"?>");
    F.WriteLn();
    F.WriteLn(u"<!-- TStringArray / DUD Component Suite -->");
    F.WriteLn(QStringLiteral("<strarray sig=\"DORAVadir\" vers=\"1.0\" id=\"") +
              EncodeXMLText(DataID, /*InAttribute=*/true) + QStringLiteral("\">"));
    F.WriteLn(QStringLiteral("<numcols>%1</numcols>").arg(FNCol));
    F.WriteLn(QStringLiteral("<numrows>%1</numrows>").arg(FNRow));
    for (int r = 1; r <= FNRow; ++r) {
        const std::size_t p = Stored(r);
        for (int c = 0; c <= FNCol; ++c) {
            const QByteArrayView text = TextOf(FPoiArray[std::size_t(c)][p]);
            if (text.isEmpty())
                continue;
            F.WriteLn(QStringLiteral("<cell ix=\"%1\" iy=\"%2\">").arg(c).arg(r) +
                      EncodeXMLText(QString::fromLatin1(text.data(), text.size())) +
                      QStringLiteral("</cell>"));
        }
    }
    F.WriteLn(u"</strarray>");
}

void TStringArray::SaveAsXMLFile(const QString& FName, const QString& DataID) const {
    // Written under a temporary name that takes the file's place only when complete.
    WriteTextFileReplacing(FName, [&](TTextFile& out) { WriteToOpenXMLFile(out, true, DataID); });
}

bool TStringArray::ReadFromOpenXMLFile(TTextFile& F, const QString& DataID) {
    const QString id = AsciiLowerCopy(DataID);
    for (;;) {
        if (F.Eof())
            return false;
        const QString line = AsciiLowerCopy(F.ReadLn());
        if (line.contains(QStringLiteral("<strarray")) &&
            line.contains(QStringLiteral("doravadir")) &&
            (id.isEmpty() ||
             StripLTBlanks(DecodeXMLText(QuotedAttribute(line, QStringLiteral("id")))) == id))
            break;
    }
    UnSort();

    // Empty cells are not written, so a short element may stand for a large
    // table: any file may size the array to 65,536 columns or rows and
    // 1,048,576 cells (columns 0 to NrOfColumns); beyond that a count or the
    // cells need a byte of the file each. What the array writes therefore
    // reads back, and what a file allocates stays within a fixed multiple of
    // its bytes plus a constant. A size not believed is passed over; a resize
    // that fails (out of memory) fails the read.
    static constexpr qint64 countAllowance = 65536;
    static constexpr qint64 cellAllowance = 1025 * 1024;
    const qint64 bytes = QFileInfo(F.FileName()).size();
    const auto believed = [bytes](qint64 cols, qint64 rows) {
        const qint64 cells = (cols + 1) * rows;
        return std::max(cols, rows) <= std::max(countAllowance, bytes) &&
               cells <= std::max(cellAllowance, bytes);
    };
    QString attributes, contents;
    for (;;) {
        const int tag = ReadNextLineTagInTextFile(F, StrArrayTags(), attributes, contents);
        switch (tag) {
        case satNumCols:
        case satNumRows: {
            const int n = LeadingDecimal(contents);
            const int cols = tag == satNumCols ? n : FNCol;
            const int rows = tag == satNumRows ? n : FNRow;
            if (n > 0 && believed(cols, rows) && !Resize(cols, rows)) {
                Changed();
                return false;
            }
            break;
        }
        case satCell: {
            const QString ix = QuotedAttribute(attributes, QStringLiteral("ix"));
            const QString iy = QuotedAttribute(attributes, QStringLiteral("iy"));
            if (!ix.isEmpty() && !iy.isEmpty())
                SetString(LeadingDecimal(ix), LeadingDecimal(iy),
                          DecodeXMLText(contents).left(255));
            break;
        }
        case satEnd:
            Changed();
            return true;
        default:
            if (F.Eof()) {
                Changed();
                return false;
            }
        }
    }
}

bool TStringArray::LoadFromXMLFile(const QString& FName, const QString& DataID) {
    TTextFile F(FName);
    F.Reset();
    const bool done = ReadFromOpenXMLFile(F, DataID);
    F.Close();
    return done;
}
