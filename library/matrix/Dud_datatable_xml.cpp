// TDataTable in the library's XML-like object files: the element "datatable",
// its writers (open text file, named file, stream) and readers (stream,
// string, open text file, named file).

#include "Dud_datatable.h"
#include "Dud_formats_detail.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_streams_detail.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <QIODevice>
#include <QScopeGuard>

#include <algorithm>

using dud_stringl::AsciiLowerCopy;

namespace {

// The reader's tag list, in the order of TDTxmlTags.
const QStringList& DTXmlTagNames() {
    static const QStringList names = {
        QStringLiteral("datatable"), QStringLiteral("/datatable"), QStringLiteral("comment"),
        QStringLiteral("size"),      QStringLiteral("colnames"),   QStringLiteral("rownames"),
        QStringLiteral("colattrib"), QStringLiteral("rowattrib"),  QStringLiteral("col"),
        QStringLiteral("row"),       QStringLiteral("datacells"),  QStringLiteral("cell"),
        QStringLiteral("vardef"),    QStringLiteral("idf"),        QStringLiteral("invalid")};
    return names;
}
const std::vector<QString>& DTXmlTagList() {
    static const std::vector<QString> list(DTXmlTagNames().begin(), DTXmlTagNames().end());
    return list;
}

// The elements whose contents are a line for each name, attribute, cell or
// identifier. The stream and file readers take them tag by tag, so that
// their size is bounded by the table's, not by what a reader holds at once.
bool IsXmlSection(TDTxmlTags t) {
    return t == TDTxmlTags::xmlColNames || t == TDTxmlTags::xmlRowNames ||
           t == TDTxmlTags::xmlColAttrib || t == TDTxmlTags::xmlRowAttrib ||
           t == TDTxmlTags::xmlDataCells || t == TDTxmlTags::xmlVarType;
}
bool IsXmlSectionIndex(int index) {
    return IsXmlSection(static_cast<TDTxmlTags>(index));
}

// Which tags each enclosing element hands on.
bool NameOrAttribTag(TDTxmlTags t) {
    return t == TDTxmlTags::xmlColId || t == TDTxmlTags::xmlRowId;
}
bool CellTag(TDTxmlTags t) {
    return t == TDTxmlTags::xmlCellID;
}
bool IdentifierTag(TDTxmlTags t) {
    return t == TDTxmlTags::xmlVarIdentifier;
}

// The percentage that Position is of Size, 0 for an empty input.
int Percent(std::uint64_t Position, std::uint64_t Size) {
    if (Size == 0)
        return 0;
    return dud_detail::RoundToInt32(100.0 * static_cast<double>(std::min(Position, Size)) /
                                    static_cast<double>(Size));
}

} // namespace

namespace dud_detail {

// Where the element is read from: lines up to the start line, then tags.
class TDTXmlSource {
public:
    virtual ~TDTXmlSource() = default;
    // The next line; false when the data have ended.
    virtual bool ReadLine(QString& Line) = 0;
    // The next tag with its contents; a section's contents (IsXmlSection)
    // are then read tag by tag with ReadInnerTag, up to LeaveSection.
    virtual int ReadTag(QString& Attributes, QString& Contents) = 0;
    virtual int ReadInnerTag(QString& Attributes, QString& Contents) = 0;
    virtual void LeaveSection() = 0;
    // How far the reading has come, of Size (for the progress reports).
    virtual std::uint64_t Position() const = 0;
    virtual std::uint64_t Size() const = 0;
};

} // namespace dud_detail

