// TDataTable ASC exchange: ExportAsASC writes the table as an ASC table (to a
// named file, an open text file or a stream), ImportASC replaces the table by
// one (from a named file, a stream or the clipboard). The sources, tokens and
// definition section here are shared with the block reader
// (Dud_datatable_ascblock.cpp).

#include "Dud_datatable.h"
#include "Dud_datatable_asc_detail.h"
#include "Dud_formats_detail.h"

#include "Dud_filesys.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "GraphicsClipboard.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <QBuffer>
#include <QIODevice>
#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace dud_detail {

namespace {

const QString EmptyNameToken = QStringLiteral("(.;#;.)");

// Columns a header may announce whatever the input's length (a header over a
// short or empty body still gives a table of that width).
constexpr std::uint64_t AscColumnAllowance = 1024;

// The counts of a header that read well: below 1 they are refused, and so are
// more columns than the input has bytes left (each cell needs one) beyond
// the allowance.
int CheckAscCounts(int result, const TAscHeader& Header, std::uint64_t BytesLeft) {
    if (result != 0)
        return result;
    if (Header.NrCols < 1)
        return -1;
    if (Header.NrRows < 1)
        return -2;
    if (static_cast<std::uint64_t>(Header.NrCols) > std::max(BytesLeft, AscColumnAllowance))
        return -1;
    return 0;
}

} // namespace

int ReadAscHeader(const QString& FName, TAscHeader& Header) {
    const int result =
        ReadHeaderOfASC(FName, Header.Comment, Header.NrCols, Header.NrRows, Header.RowAttributes,
                        Header.ColNames, Header.RowNames, Header.NominalVars);
    return CheckAscCounts(result, Header, FileBytes(FName));
}

int ReadAscHeader(QIODevice& Stream, TAscHeader& Header) {
    const int result =
        ReadHeaderOfASC(Stream, Header.Comment, Header.NrCols, Header.NrRows, Header.RowAttributes,
                        Header.ColNames, Header.RowNames, Header.NominalVars);
    return CheckAscCounts(result, Header,
                          static_cast<std::uint64_t>(std::max<qint64>(Stream.bytesAvailable(), 0)));
}

// ---------------------------------------------------------------------------
// Sources

QString TAscSource::ReadWord() {
    QString word;
    while (!AtEnd()) {
        const QChar c = ReadChar();
        if (c.unicode() > 32) {
            word += c;
            break;
        }
    }
    while (!word.isEmpty() && !AtEnd()) {
        const QChar c = ReadChar();
        if (c.unicode() <= 32)
            break;
        word += c;
    }
    return word;
}

QString TAscSource::ReadName(TQuotedStrState& State, QString& Name) {
    State = vsStart;
    Name.clear();
    // The writer doubles every quote of a name. Inside a quoted part a quote that closes it
    // and a quote right after are such a pair: one quote of the name, and the quoted part goes
    // on (as in CSV files).
    bool closed = false;
    while (!AtEnd()) {
        const QChar c = ReadChar();
        if (closed && c == u'"') {
            Name += c;
            State = vsQuote;
            closed = false;
            continue;
        }
        closed = State == vsQuote && c == u'"';
        if (ParseQuotedName(c, u'"', Name, State))
            break;
        Holding(Name.size());
    }
    State = vsStart;
    return Name == EmptyNameToken ? QString() : Name;
}

bool TAscSource::ReadReal(double& Value) {
    const QString word = ReadWord();
    if (word.isEmpty()) {
        Value = 0;
        return true;
    }
    return TryStrToFloat(word, Value);
}

void TAscSource::SkipLine() {
    QString rest;
    ReadLine(rest);
}

bool TAscFileSource::AtEnd() {
    return FFile.Eof();
}

QChar TAscFileSource::ReadChar() {
    return FFile.ReadChar();
}

bool TAscFileSource::ReadLine(QString& Line) {
    if (FFile.Eof())
        return false;
    Line = FFile.ReadLn();
    return true;
}

std::uint64_t TAscFileSource::BytesLeft() const {
    return FileBytes(FFile.FileName());
}

QString TAscFileSource::ReadWord() {
    return ReadNextWordInTextFile(FFile);
}

void TAscFileSource::Holding(qsizetype Held) const {
    if (Held > MaxLineBytes)
        RaiseLineTooLong(FFile.FileName());
}

bool TAscStreamSource::AtEnd() {
    return FEnded || FStream.atEnd();
}

QChar TAscStreamSource::ReadChar() {
    char c = 0;
    if (!FStream.getChar(&c))
        FEnded = true;
    return QChar(static_cast<uchar>(c));
}

