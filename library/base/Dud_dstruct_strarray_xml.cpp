// Dud_dstruct: the "strarray" element of TStringArray in the library's
// XML-like object files.

#include "Dud_dstruct.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_streams_detail.h"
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

// The bytes a file needs to be believed when its element announces Cols x
// Rows: none within the allowances, otherwise a byte for each column or cell
// beyond them (the larger need).
qint64 XmlBytesNeeded(qint64 Cols, qint64 Rows) {
    const qint64 cells = (Cols + 1) * Rows;
    return std::max(Cols > StrArrayXmlColumnAllowance ? Cols : 0,
                    cells > StrArrayXmlCellAllowance ? cells : 0);
}

bool XmlSizeBelieved(qint64 Cols, qint64 Rows, qint64 FileBytes) {
    return XmlBytesNeeded(Cols, Rows) <= FileBytes;
}

} // namespace

void TStringArray::WriteXMLLines(const std::function<void(const QString&)>& Line, bool CreateHeader,
                                 const QString& DataID) const {
    if (CreateHeader)
        Line(QStringLiteral("<?xml version=\"1.0\"?>"));
    Line(QString());
    Line(QStringLiteral("<!-- TStringArray / DUD Component Suite -->"));
    Line(QStringLiteral("<strarray sig=\"DORAVadir\" vers=\"1.0\" id=\"") +
         EncodeXMLText(DataID, /*InAttribute=*/true) + QStringLiteral("\">"));
    Line(QStringLiteral("<numcols>%1</numcols>").arg(FNCol));
    Line(QStringLiteral("<numrows>%1</numrows>").arg(FNRow));
    for (int r = 1; r <= FNRow; ++r) {
        const std::size_t p = Stored(r);
        for (int c = 0; c <= FNCol; ++c) {
            const QByteArrayView text = TextOf(FPoiArray[std::size_t(c)][p]);
            if (text.isEmpty())
                continue;
            Line(QStringLiteral("<cell ix=\"%1\" iy=\"%2\">").arg(c).arg(r) +
                 EncodeXMLText(QString::fromLatin1(text.data(), text.size())) +
                 QStringLiteral("</cell>"));
        }
    }
    Line(QStringLiteral("</strarray>"));
}

void TStringArray::CheckXMLElementSize(bool CreateHeader, const QString& DataID,
                                       const QString& NotWritten) const {
    // Empty cells are left out, so the element of a large array of few texts
    // can be too short for its reader to believe the size it announces.
    const qint64 needed = XmlBytesNeeded(FNCol, FNRow);
    qint64 bytes = 0;
    if (needed == 0 || dud_streams::LinesSuffice(
                           [&](const std::function<void(const QString&)>& line) {
                               WriteXMLLines(line, CreateHeader, DataID);
                           },
                           [&](const QString& line) {
                               bytes += line.size() + 2; // one byte a character, CR LF
                               return bytes >= needed;
                           }))
        return;
    throw EDudDStructError(
        QStringLiteral("Class TStringArray: %1 x %2 cells need a file of at least %3 bytes, the "
                       "\"strarray\" element (id \"%5\") has %4: %6")
            .arg(FNCol)
            .arg(FNRow)
            .arg(needed)
            .arg(bytes)
            .arg(DataID, NotWritten));
}

void TStringArray::WriteToOpenXMLFile(TTextFile& F, bool CreateHeader,
                                      const QString& DataID) const {
    CheckXMLElementSize(CreateHeader, DataID, QStringLiteral("not written"));
    WriteXMLLines([&F](const QString& line) { F.WriteLn(line); }, CreateHeader, DataID);
}

void TStringArray::SaveAsXMLFile(const QString& FName, const QString& DataID) const {
    // Written under a temporary name that takes the file's place only when
    // complete.
    CheckXMLElementSize(/*CreateHeader=*/true, DataID,
                        u'"' + FName + QStringLiteral("\" not saved"));
    WriteTextFileReplacing(FName, [&](TTextFile& out) {
        WriteXMLLines([&out](const QString& line) { out.WriteLn(line); }, /*CreateHeader=*/true,
                      DataID);
    });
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

    // A count is believed only with the other one (as it stands, or as the
    // next count sets it): a size not believed fails the read, as does a
    // resize that fails for memory.
    const qint64 bytes = QFileInfo(F.FileName()).size();
    int cols = FNCol, rows = FNRow;
    bool pending = false; // a count waits for the next one to be believed
    QString attributes, contents;
    const auto fail = [this] {
        Changed();
        return false;
    };
    for (;;) {
        const int tag = ReadNextLineTagInTextFile(F, StrArrayTags(), attributes, contents);
        switch (tag) {
        case satNumCols:
        case satNumRows: {
            const int n = LeadingDecimal(contents);
            if (n <= 0)
                break;
            (tag == satNumCols ? cols : rows) = n;
            pending = !XmlSizeBelieved(cols, rows, bytes);
            if (!pending && !Resize(cols, rows))
                return fail();
            break;
        }
        case satCell: {
            if (pending)
                return fail();
            const QString ix = QuotedAttribute(attributes, QStringLiteral("ix"));
            const QString iy = QuotedAttribute(attributes, QStringLiteral("iy"));
            if (!ix.isEmpty() && !iy.isEmpty())
                SetString(LeadingDecimal(ix), LeadingDecimal(iy),
                          DecodeXMLText(contents).left(255));
            break;
        }
        case satEnd:
            if (pending)
                return fail();
            Changed();
            return true;
        default:
            if (F.Eof())
                return fail();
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