namespace {

class TStreamSource final : public dud_detail::TDTXmlSource {
public:
    explicit TStreamSource(QIODevice& Stream) : FStream(Stream) {}
    bool ReadLine(QString& Line) override {
        if (FEnded)
            return false;
        Line = ReadLnStream(FStream, FEnded, lemLF);
        return !(FEnded && Line.isEmpty());
    }
    int ReadTag(QString& Attributes, QString& Contents) override {
        return FTags.ReadTag(DTXmlTagList(), IsXmlSectionIndex, Attributes, Contents);
    }
    int ReadInnerTag(QString& Attributes, QString& Contents) override {
        return FTags.ReadInnerTag(DTXmlTagNames(), Attributes, Contents);
    }
    void LeaveSection() override { FTags.LeaveElement(); }
    std::uint64_t Position() const override {
        return static_cast<std::uint64_t>(std::max<qint64>(FStream.pos(), 0));
    }
    std::uint64_t Size() const override {
        return static_cast<std::uint64_t>(std::max<qint64>(FStream.size(), 0));
    }

private:
    QIODevice& FStream;
    TXmlTagReader FTags{FStream};
    bool FEnded = false;
};

class TStringSource final : public dud_detail::TDTXmlSource {
public:
    TStringSource(const QString& Text, int& Pos) : FText(Text), FPos(Pos) {}
    bool ReadLine(QString& Line) override {
        if (FPos > FText.size())
            return false;
        bool ended = false;
        Line = ReadLnString(FText, FPos, ended, 0);
        return true;
    }
    int ReadTag(QString& Attributes, QString& Contents) override {
        const int tag = ReadNextTagInString(FText, FPos, DTXmlTagNames(), Attributes, Contents);
        FSection = Contents;
        FSectionPos = 1;
        return tag;
    }
    int ReadInnerTag(QString& Attributes, QString& Contents) override {
        return ReadNextTagInString(FSection, FSectionPos, DTXmlTagNames(), Attributes, Contents);
    }
    void LeaveSection() override { FSection.clear(); }
    std::uint64_t Position() const override {
        return static_cast<std::uint64_t>(std::max(FPos, 1) - 1);
    }
    std::uint64_t Size() const override { return static_cast<std::uint64_t>(FText.size()); }

private:
    const QString& FText;
    int& FPos;
    // The string is held already; a section's contents are read from a copy.
    QString FSection;
    int FSectionPos = 1;
};

// An open text file. Its position is not known to the reader: what was read
// is counted (lines with their line end, and the characters of the tags),
// which serves the progress reports.
class TTextFileSource final : public dud_detail::TDTXmlSource {
public:
    explicit TTextFileSource(TTextFile& File)
        : FFile(File), FSize(dud_detail::FileBytes(File.FileName())) {}
    bool ReadLine(QString& Line) override {
        if (FFile.Eof())
            return false;
        Line = FFile.ReadLn();
        FLineBytes += static_cast<std::uint64_t>(Line.size()) + 2;
        return true;
    }
    int ReadTag(QString& Attributes, QString& Contents) override {
        return FTags.ReadTag(DTXmlTagList(), IsXmlSectionIndex, Attributes, Contents);
    }
    int ReadInnerTag(QString& Attributes, QString& Contents) override {
        return FTags.ReadInnerTag(DTXmlTagNames(), Attributes, Contents);
    }
    void LeaveSection() override { FTags.LeaveElement(); }
    std::uint64_t Position() const override { return FLineBytes + FTags.CharsRead(); }
    std::uint64_t Size() const override { return FSize; }

private:
    TTextFile& FFile;
    std::uint64_t FSize;
    std::uint64_t FLineBytes = 0;
    TXmlTagReader FTags{FFile};
};

} // namespace

// ---------------------------------------------------------------------------
// Writing