bool TAscStreamSource::ReadLine(QString& Line) {
    if (AtEnd())
        return false;
    Line = ReadLnStream(FStream, FEnded, lemLF);
    return true;
}

std::uint64_t TAscStreamSource::BytesLeft() const {
    return static_cast<std::uint64_t>(std::max<qint64>(FStream.bytesAvailable(), 0));
}

int ReadAscFileBody(const QString& FName, const std::function<int(TAscSource&)>& Read) {
    TTextFile file(FName);
    file.Reset();
    for (int k = 0; k < 4; ++k)
        file.ReadLn();
    TAscFileSource source(file);
    const int result = Read(source);
    file.Close();
    return result;
}

// ---------------------------------------------------------------------------
// Tokens

TAscCell ReadAscCell(TAscSource& Source, double& Value) {
    QString word = StripLTBlanks(Source.ReadWord());
    if (word == QLatin1String("NAN"))
        return TAscCell::NoNumber;
    if (word == QLatin1String("###"))
        return TAscCell::Empty;
    if (word.startsWith(u'(')) {
        // The writers pad the number to its field inside the parentheses, so
        // "(" and the rest of the token may stand apart.
        if (!word.endsWith(u')') || word.size() == 1)
            word += Source.ReadWord();
        if (word.size() < 3 || !word.endsWith(u')'))
            return TAscCell::Bad;
        return TryStrToFloat(QStringView(word).mid(1, word.size() - 2), Value) ? TAscCell::Imputed
                                                                               : TAscCell::Bad;
    }
    return !word.isEmpty() && TryStrToFloat(word, Value) ? TAscCell::Number : TAscCell::Bad;
}

int ReadClipboardText(TClipboard* ClipBd, const std::function<int(QIODevice&)>& Read) {
    if (ClipBd == nullptr || !ClipBd->HasText())
        return -7;
    QByteArray bytes = EncodeCodePage(ClipBd->AsText());
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    return Read(stream);
}

int AscAttribute(double Value) {
    return RoundToInt32(Value);
}

// ---------------------------------------------------------------------------
// Definition section

void ReadAscDefinitions(TAscSource& Source,
                        const std::function<void(const TAscDefinition&)>& Define) {
    bool inSection = false;
    QString line;
    while (Source.ReadLine(line)) {
        const QString upper = line.toUpper();
        if (upper.contains(QLatin1String("</VARTYPES>"))) {
            inSection = false;
        } else if (inSection) {
            TAscDefinition def;
            const qsizetype blank = line.indexOf(u' ');
            def.Column = StrToInt(QStringView(line).left(blank));
            if (blank >= 0) {
                const qsizetype end = line.indexOf(u' ', blank + 1);
                def.Level = line.mid(blank + 1, end < 0 ? -1 : end - blank - 1);
                if (end >= 0)
                    def.Items = line.mid(end + 1);
            }
            Define(def);
        } else if (upper.contains(QLatin1String("<VARTYPES>"))) {
            inSection = true;
        }
    }
}

void ForEachAscID(const QString& Items, const std::function<void(int, const QString&)>& Store) {
    qsizetype from = 0;
    for (qsizetype end = Items.indexOf(u'>'); end >= 0; end = Items.indexOf(u'>', from)) {
        const QStringView item = QStringView(Items).mid(from, end - from);
        from = end + 1;
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0)
            continue;
        Store(StrToInt(item.mid(1, std::max<qsizetype>(eq - 1, 0))), item.mid(eq + 1).toString());
    }
}

TMScaleType AscLevel(const QString& Word) {
    const QString upper = Word.toUpper();
    if (upper == QLatin1String("ORDINAL"))
        return stOrdinal;
    if (upper == QLatin1String("NOMINAL"))
        return stNominal;
    if (upper == QLatin1String("RATIO"))
        return stRatio;
    return stInterval;
}

} // namespace dud_detail

using namespace dud_detail;

// ---------------------------------------------------------------------------
// Export

namespace {

// A name as the ASC table writes it: trimmed, "(.;#;.)" when empty, double
// quotes doubled, quoted when it holds a blank (or any other character up to
// the blank, which would end it unquoted).
QString NameToken(const TDTNameStr& name) {
    QString text = StripLTBlanks(name.ToString());
    if (text.isEmpty())
        return EmptyNameToken;
    text.replace(u'"', QLatin1String("\"\""));
    const bool needsQuotes =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
    return needsQuotes ? u'"' + text + u'"' : text;
}

} // namespace

