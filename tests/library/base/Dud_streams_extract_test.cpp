#include "Dud_streams.h"

#include "RtlDateTime.h"
#include "RtlExceptions.h"

#include "TempDirTest.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Runs the script (lines separated by '|') over the input; the output must
// come back positioned at 0. The input's position after the run goes to
// *inputPos when asked for.
QByteArray Extract(const QByteArray& input, const QString& script, qint64* inputPos = nullptr) {
    QByteArray in = input;
    QBuffer inBuffer(&in);
    inBuffer.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer outBuffer(&out);
    outBuffer.open(QIODevice::ReadWrite);
    ExtractFromStream(inBuffer, outBuffer, script.split(u'|'));
    EXPECT_EQ(outBuffer.pos(), 0);
    if (inputPos)
        *inputPos = inBuffer.pos();
    return out;
}

struct ScriptCase {
    const char* Why;
    QByteArray Input;
    const char* Script;
    QByteArray Output;
};

TEST(ExtractFromStream, ScriptCases) {
    const ScriptCase cases[] = {
        {"a field between two tags", "xx<name>Bob</name>",
         "find <name>|setmark 0|find </name>|incpos -8|setmark 1|copyabs 0 1", "Bob"},
        {"$hh gives the character of hexadecimal code hh", "", "insert $41$42", "AB"},
        {"a produced '$' counts again", "", "insert $2441", "A"},
        {"a '$' without two characters after it stays", "", "insert 5$|insert $4", "5$$4"},
        {"blanks around a line are stripped, $20 keeps one", "", "   insert a$20  ", "a "},
        {"makeupper converts copies, not insertions", "aZ1b", "makeupper|insert ab|copyall",
         "abAZ1B"},
        {"makelower, then noconversion", "aB", "makelower|copyall|noconversion|copyall", "abaB"},
        {"convertbyte maps one byte; out-of-range pairs are ignored", "abc",
         "convertbyte 97 120|convertbyte 300 65|convertbyte 98 -1|copyall", "xbc"},
        {"dellast drops the last bytes written", "", "insert abc|dellast 2", "a"},
        {"dellast never makes the size negative", "", "insert ab|dellast 5|insert c", "c"},
        {"a negative dellast changes nothing", "", "insert ab|dellast -3|insert c", "abc"},
        {"insertbyte writes bytes 0..255 only", "",
         "insertbyte 65|insertbyte 256|insertbyte -1|insertbyte 66", "AB"},
        {"the mismatching byte is not compared again", "aaab",
         "find aab|iffound|insert yes|endif|ifnotfound|insert no|endif", "no"},
        {"find compares without regard to case", "xABcd", "find Ab|copyrel 1", "c"},
        {"a failed find keeps the position", "abcdef", "incpos 2|find zz|copyrel 2", "cd"},
        {"findwithin searches its window only", "abcd",
         "findwithin 2 c|ifnotfound|insert -|endif|findwithin 3 c|incpos -1|copyrel 1", "-c"},
        {"copyrel never copies the last byte", "abcd", "copyrel 100", "abc"},
        {"copyrel of zero or less copies nothing", "abcd", "copyrel 0|copyrel -3|copyrel 1", "a"},
        {"endpos stands on the last byte", "abcd",
         "endpos|setmark 0|resetpos|setmark 1|copyabs 1 0", "abcd"},
        {"copyabs backwards copies nothing", "abcd",
         "incpos 3|setmark 0|resetpos|setmark 1|"
         "copyabs 0 1|copyrel 1",
         "a"},
        {"incpos is held in 0..size-1", "abc", "incpos 99|copyall|incpos -99|copyrel 1", "abca"},
        {"marks outside 0..9 are ignored", "abc",
         "setmark 0|incpos 1|setmark 10|moveto 10|"
         "moveto 0|copyrel 1",
         "a"},
        {"a counted loop runs its body that many times", "abcdef", "label 0|insert x|loop 0 3",
         "xxx"},
        {"a counted loop ends early at the last byte", "abc", "label 0|incpos 1|insert x|loop 0 5",
         "xx"},
        {"m = 0 repeats until the last byte", "xaxaxa",
         "label 0|find a|iffound|insert A|endif|loop 0 0", "AAA"},
        {"m = 0 ends after a pass that left the position", "abc", "label 0|insert x|loop 0 0", "x"},
        {"m = 0 ends when the position comes round again", "abccc",
         "label 0|find b|ifnotfound|resetpos|endif|insert x|loop 0 0", "xx"},
        {"entering a loop through its label again starts it afresh", "xaxab",
         "label 1|label 0|find a|iffound|insert A|endif|loop 0 0|resetpos|loop 1 3", "AAAAAA"},
        {"a loop without its label starts at the first line", "abcdef", "insert x|loop 4 2", "xx"},
        {"loop counters are not reset when a loop ends", "abcdef",
         "label 1|label 0|insert x|loop 0 2|insert -|loop 1 3", "xx-x-x-"},
        {"iffound skips nested blocks", "abc",
         "find zz|iffound|insert a|iffound|insert b|endif|insert c|endif|insert d", "d"},
        {"ifnotfound skips when found", "abc", "find b|ifnotfound|insert a|endif|insert d", "d"},
        {"stray endif, comments and unknown commands are ignored", "abc",
         "endif|bogus 1|# insert q|insertx q|insert a", "a"},
        {"an empty input keeps every position at 0", "",
         "incpos 5|endpos|copyall|copyrel 3|find x|setmark 0|label 0|loop 0 0|insert e", "e"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.Why);
        EXPECT_EQ(Extract(c.Input, QString::fromLatin1(c.Script)), c.Output);
    }
}