void TDataTable::WriteXMLLines(const std::function<void(const QString&)>& WriteLine,
                               bool CreateHeader, int Precision, const QString& DataID) {
    if (CreateHeader)
        WriteLine(QStringLiteral("<?xml version=\"1.0\"?>"));
    WriteLine(QString());
    WriteLine(QStringLiteral("<datatable sig=\"DORAVadir\" vers=\"1.0\" id=\"") +
              EncodeXMLText(DataID, /*InAttribute=*/true) + QStringLiteral("\">"));
    WriteLine(QStringLiteral("<!-- TDataTable / DUD Component Suite -->"));
    FComment.replace(u'\n', u' ');
    WriteLine(QStringLiteral("<comment>") + EncodeXMLText(FComment) + QStringLiteral("</comment>"));
    WriteLine(QStringLiteral("<size cols=\"%1\" rows=\"%2\" />").arg(FNrOfCols).arg(FNrOfRows));

    const auto names = [&](const char* section, const char* item,
                           const std::vector<TDTNameStr>& list) {
        WriteLine(QStringLiteral("<%1 default=\"\">").arg(QLatin1String(section)));
        for (size_t k = 0; k < list.size(); ++k) {
            const QString name = StripLTBlanks(list[k].ToString());
            if (!name.isEmpty())
                WriteLine(QStringLiteral("<%1 ix=\"%2\">").arg(QLatin1String(item)).arg(k + 1) +
                          EncodeXMLText(name) + QStringLiteral("</%1>").arg(QLatin1String(item)));
        }
        WriteLine(QStringLiteral("</%1>").arg(QLatin1String(section)));
    };
    names("colnames", "col", FColName);
    names("rownames", "row", FRowName);
    const auto attributes = [&](const char* section, const char* item, const TIntArray& list) {
        WriteLine(QStringLiteral("<%1 default=\"0\">").arg(QLatin1String(section)));
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k] != 0)
                WriteLine(QStringLiteral("<%1 ix=\"%2\">%3</%1>")
                              .arg(QLatin1String(item))
                              .arg(k + 1)
                              .arg(list[k]));
        WriteLine(QStringLiteral("</%1>").arg(QLatin1String(section)));
    };
    attributes("colattrib", "col", FColAtt);
    attributes("rowattrib", "row", FRowAtt);

    WriteLine(QStringLiteral("<datacells default=\"0\">"));
    for (int r = 1; r <= FNrOfRows; ++r)
        for (int c = 1; c <= FNrOfCols; ++c) {
            const std::uint8_t state = State(c, r);
            if (NumericData->GetVal(c, r) == 0 && state == 0)
                continue;
            QString line = QStringLiteral("<cell col=\"%1\" row=\"%2\"").arg(c).arg(r);
            if (state != 0)
                line += QStringLiteral(" state=\"%1\"").arg(state);
            WriteLine(line + u'>' + strffFull(Elem(c, r), 12, Precision) +
                      QStringLiteral("</cell>"));
        }
    WriteLine(QStringLiteral("</datacells>"));

    if (std::any_of(FVType.begin(), FVType.end(),
                    [](const TVTypeSpec& t) { return t.MScaleType != stInterval; }))
        for (int c = 1; c <= FNrOfCols; ++c) {
            const TVTypeSpec& type = FVType[static_cast<size_t>(c - 1)];
            WriteLine(QStringLiteral("<vardef col=\"%1\" type=\"%2\">")
                          .arg(c)
                          .arg(MScaleTypeNames[type.MScaleType].toLower()));
            if (type.MScaleType != stInterval && type.MScaleType != stRatio)
                for (int k = 1; k <= MaxNominalIDs; ++k)
                    if (!type.ID(k).IsEmpty())
                        WriteLine(QStringLiteral("<idf ix=\"%1\">").arg(k) +
                                  EncodeXMLText(type.ID(k).ToString()) + QStringLiteral("</idf>"));
            WriteLine(QStringLiteral("</vardef>"));
        }
    WriteLine(QStringLiteral("</datatable>"));
}