void TDataTable::WriteASCLines(const std::function<void(const QString&)>& WriteLine,
                               const QString& FirstLine, int Precision,
                               bool ImputedInParens) const {
    const bool nominal = std::any_of(FVType.begin(), FVType.end(), [](const TVTypeSpec& t) {
        return t.MScaleType != stInterval;
    });
    WriteLine(FirstLine);
    WriteLine(QString::number(FNrOfCols) + QStringLiteral("\t;nr. of columns"));
    WriteLine(QString::number(FNrOfRows) + QStringLiteral("\t;nr. of rows"));
    WriteLine(QStringLiteral("TRUE TRUE TRUE ") +
              (nominal ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) +
              QStringLiteral("\t;row attributes, column names, row names, nominal variables"));
    QString line;
    for (const TDTNameStr& name : FColName)
        line += u'\t' + NameToken(name);
    WriteLine(line);
    for (int r = 1; r <= FNrOfRows; ++r) {
        line = QString::number(FRowAtt[static_cast<size_t>(r - 1)]) + u'\t' +
               NameToken(FRowName[static_cast<size_t>(r - 1)]);
        for (int c = 1; c <= FNrOfCols; ++c) {
            line += u'\t';
            if (IsNumber(c, r)) {
                const QString number = strffFull(Elem(c, r), 12, Precision);
                line += ImputedInParens && IsImputed(c, r) ? u'(' + number + u')' : number;
            } else {
                line += IsEmpty(c, r) ? QLatin1String("###") : QLatin1String("NAN");
            }
        }
        WriteLine(line);
    }
    if (!nominal)
        return;
    WriteLine(QStringLiteral("<VARTYPES>"));
    for (int c = 1; c <= FNrOfCols; ++c) {
        const TVTypeSpec& type = FVType[static_cast<size_t>(c - 1)];
        if (type.MScaleType == stInterval)
            continue;
        line = QString::number(c) + u' ' + MScaleTypeNames[type.MScaleType] + u' ';
        for (int k = 1; k <= MaxNominalIDs; ++k)
            if (!type.ID(k).IsEmpty())
                line += u'<' + QString::number(k) + u'=' + type.ID(k).ToString() + u'>';
        WriteLine(line);
    }
    WriteLine(QStringLiteral("</VARTYPES>"));
}

// The comment line of the two file forms: line feeds become blanks, in the
// stored comment too; an empty comment gives DefaultText.
QString TDataTable::ASCCommentLine(const QString& DefaultText) {
    FComment.replace(u'\n', u' ');
    return FComment.isEmpty() ? DefaultText : FComment;
}

QString TDataTable::ExportAsASC(const QString& FName, int Precision) {
    const QString first =
        ASCCommentLine(QStringLiteral("Exported by DUD DataTable component: ") + FName);
    return WriteFileReplacing(FName, [&](TTextFile& out) {
        WriteASCLines([&out](const QString& line) { out.WriteLn(line); }, first, Precision, true);
    });
}

QString TDataTable::ExportAsASC(TTextFile& F, int Precision) {
    const QString first = ASCCommentLine(QStringLiteral("Exported by DUD DataTable component"));
    WriteASCLines([&F](const QString& line) { F.WriteLn(line); }, first, Precision, true);
    return {};
}

QString TDataTable::ExportAsASC(QIODevice* OutStream, int Precision) {
    if (OutStream == nullptr)
        return {};
    // A line end inside the comment would split the header.
    QString first =
        FComment.isEmpty() ? QStringLiteral("Exported by DUD DataTable component") : FComment;
    first.replace(u'\r', u' ').replace(u'\n', u' ');
    WriteASCLines([OutStream](const QString& line) { WriteLnStream(*OutStream, line); }, first,
                  Precision, false);
    return {};
}

// ---------------------------------------------------------------------------
// Import

void TDataTable::MakeNewASCTable(int NrCols, int NrRows) {
    std::unique_ptr<TMatrix> fresh;
    try {
        fresh = std::make_unique<TMatrix>();
        fresh->Resize(1, 1);
    } catch (const std::bad_alloc&) {
        throw EDudDataTableError(ComponentMessage(QStringLiteral("not enough memory on heap")));
    }
    // NumericData becomes a matrix of the table's own; one handed in by the
    // caller goes back to its owner without the table's hooks.
    QObject::disconnect(FExtMatWatch);
    if (FExtMatAssigned) {
        if (FExtMat)
            UnhookMatrix();
        FExtMatAssigned = false;
        FExtMat = nullptr;
    } else {
        delete NumericData;
    }
    NumericData = fresh.release();
    HookMatrix();
    NumericData->OnChange = nullptr; // silent until the import ends
    Resize(1, 1);
    ResetFirstCell();
    Resize(NrCols, NrRows);
}

