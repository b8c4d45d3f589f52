// Fuzz target: the extraction scripts (ExtractFromStream) and the stream
// search and replace (SearchAndReplace).
// Data after the option byte: script lines (LF-separated), NUL, the input
// bytes, NUL, then the expression, the template and the condition text of
// SearchAndReplace on three lines; its text is the same input. Option byte:
// bit 0 ignore case, bits 1-3 the condition token, bits 4-6 the condition
// mode. Script lines that load a conversion table (a file) are left out, and
// so are the loop lines that would let the script ask for more than
// MaxLoopPasses passes: nested loops multiply their passes (a loop counted to
// m up to m, a loop without a count up to one per input position), which is
// asked-for work, not a hang, and would only slow the search down.

#include "FuzzTarget.h"

#include "Dud_base.h"
#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_streams_detail.h"

#include <QBuffer>

#include <algorithm>

namespace {

// The passes all loops of a script may ask for together, as if each were
// nested in the ones before it.
constexpr qint64 MaxLoopPasses = qint64(1) << 20;

// Whether the script keeps the line; Passes carries the product of the
// passes of the loops kept so far, over an input of InputBytes bytes.
bool Kept(const QString& line, qsizetype InputBytes, qint64& Passes) {
    const QString prepared = dud_streams::PrepareScriptLine(line);
    const QString word = prepared.section(u' ', 0, 0).toLower();
    if (word == u"loadconvtab")
        return false;
    if (word == u"loop") {
        int column = 6;
        ScanDecimal(prepared, column);
        const int m = ScanDecimal(prepared, column);
        const qint64 loopPasses = m == 0 ? qint64(InputBytes) + 1 : std::max(m, 1);
        if (loopPasses > MaxLoopPasses / Passes)
            return false;
        Passes *= loopPasses;
    }
    return true;
}

void RunScript(const QByteArray& script, const QByteArray& data) {
    QStringList lines;
    qint64 passes = 1;
    for (const QByteArray& raw : script.split('\n'))
        if (const QString line = QString::fromLatin1(raw); Kept(line, data.size(), passes))
            lines << line;
    QByteArray in = data;
    QBuffer input(&in);
    input.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer output(&out);
    output.open(QIODevice::ReadWrite);
    ExtractFromStream(input, output, lines);
    if (output.pos() != 0 || input.pos() < 0 || input.pos() > in.size() || in != data)
        __builtin_trap();
}

void RunReplace(std::uint8_t options, const QByteArray& args, const QByteArray& data) {
    const QList<QByteArray> parts = args.split('\n');
    const auto part = [&](int i) { return QString::fromLatin1(i < parts.size() ? parts[i] : ""); };
    QByteArray in = data;
    QBuffer input(&in);
    input.open(QIODevice::ReadOnly);
    const QByteArray before("before");
    QByteArray out = before;
    QBuffer output(&out);
    output.open(QIODevice::ReadWrite);
    const auto reverse = [](const QString&, QString& text) {
        std::reverse(text.begin(), text.end());
    };
    bool found = false;
    try {
        found = SearchAndReplace(input, output, part(0), part(1), options & 1, (options >> 1) & 7,
                                 (options >> 4) & 7, part(2), reverse);
    } catch (const EDudStringlError&) {
        if (out != before) // an invalid expression must leave the output alone
            __builtin_trap();
        return;
    }
    if (part(0).isEmpty() ? out != before : !found && out != data)
        __builtin_trap();
}

} // namespace

SORVAN_FUZZ_TARGET(stream_scripts) {
    const sorvan_fuzz::TInput in(data, size);
    const qsizetype cut1 = in.Rest.indexOf('\0');
    const QByteArray script = cut1 < 0 ? in.Rest : in.Rest.left(cut1);
    const QByteArray rest = cut1 < 0 ? QByteArray() : in.Rest.mid(cut1 + 1);
    const qsizetype cut2 = rest.indexOf('\0');
    const QByteArray input = cut2 < 0 ? rest : rest.left(cut2);
    const QByteArray args = cut2 < 0 ? QByteArray() : rest.mid(cut2 + 1);
    RunScript(script, input);
    RunReplace(in.Options, args, input);
    return 0;
}