void TDataTable::CheckXMLElementSize(int Precision, const QString& DataID,
                                     const QString& NotWritten) {
    // Zero cells and empty names are left out, so the element of a large
    // table can be too short for its reader to believe the size it announces.
    const auto fits = [this](std::uint64_t bytes) {
        return dud_detail::DataTableXmlSizeFits(FNrOfCols, FNrOfRows, bytes);
    };
    if (fits(0))
        return;
    std::uint64_t bytes = 0; // after the opening line, as the reader counts
    bool opened = false;
    const bool enough = dud_streams::LinesSuffice(
        [&](const std::function<void(const QString&)>& line) {
            WriteXMLLines(line, /*CreateHeader=*/false, Precision, DataID);
        },
        [&](const QString& line) {
            if (opened)
                bytes += static_cast<std::uint64_t>(line.size()) + 2; // CR LF
            opened = opened || line.startsWith(QLatin1String("<datatable "));
            return fits(bytes);
        });
    if (!enough)
        throw EDudDataTableError(ComponentMessage(
            QStringLiteral("%1 x %2 cells are more than the %3 bytes of the \"datatable\" element "
                           "(id \"%4\") can announce: %5")
                .arg(FNrOfCols)
                .arg(FNrOfRows)
                .arg(bytes)
                .arg(DataID, NotWritten)));
}

void TDataTable::WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, int Precision,
                                    const QString& DataID) {
    CheckXMLElementSize(Precision, DataID, QStringLiteral("not written"));
    WriteXMLLines([&F](const QString& line) { F.WriteLn(line); }, CreateHeader, Precision, DataID);
}

void TDataTable::SaveAsXMLFile(const QString& FName, int Precision, const QString& DataID) {
    CheckXMLElementSize(Precision, DataID, u'"' + FName + QStringLiteral("\" not saved"));
    WriteTextFileReplacing(FName, [&](TTextFile& out) {
        WriteXMLLines([&out](const QString& line) { out.WriteLn(line); }, /*CreateHeader=*/true,
                      Precision, DataID);
    });
}

void TDataTable::WriteToXMLStream(QIODevice* OutStream, bool CreateHeader, int Precision,
                                  const QString& DataID) {
    if (OutStream == nullptr)
        return;
    CheckXMLElementSize(Precision, DataID, QStringLiteral("not written"));
    WriteXMLLines([OutStream](const QString& line) { WriteLnStream(*OutStream, line); },
                  CreateHeader, Precision, DataID);
}

// ---------------------------------------------------------------------------
// Reading