TEST(ExtractFromStream, LoopsWithoutLabelsDoNotMultiplyTheirPasses) {
    // Each loop jumps to the first line and the position goes back to 0
    // between them: were the pass starts of a loop forgotten when it ends,
    // every loop would rerun all before it, some 29^5 passes. Loop 1 runs its
    // 29 passes, every later loop one more.
    const QByteArray out = Extract(QByteArray(30, 'a'),
                                   QStringLiteral("insert x|incpos 1|loop 1 0|"
                                                  "resetpos|loop 2 0|loop 3 0|loop 4 0|loop 5 0"));
    EXPECT_EQ(out, QByteArray(33, 'x'));
}

TEST(ExtractFromStream, FailedFindLeavesTheInputWhereTheSearchBegan) {
    qint64 pos = -1;
    Extract("abcdef", QStringLiteral("incpos 2|find zz"), &pos);
    EXPECT_EQ(pos, 2);
    Extract("abcdef", QStringLiteral("find cd"), &pos);
    EXPECT_EQ(pos, 4);
}

TEST(ExtractFromStream, MarksKeepTheirValuesFromOneRunToTheNext) {
    Extract("0123456789abc", QStringLiteral("incpos 10|setmark 5|resetpos|incpos 2|setmark 4"));
    // Mark 5 lies beyond this input: only what is there is copied.
    EXPECT_EQ(Extract("wxyz", QStringLiteral("copyabs 4 5")), "yz");
    EXPECT_EQ(Extract("wxyz", QStringLiteral("moveto 4|copyrel 1")), "y");
    // A mark beyond the input puts the position at its end.
    EXPECT_EQ(Extract("wxyz", QStringLiteral("moveto 5|find z|ifnotfound|insert -|endif")), "-");
}

TEST(ExtractFromStream, WritesAtTheOutputPosition) {
    QByteArray in("abc");
    QBuffer input(&in);
    input.open(QIODevice::ReadOnly);
    QByteArray out("0123");
    QBuffer output(&out);
    output.open(QIODevice::ReadWrite);
    output.seek(2);
    ExtractFromStream(input, output, {QStringLiteral("insert x"), QStringLiteral("copyrel 1")});
    EXPECT_EQ(out, "01xa");
    EXPECT_EQ(output.pos(), 0);
}

TEST(ExtractFromStream, InsertDateUsesTheClock) {
    SetClock([] { return EncodeDateTime(2024, 3, 31, 14, 5, 9, 0); });
    const QByteArray out = Extract("", QStringLiteral("insertdate  yyyy-mm-dd hh:nn:ss "));
    SetClock({});
    EXPECT_EQ(out, "2024-03-31 14:05:09");
}

TEST(ExtractFromStream, ReadOnlyOutputRaises) {
    QByteArray in("abc"), out;
    QBuffer input(&in), output(&out);
    input.open(QIODevice::ReadOnly);
    output.open(QIODevice::ReadOnly);
    EXPECT_THROW(ExtractFromStream(input, output, {QStringLiteral("copyall")}), EWriteError);
}

class ExtractConversionTable : public TTempDirTest {};

TEST_F(ExtractConversionTable, LoadsLinesOfSixteenEntries) {
    // Line 7 holds the entries 0x60..0x6F: 'a' becomes 'B', 'b' keeps its
    // entry (a number above 255), 'c' becomes 'C'; missing numbers change nothing.
    Write(QStringLiteral("Conv.TAB"), "\n\n\n\n\n\n60 42 1FF 43\n");
    const QString script = QStringLiteral("loadconvtab ") + Path(QStringLiteral("Conv.TAB")) +
                           QStringLiteral("|copyall");
    EXPECT_EQ(Extract("abcd", script), "BbCd");
}

TEST_F(ExtractConversionTable, TriesTheLowerCaseNameSecond) {
    Write(QStringLiteral("conv.tab"), "\n\n\n\n\n\n60 42\n");
    Write(QStringLiteral("Conv.tab"), "\n\n\n\n\n\n60 43\n");
    // A relative name, so that only the file's own name is folded.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path({})));
    const QByteArray asWritten = Extract("ab", QStringLiteral("loadconvtab Conv.tab|copyall"));
    const QByteArray folded = Extract("ab", QStringLiteral("loadconvtab CONV.TAB|copyall"));
    QDir::setCurrent(previous);
    EXPECT_EQ(asWritten, "Cb");
    EXPECT_EQ(folded, "Bb");
}

TEST_F(ExtractConversionTable, UnreadableFileIsIgnored) {
    const QString script = QStringLiteral("makeupper|loadconvtab ") +
                           Path(QStringLiteral("missing.tab")) + QStringLiteral("|copyall");
    EXPECT_EQ(Extract("ab", script), "AB");
    EXPECT_EQ(Extract("ab", QStringLiteral("loadconvtab ") + Path({}) + QStringLiteral("|copyall")),
              "ab");
}

} // namespace