int TDataTable::ImportASCFrom(const std::function<int(TAscHeader&)>& ReadHeader,
                              const std::function<int(const TAscHeader&)>& ReadBody) {
    const int oldCols = FNrOfCols, oldRows = FNrOfRows;
    int result = 0;
    {
        // OnResize and NumericData's change hook are silent while reading and
        // come back also when an exception ends it.
        TDataTableResizeEvent resize = std::exchange(OnResize, nullptr);
        NumericData->OnChange = nullptr;
        const auto restore = qScopeGuard([&] {
            OnResize = std::move(resize);
            NumericData->OnChange = [this](TObject* Sender) { DataHasChanged(Sender); };
        });
        TAscHeader header;
        result = ReadHeader(header);
        if (result == 0)
            result = ReadBody(header);
    }
    ChangedData();
    ChangedCellStates();
    ChangedAttrib();
    ChangedNames();
    ChangedSetup();
    if (OnResize)
        OnResize(this, oldCols, oldRows, FNrOfCols, FNrOfRows);
    return result;
}

int TDataTable::ImportASCBody(TAscSource& Source, const TAscHeader& Header) {
    const int nc = Header.NrCols;
    // A row that is read whole needs a byte for each of its cells, so no more
    // rows than this can be read before one fails.
    const auto rowsToMake = static_cast<int>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(Header.NrRows),
                                Source.BytesLeft() / static_cast<std::uint64_t>(nc) + 1));
    MakeNewASCTable(nc, rowsToMake);
    FComment = Header.Comment;

    if (Header.ColNames)
        for (int c = 1; c <= nc; ++c)
            FColName[static_cast<size_t>(c - 1)].Assign(Source.ReadName(FVNState, FVNName));

    int result = 0;
    int lastRow = Header.NrRows;
    for (int r = 1; r <= Header.NrRows && result == 0; ++r) {
        if (r > FNrOfRows)
            Resize(nc, Header.NrRows);
        const auto row = static_cast<size_t>(r - 1);
        if (Header.RowAttributes) {
            double attribute = 0;
            if (!Source.ReadReal(attribute)) {
                result = -5;
                lastRow = r;
                break;
            }
            FRowAtt[row] = AscAttribute(attribute);
        }
        if (Header.RowNames)
            FRowName[row].Assign(Source.ReadName(FVNState, FVNName));
        for (int c = 1; c <= nc; ++c) {
            double value = 0;
            std::uint8_t& state = FCState[static_cast<size_t>(c - 1)][row];
            switch (ReadAscCell(Source, value)) {
            case TAscCell::Number:
                NumericData->SetVal(c, r, value);
                continue;
            case TAscCell::Imputed:
                NumericData->SetVal(c, r, value);
                state = csImputed;
                continue;
            case TAscCell::NoNumber:
                state = csNoNumber;
                continue;
            case TAscCell::Empty:
                state = csEmpty;
                continue;
            case TAscCell::Bad:
                result = -6;
                lastRow = r;
                break;
            }
            break;
        }
    }
    Resize(nc, lastRow);

    if (Header.NominalVars)
        ReadAscDefinitions(Source, [this](const TAscDefinition& def) {
            const TMScaleType level = AscLevel(def.Level);
            if (level == stInterval)
                return; // "Interval", "Unknown" and other words leave the column
            SetMScaleType(def.Column, level);
            ForEachAscID(def.Items,
                         [&](int k, const QString& id) { SetNominalID(def.Column, k, id); });
        });
    return result;
}

int TDataTable::ImportASC(const QString& FName) {
    if (!FileExists(FName))
        return -8;
    return ImportASCFrom([&](TAscHeader& header) { return ReadAscHeader(FName, header); },
                         [&](const TAscHeader& header) {
                             return ReadAscFileBody(FName, [&](TAscSource& source) {
                                 return ImportASCBody(source, header);
                             });
                         });
}

int TDataTable::ImportASC(QIODevice* InStream) {
    if (InStream == nullptr)
        return 0;
    return ImportASCFrom([&](TAscHeader& header) { return ReadAscHeader(*InStream, header); },
                         [&](const TAscHeader& header) {
                             TAscStreamSource source(*InStream);
                             return ImportASCBody(source, header);
                         });
}

int TDataTable::ImportASC(TClipboard* ClipBd) {
    return ReadClipboardText(ClipBd, [this](QIODevice& stream) { return ImportASC(&stream); });
}