int TDataTable::ProcessXmlTag(TDTxmlTags Tag, const QString& Attributes, const QString& Contents,
                              const QString& Default, int Enclosing) {
    Q_UNUSED(Default);
    const auto attribute = [&Attributes](const QString& name) {
        return ScanForXMLAttrib(Attributes, name);
    };
    const auto enclosedBy = [Enclosing](TDTxmlTags t) { return Enclosing == static_cast<int>(t); };
    switch (Tag) {
    case TDTxmlTags::xmlDataTableId:
        return 0;
    case TDTxmlTags::xmlDataTableEndId:
        return 1;
    case TDTxmlTags::xmlComment:
        FComment = DecodeXMLText(Contents);
        return 0;
    case TDTxmlTags::xmlSize: {
        const int cols = StrToInt(attribute(QStringLiteral("cols")));
        const int rows = StrToInt(attribute(QStringLiteral("rows")));
        // Names and zero cells may be left out, so a short element can stand
        // for a large table; beyond the allowances a count, and a cell, needs
        // a byte of the input each.
        if (!dud_detail::DataTableXmlSizeFits(cols, rows, FXmlBytesLeft))
            return -1;
        Resize(cols, rows);
        return 0;
    }
    case TDTxmlTags::xmlColNames:
    case TDTxmlTags::xmlRowNames:
    case TDTxmlTags::xmlColAttrib:
    case TDTxmlTags::xmlRowAttrib:
    case TDTxmlTags::xmlDataCells:
    case TDTxmlTags::xmlVarType: {
        int pos = 1;
        ProcessXmlSection(Tag, Attributes, [&](QString& attributes, QString& contents) {
            return ReadNextTagInString(Contents, pos, DTXmlTagNames(), attributes, contents);
        });
        return 0;
    }
    case TDTxmlTags::xmlColId:
    case TDTxmlTags::xmlRowId: {
        const int k = StrToInt(attribute(QStringLiteral("ix")));
        const bool column = Tag == TDTxmlTags::xmlColId;
        if (!(column ? IsCol(k) : IsRow(k)))
            return 0;
        const auto at = static_cast<size_t>(k - 1);
        if (enclosedBy(column ? TDTxmlTags::xmlColNames : TDTxmlTags::xmlRowNames))
            (column ? FColName : FRowName)[at].Assign(DecodeXMLText(Contents));
        else if (enclosedBy(column ? TDTxmlTags::xmlColAttrib : TDTxmlTags::xmlRowAttrib))
            (column ? FColAtt : FRowAtt)[at] = StrToInt(Contents);
        return 0;
    }
    case TDTxmlTags::xmlCellID: {
        const int c = StrToInt(attribute(QStringLiteral("col")));
        const int r = StrToInt(attribute(QStringLiteral("row")));
        const QString stateText = attribute(QStringLiteral("state"));
        const int state = stateText.isEmpty() ? 0 : StrToInt(stateText);
        int pos = 1;
        const double value = ScanFPNum(Contents, true, 1, pos);
        if (IsCell(c, r)) {
            NumericData->SetVal(c, r, value);
            State(c, r) = static_cast<std::uint8_t>(state);
        }
        return 0;
    }
    case TDTxmlTags::xmlVarIdentifier:
        SetNominalID(Enclosing, StrToInt(attribute(QStringLiteral("ix"))), DecodeXMLText(Contents));
        return 0;
    case TDTxmlTags::xmlInvalid:
        break;
    }
    return -1;
}

void TDataTable::ProcessXmlSection(TDTxmlTags Tag, const QString& Attributes,
                                   const TXmlInnerTags& Inner) {
    const auto attribute = [&Attributes](const QString& name) {
        return ScanForXMLAttrib(Attributes, name);
    };
    switch (Tag) {
    case TDTxmlTags::xmlColNames:
    case TDTxmlTags::xmlRowNames: {
        const QString text = attribute(QStringLiteral("default"));
        TDTNameStr name(text);
        auto& list = Tag == TDTxmlTags::xmlColNames ? FColName : FRowName;
        std::fill(list.begin(), list.end(), name);
        ProcessInnerXmlTags(Inner, text, static_cast<int>(Tag), NameOrAttribTag);
        return;
    }
    case TDTxmlTags::xmlColAttrib:
    case TDTxmlTags::xmlRowAttrib: {
        const int value = StrToInt(attribute(QStringLiteral("default")));
        auto& list = Tag == TDTxmlTags::xmlColAttrib ? FColAtt : FRowAtt;
        std::fill(list.begin(), list.end(), value);
        ProcessInnerXmlTags(Inner, attribute(QStringLiteral("default")), static_cast<int>(Tag),
                            NameOrAttribTag);
        return;
    }
    case TDTxmlTags::xmlDataCells: {
        const double value = StrToFloat(attribute(QStringLiteral("default")));
        ForEachState([](std::uint8_t& s) { s = 0; });
        NumericData->Fill(value);
        ProcessInnerXmlTags(Inner, attribute(QStringLiteral("default")), static_cast<int>(Tag),
                            CellTag);
        return;
    }
    case TDTxmlTags::xmlVarType: {
        const int k = StrToInt(attribute(QStringLiteral("col")));
        const QString type = AsciiLowerCopy(attribute(QStringLiteral("type")));
        TMScaleType level = stUnknown;
        if (type == QLatin1String("ratio"))
            level = stRatio;
        else if (type == QLatin1String("interval"))
            level = stInterval;
        else if (type == QLatin1String("nominal"))
            level = stNominal;
        else if (type == QLatin1String("ordinal"))
            level = stOrdinal;
        SetMScaleType(k, level);
        if (level == stNominal || level == stOrdinal)
            ProcessInnerXmlTags(Inner, QString(), k, IdentifierTag);
        return;
    }
    default:
        return;
    }
}

