// Extraction scripts: a small line language that walks an input stream and
// cuts, converts and inserts bytes into an output memory stream.

#include "Dud_streams.h"

#include "Dud_math1.h"
#include "Dud_streams_detail.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"

#include "RtlDateTime.h"
#include "RtlTextFile.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace {

using dud_streams::WriteBytes;

constexpr qint64 CopyBlockSize = 1024;
constexpr int TableLines = 16;     // lines of a conversion-table file
constexpr int EntriesPerLine = 16; // table entries per line

// The marks outlive a run: a script may set them and a later one use them.
std::array<std::int32_t, 10> Marks{};

bool IsIndex(int n) {
    return n >= 0 && n <= 9;
}

bool IsByte(int n) {
    return n >= 0 && n <= 255;
}

// The first lines of a conversion-table file; none when it cannot be read.
std::optional<QStringList> ReadTableLines(const QString& fileName) {
    try {
        return ReadTextFileLines(fileName, TableLines);
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

enum class TCommand {
    None,
    IncPos,
    ResetPos,
    Find,
    FindWithin,
    Insert,
    InsertByte,
    InsertDate,
    DelLast,
    CopyRel,
    CopyAbs,
    CopyAll,
    EndPos,
    SetMark,
    MoveTo,
    MakeUpper,
    MakeLower,
    NoConversion,
    ConvertByte,
    LoadConvTab,
    Label,
    Loop,
    IfFound,
    IfNotFound
};

struct TCommandName {
    const char16_t* Word;
    TCommand Command;
};

constexpr TCommandName CommandNames[] = {
    {u"incpos", TCommand::IncPos},
    {u"resetpos", TCommand::ResetPos},
    {u"find", TCommand::Find},
    {u"findwithin", TCommand::FindWithin},
    {u"insert", TCommand::Insert},
    {u"insertbyte", TCommand::InsertByte},
    {u"insertdate", TCommand::InsertDate},
    {u"dellast", TCommand::DelLast},
    {u"copyrel", TCommand::CopyRel},
    {u"copyabs", TCommand::CopyAbs},
    {u"copyall", TCommand::CopyAll},
    {u"endpos", TCommand::EndPos},
    {u"setmark", TCommand::SetMark},
    {u"moveto", TCommand::MoveTo},
    {u"makeupper", TCommand::MakeUpper},
    {u"makelower", TCommand::MakeLower},
    {u"noconversion", TCommand::NoConversion},
    {u"convertbyte", TCommand::ConvertByte},
    {u"loadconvtab", TCommand::LoadConvTab},
    {u"label", TCommand::Label},
    {u"loop", TCommand::Loop},
    {u"iffound", TCommand::IfFound},
    {u"ifnotfound", TCommand::IfNotFound},
};

TCommand CommandOf(const QString& line) {
    const qsizetype blank = line.indexOf(u' ');
    const QString word =
        dud_stringl::AsciiLowerCopy(blank < 0 ? QStringView(line) : QStringView(line).left(blank));
    for (const TCommandName& c : CommandNames)
        if (word == QStringView(c.Word))
            return c.Command;
    return TCommand::None;
}

// A script line, prepared once per run.
struct TScriptLine {
    QString Text; // stripped, "$hh" resolved
    TCommand Command = TCommand::None;
    // What the skipping of a conditional block looks for in the stripped,
    // lower-cased line as written.
    bool HasEndif = false;
    bool HasIf = false;
};

using TConversionTable = std::array<std::uint8_t, 256>;

TConversionTable IdentityTable() {
    TConversionTable t{};
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = std::uint8_t(i);
    return t;
}

class TScriptRun {
public:
    TScriptRun(QIODevice& input, QBuffer& output, const QStringList& script);
    void Run();

private:
    // Each returns the index of the line to run next.
    int Execute(int index);
    int Loop(const QString& line, int index);
    int SkipBlock(int index) const;

    // The number at a column of the line, and the one directly after it.
    static int Arg(const QString& line, int column);
    static std::pair<int, int> Args(const QString& line, int column);

    qint64 LastPos() const { return std::max<qint64>(FSize - 1, 0); }
    void SetPos(qint64 pos);
    // Reads up to max bytes from the position, which moves past them.
    qint64 Read(char* buffer, qint64 max);
    void Copy(qint64 count);
    // Searches up to (not including) the position limit; see the header.
    void Find(const QString& text, qint64 limit);
    void DelLast(int n);
    void LoadConversionTable(const QString& fileName);
    void Write(const char* data, qint64 size) { WriteBytes(FOut, data, size); }

    QIODevice& FIn;
    QBuffer& FOut;
    std::vector<TScriptLine> FLines;
    qint64 FSize = 0;
    qint64 FPos = 0;
    TConversionTable FTable = IdentityTable();
    bool FFound = false;
    std::array<int, 10> FLabels;
    std::array<qint64, 10> FLabelPos{};
    std::array<qint64, 10> FCounters{};
    // Per loop index, for the loops with m = 0: the positions at which their
    // passes began since the label line last ran.
    std::array<std::set<qint64>, 10> FPassStarts;
};

TScriptRun::TScriptRun(QIODevice& input, QBuffer& output, const QStringList& script)
    : FIn(input), FOut(output), FSize(std::max<qint64>(input.size(), 0)) {
    FLabels.fill(-1);
    FLines.reserve(std::size_t(script.size()));
    for (const QString& raw : script) {
        TScriptLine line;
        line.Text = dud_streams::PrepareScriptLine(raw);
        line.Command = CommandOf(line.Text);
        const QString folded = dud_stringl::AsciiLowerCopy(StripLTBlanks(raw));
        line.HasEndif = folded.contains(u"endif");
        line.HasIf = folded.contains(u"iffound") || folded.contains(u"ifnotfound");
        FLines.push_back(std::move(line));
    }
    SetPos(input.pos());
}

void TScriptRun::Run() {
    const int count = int(FLines.size());
    for (int i = 0; i < count;)
        i = Execute(i);
    FOut.seek(0);
}

int TScriptRun::Arg(const QString& line, int column) {
    return ScanDecimal(line, column);
}

std::pair<int, int> TScriptRun::Args(const QString& line, int column) {
    const int n = ScanDecimal(line, column);
    const int m = ScanDecimal(line, column);
    return {n, m};
}

void TScriptRun::SetPos(qint64 pos) {
    FPos = std::clamp<qint64>(pos, 0, FSize);
    FIn.seek(FPos);
}

qint64 TScriptRun::Read(char* buffer, qint64 max) {
    if (max <= 0 || FPos >= FSize || !FIn.seek(FPos))
        return 0;
    const qint64 got = std::max<qint64>(FIn.read(buffer, max), 0);
    FPos += got;
    return got;
}

void TScriptRun::Copy(qint64 count) {
    char block[CopyBlockSize];
    while (count > 0) {
        const qint64 got = Read(block, std::min(count, CopyBlockSize));
        if (got == 0)
            break;
        for (qint64 i = 0; i < got; ++i)
            block[i] = char(FTable[std::uint8_t(block[i])]);
        Write(block, got);
        count -= got;
    }
}

void TScriptRun::Find(const QString& text, qint64 limit) {
    const QString needle = dud_stringl::AsciiLowerCopy(text);
    FFound = true;
    if (needle.isEmpty())
        return;
    const qint64 start = FPos;
    limit = std::min(limit, FSize);
    qsizetype matched = 0;
    char block[CopyBlockSize];
    while (FPos < limit) {
        const qint64 blockStart = FPos;
        const qint64 got = Read(block, std::min(limit - FPos, CopyBlockSize));
        if (got == 0)
            break;
        for (qint64 i = 0; i < got; ++i) {
            const QChar c = dud_stringl::AsciiLower(QChar(std::uint8_t(block[i])));
            // A mismatching byte starts the comparison afresh with the next one.
            if (c != needle[matched]) {
                matched = 0;
                continue;
            }
            if (++matched == needle.size()) {
                SetPos(blockStart + i + 1);
                return;
            }
        }
    }
    FFound = false;
    SetPos(start);
}

void TScriptRun::DelLast(int n) {
    if (n < 0)
        return;
    const qint64 size = std::max<qint64>(FOut.pos() - n, 0);
    FOut.buffer().resize(size);
    FOut.seek(std::min(FOut.pos(), size));
}

void TScriptRun::LoadConversionTable(const QString& fileName) {
    // File names are case-sensitive here: the name as written comes first.
    std::optional<QStringList> lines = ReadTableLines(fileName);
    if (const QString lower = dud_stringl::AsciiLowerCopy(fileName); !lines && lower != fileName)
        lines = ReadTableLines(lower);
    if (!lines)
        return;
    for (int k = 0; k < TableLines && k < lines->size(); ++k) {
        const QString& text = (*lines)[k];
        const qsizetype n = text.size();
        qsizetype i = 0;
        for (int e = 0; e < EntriesPerLine; ++e) {
            while (i < n && text[i] == u' ')
                ++i;
            if (i >= n || !IsHexChar(text[i]))
                break;
            int position = int(i) + 1;
            const int value = ScanHex(text, position);
            i = position - 1;
            if (IsByte(value))
                FTable[std::size_t(k * EntriesPerLine + e)] = std::uint8_t(value);
        }
    }
}

int TScriptRun::Loop(const QString& line, int index) {
    const auto [n, m] = Args(line, 6);
    if (!IsIndex(n))
        return index + 1;
    ++FCounters[std::size_t(n)];
    const int target = FLabels[std::size_t(n)] + 1; // the first line when unset
    bool again = (m == 0 || FCounters[std::size_t(n)] < m) && FPos < FSize - 1;
    if (again && m == 0) {
        // A pass that comes back to a position where one began could repeat
        // forever. The starts are forgotten only when the label line runs
        // again (an enclosing loop enters this one afresh), so that loops
        // without a label, or crossing each other, cannot multiply their passes.
        std::set<qint64>& starts = FPassStarts[std::size_t(n)];
        if (starts.empty() && target > 0)
            starts.insert(FLabelPos[std::size_t(n)]);
        again = starts.insert(FPos).second;
    }
    return again ? target : index + 1;
}

int TScriptRun::SkipBlock(int index) const {
    int depth = 1;
    const int count = int(FLines.size());
    for (int i = index + 1; i < count; ++i) {
        if (FLines[std::size_t(i)].HasEndif && --depth == 0)
            return i + 1;
        if (FLines[std::size_t(i)].HasIf)
            ++depth;
    }
    return count;
}

int TScriptRun::Execute(int index) {
    const QString& line = FLines[std::size_t(index)].Text;
    switch (FLines[std::size_t(index)].Command) {
    case TCommand::None:
        break;
    case TCommand::IncPos:
        SetPos(std::clamp<qint64>(FPos + Arg(line, 8), 0, LastPos()));
        break;
    case TCommand::ResetPos:
        SetPos(0);
        break;
    case TCommand::Find:
        Find(line.mid(5), FSize);
        break;
    case TCommand::FindWithin: {
        int column = 12;
        const int n = ScanDecimal(line, column);
        Find(StripLTBlanks(line.mid(column - 1)), FPos + n);
        break;
    }
    case TCommand::Insert:
        WriteStringStream(FOut, line.mid(7));
        break;
    case TCommand::InsertByte:
        if (const int n = Arg(line, 12); IsByte(n)) {
            const char b = char(n);
            Write(&b, 1);
        }
        break;
    case TCommand::InsertDate:
        WriteStringStream(FOut, FormatDateTime(StripLTBlanks(line.mid(11)), Now()));
        break;
    case TCommand::DelLast:
        DelLast(Arg(line, 9));
        break;
    case TCommand::CopyRel:
        Copy(std::min<qint64>(Arg(line, 9), FSize - FPos - 1));
        break;
    case TCommand::CopyAbs:
        if (const auto [n, m] = Args(line, 9); IsIndex(n) && IsIndex(m)) {
            const std::int32_t from = Marks[std::size_t(n)];
            const std::int32_t to = Marks[std::size_t(m)];
            SetPos(from);
            Copy(qint64(to) - from + 1);
            SetPos(to);
        }
        break;
    case TCommand::CopyAll:
        SetPos(0);
        Copy(FSize);
        SetPos(LastPos());
        break;
    case TCommand::EndPos:
        SetPos(LastPos());
        break;
    case TCommand::SetMark:
        if (const int n = Arg(line, 9); IsIndex(n))
            Marks[std::size_t(n)] =
                std::int32_t(std::min<qint64>(FPos, std::numeric_limits<std::int32_t>::max()));
        break;
    case TCommand::MoveTo:
        if (const int n = Arg(line, 8); IsIndex(n))
            SetPos(Marks[std::size_t(n)]);
        break;
    case TCommand::MakeUpper:
        FTable = IdentityTable();
        for (int c = 'a'; c <= 'z'; ++c)
            FTable[std::size_t(c)] = std::uint8_t(c - 32);
        break;
    case TCommand::MakeLower:
        FTable = IdentityTable();
        for (int c = 'A'; c <= 'Z'; ++c)
            FTable[std::size_t(c)] = std::uint8_t(c + 32);
        break;
    case TCommand::NoConversion:
        FTable = IdentityTable();
        break;
    case TCommand::ConvertByte:
        if (const auto [n, m] = Args(line, 13); IsByte(n) && IsByte(m))
            FTable[std::size_t(n)] = std::uint8_t(m);
        break;
    case TCommand::LoadConvTab:
        LoadConversionTable(line.mid(12));
        break;
    case TCommand::Label:
        if (const int n = Arg(line, 7); IsIndex(n)) {
            FLabels[std::size_t(n)] = index;
            FLabelPos[std::size_t(n)] = FPos;
            FPassStarts[std::size_t(n)].clear();
        }
        break;
    case TCommand::Loop:
        return Loop(line, index);
    case TCommand::IfFound:
        return FFound ? index + 1 : SkipBlock(index);
    case TCommand::IfNotFound:
        return FFound ? SkipBlock(index) : index + 1;
    }
    return index + 1;
}

} // namespace

QString dud_streams::PrepareScriptLine(const QString& Line) {
    QString line = StripLTBlanks(Line);
    qsizetype i = line.indexOf(u'$');
    while (i >= 0 && i + 2 < line.size()) {
        int position = 1;
        const int code = ScanHex(line.mid(i + 1, 2), position);
        line.replace(i, 3, QChar(char16_t(code)));
        i = line.indexOf(u'$', i);
    }
    return line;
}

void ExtractFromStream(QIODevice& Input, QBuffer& Output, const QStringList& Script) {
    if (!Output.isWritable())
        throw EWriteError(QStringLiteral("Stream write error"));
    TScriptRun(Input, Output, Script).Run();
}