void TDataTable::ProcessInnerXmlTags(const TXmlInnerTags& Inner, const QString& Default,
                                     int Enclosing, bool (*Accept)(TDTxmlTags)) {
    QString attributes, contents;
    for (;;) {
        const auto tag = static_cast<TDTxmlTags>(Inner(attributes, contents));
        if (tag == TDTxmlTags::xmlInvalid)
            return;
        // Tags that do not belong inside this element are passed over.
        if (Accept(tag) && ProcessXmlTag(tag, attributes, contents, Default, Enclosing) != 0)
            return;
    }
}

bool TDataTable::ReadXMLElement(dud_detail::TDTXmlSource& Source, const QString& DataID) {
    const QString wanted = AsciiLowerCopy(DataID);
    const auto progress = [&] { PercDone(this, Percent(Source.Position(), Source.Size())); };
    QString line;
    for (;;) {
        progress();
        if (!Source.ReadLine(line))
            return false;
        line = AsciiLowerCopy(line);
        if (!line.contains(QLatin1String("<datatable")) ||
            !line.contains(QLatin1String("doravadir")))
            continue;
        if (wanted.isEmpty())
            break;
        const qsizetype at = line.indexOf(QLatin1String("id=\""));
        if (at < 0)
            continue;
        const qsizetype from = at + 4;
        const qsizetype end = line.indexOf(u'"', from);
        if (DecodeXMLText(StripLTBlanks(line.mid(from, end < 0 ? -1 : end - from))) == wanted)
            break;
    }

    FXmlBytesLeft = Source.Size() - std::min(Source.Position(), Source.Size());
    int state = 0;
    {
        // OnChange is silent while reading and comes back also when an
        // exception ends it.
        TNotifyEvent change = std::exchange(OnChange, nullptr);
        const auto restore = qScopeGuard([&] { OnChange = std::move(change); });
        QString attributes, contents;
        while (state == 0) {
            progress();
            const auto tag = static_cast<TDTxmlTags>(Source.ReadTag(attributes, contents));
            if (IsXmlSection(tag)) {
                ProcessXmlSection(tag, attributes, [&Source](QString& a, QString& c) {
                    return Source.ReadInnerTag(a, c);
                });
                Source.LeaveSection();
            } else if (tag != TDTxmlTags::xmlVarIdentifier) {
                // An identifier belongs inside "vardef" only.
                state = ProcessXmlTag(tag, attributes, contents, QString(),
                                      static_cast<int>(TDTxmlTags::xmlInvalid));
            }
        }
    }
    ChangedData();
    ChangedSetup();
    ChangedNames();
    ChangedAttrib();
    ChangedCellStates();
    return state == 1;
}

bool TDataTable::ReadFromXMLStream(QIODevice* InStream, const QString& DataID) {
    if (InStream == nullptr)
        return false;
    TStreamSource source(*InStream);
    return ReadXMLElement(source, DataID);
}

bool TDataTable::ReadFromXMLString(const QString& InString, int& StartAt, const QString& DataID) {
    TStringSource source(InString, StartAt);
    return ReadXMLElement(source, DataID);
}

bool TDataTable::ReadFromOpenXMLFile(TTextFile& F, const QString& DataID) {
    TTextFileSource source(F);
    return ReadXMLElement(source, DataID);
}

bool TDataTable::LoadFromXMLFile(const QString& FName, const QString& DataID) {
    try {
        TTextFile file(FName);
        file.Reset();
        const bool result = ReadFromOpenXMLFile(file, DataID);
        file.Close();
        return result;
    } catch (const std::exception&) {
        return false;
    }
}
