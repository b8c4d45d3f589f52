// The text extractor: the commands, their errors, emitted values and the
// trace file.

#include "Dud_math2.h"

#include "Math2TestSupport.h"
#include "RtlDateTime.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using math2_test::RaisedMessage;

struct TEmitted {
    QString Label;
    Variant Value;
    TEmitType Type;
};

// An extractor that records what it emits; the script's last command can emit
// a variable to show it.
class Extract {
public:
    Extract(const QString& source, const QString& script) {
        FExtractor.SetSourceString(source);
        FExtractor.SetExtractionCommands(script);
        FExtractor.OnEmit = [this](TObject* sender, const QString& label, Variant& value,
                                   TEmitType type) {
            EXPECT_EQ(sender, &FExtractor);
            Emitted.push_back({label, value, type});
        };
    }
    bool Run() { return FExtractor.Execute(); }
    // The message of the EDudMath2Error that running raises.
    QString Error() {
        return RaisedMessage<EDudMath2Error>([this] { Run(); });
    }
    TExtractor& Extractor() { return FExtractor; }
    std::vector<TEmitted> Emitted;

private:
    TExtractor FExtractor;
};

TEST(TExtractor, SevenLineScriptEmitsHumidityAndTemperature) {
    Extract e(QStringLiteral("T=21.5 H=40"),
              QStringLiteral("find(1,'H=')\ninc(2)\ncopy(2,h)\npos(3)\ncopyuntil(' ',t)\r\n"
                             "emit(humid=h*1:etdouble)\nemit(temp=t:etdouble)\n"));
    EXPECT_TRUE(e.Run());
    ASSERT_EQ(e.Emitted.size(), 2u);
    EXPECT_EQ(e.Emitted[0].Label, "humid");
    EXPECT_TRUE(e.Emitted[0].Value == Variant(40.0));
    EXPECT_EQ(e.Emitted[0].Type, etDouble);
    EXPECT_EQ(e.Emitted[1].Label, "temp");
    EXPECT_TRUE(e.Emitted[1].Value == Variant("21.5"));
    EXPECT_EQ(e.Emitted[1].Type, etDouble);

    // The position after the script: emit it through a last command.
    Extract p(QStringLiteral("T=21.5 H=40"),
              QStringLiteral("find(1,'H=');inc(2);copy(2,h);pos(3);copyuntil(' ',t);"
                             "copy(1,c);emit(c=c)"));
    EXPECT_TRUE(p.Run());
    ASSERT_EQ(p.Emitted.size(), 1u);
    EXPECT_TRUE(p.Emitted[0].Value == Variant("H")); // the character at 8
}

// The position after a script, read through the character that copy(1,...)
// takes there ("" past the end).
QString CharAfter(const QString& source, const QString& script) {
    Extract e(source, script + QStringLiteral("\ncopy(1,zz)\nemit(r=zz)"));
    try {
        e.Run();
    } catch (const EDudMathExp&) {
        return QString(); // empty text: undefined for the evaluator
    }
    return e.Emitted.empty() ? QStringLiteral("?") : e.Emitted[0].Value.ToString();
}

TEST(TExtractor, PositionCommandsStayInsideTheSource) {
    const QString ten = QStringLiteral("0123456789");
    struct Case {
        const char* Script;
        const char* Char;
    };
    const Case cases[] = {
        {"pos(0)", "0"},           {"pos(3)", "2"},         {"pos(1000)", ""},
        {"pos(5)\ninc(-50)", "0"}, {"pos(5)\ninc(2)", "6"}, {"inc(99)", ""},
        {"find(2,'5')", "0"},      {"find(1,'56')", "5"},   {"pos(7)\nfind(1,'5')", "6"},
        {"find(0,'5')", "0"},      {"copy(3,a)", "3"},      {"copyuntil('4',a)", "5"},
        {"copyuntil('x',a)", ""},  {"copyuntil(x,a)", "0"}, // no quotes: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        EXPECT_EQ(CharAfter(ten, QString::fromLatin1(c.Script)), QString::fromLatin1(c.Char));
    }
}

TEST(TExtractor, VariablesFromCopyAssignCalcAndCase) {
    struct Case {
        const char* Script;
        Variant Value;
    };
    const Case cases[] = {
        {"assign(x='abc')", Variant("abc")},
        {"assign(x=2,5)", Variant(2.5)},
        {"assign(x=abc)", Variant(0.0)},
        {"assign(x= 'abc')", Variant(0.0)},
        {"assign(x=1e3)", Variant(1000.0)},
        {"pos(3)\ncopy(4,x)", Variant("Abc ")},
        {"copyuntil('C',x)", Variant("xyAb")}, // delimiter found without regard to case
        {"assign(a=2)\nassign(b=3)\ncalc(x=a*b)", Variant(6.0)},
        {"assign(a1=2)\nassign(a2=3)\ncalc(x=sum(a1:2))", Variant(5.0)},
        {"copy(5,x)\nmakeuc(x)", Variant("XYABC")},
        {"copy(5,x)\nmakelc(X)", Variant("xyabc")},
        {"assign(x=7)\nmakelc(x)", Variant(7.0)},
        {"makeuc($SourceString)\ncopy(3,x)", Variant("XYA")},
        {"assign(y='abc')\nstrcomp(x = y, 'abc')", Variant(true)},
        {"assign(y='abc')\nstrcomp(x=y,'ABC')", Variant(false)},
        {"assign(y=2.5)\nstrcomp(x=y,'2.5')", Variant(true)},
        {"strcomp(x=nothing,'')", Variant(false)},
        {"# a comment (with x)\nassign(x=1);", Variant(1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        Extract e(QStringLiteral("xyAbc def"), QString::fromLatin1(c.Script) + "\nemit(r=x)");
        e.Run();
        ASSERT_EQ(e.Emitted.size(), 1u);
        EXPECT_EQ(e.Emitted[0].Value.VarType(), c.Value.VarType());
        EXPECT_TRUE(e.Emitted[0].Value == c.Value) << e.Emitted[0].Value.ToString().toStdString();
    }
}

TEST(TExtractor, EmitTypeHints) {
    Extract e(QString(), QStringLiteral("emit(a=1:etInteger)\nemit(b=1:etboolean)\n"
                                        "emit(c=1:etstring)\nemit(d=1:etDateTime)\n"
                                        "emit(e=1:etuser2)\nemit(f=1:unknown)\nemit( g =1)"));
    EXPECT_TRUE(e.Run());
    const std::vector<std::pair<QString, TEmitType>> expected = {
        {"a", etInteger}, {"b", etBoolean}, {"c", etString},  {"d", etDatetime},
        {"e", etUser2},   {"f", etDefault}, {"g ", etDefault}};
    ASSERT_EQ(e.Emitted.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(e.Emitted[i].Label, expected[i].first);
        EXPECT_EQ(e.Emitted[i].Type, expected[i].second);
    }
}

TEST(TExtractor, ScanDateTimeReadsAtThePosition) {
    Extract e(QStringLiteral("at 2024-03-31 14:05:09 UTC"),
              QStringLiteral("pos(4)\nscandatetime('yyyy-MM-dd HH:mm:ss', d)\ncopy(4,y)\n"
                             "emit(d=d)\nemit(y=y)"));
    EXPECT_TRUE(e.Run());
    ASSERT_EQ(e.Emitted.size(), 2u);
    EXPECT_NEAR(e.Emitted[0].Value.RealValue(), EncodeDateTime(2024, 3, 31, 14, 5, 9, 0), 1e-9);
    EXPECT_TRUE(e.Emitted[1].Value == Variant("2024")); // the position did not move
}

TEST(TExtractor, ScriptErrorsNameTheCommand) {
    struct Case {
        const char* Script;
        const char* Message;
    };
    const Case cases[] = {
        {"pos 3", "Component \"X\": missing parameters in command \"pos 3\""},
        {"pos(3", "Component \"X\": unmatched paranthesis in command \"pos(3\""},
        {"POS(3)", "Component \"X\": command \"POS\" is unknown"},
        {"copy(0,x)", "Component \"X\": invalid number of characters in command \"copy\""},
        {"copy(3,1x)", "Component \"X\": invalid variable name in command \"copy\""},
        {"copyuntil(' ',_x)", "Component \"X\": invalid variable name in command \"copy\""},
        {"assign(1=2)", "Component \"X\": invalid variable name in command \"copy\""},
        {"calc(=2)", "Component \"X\": invalid variable name in command \"calc\""},
        {"strcomp(r=x)", "Component \"X\": invalid parameters in command \"strcopy\""},
        {"scandatetime('yyyy',9)",
         "Component \"X\": invalid variable name in command \"scandatatime\""},
        {"scandatetime('yyyy-MM-dd',d)",
         "Component \"X\": scandatetime received invalid string (\"abc\")"},
        {"copyuntil(';',t)", "Component \"X\": unmatched paranthesis in command \"copyuntil(';\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        Extract e(QStringLiteral("abc"), QString::fromLatin1(c.Script));
        e.Extractor().SetName(QStringLiteral("X"));
        EXPECT_EQ(e.Error(), QString::fromLatin1(c.Message));
    }
    // An impossible date is the scanner's error too.
    Extract d(QStringLiteral("2023-02-30"), QStringLiteral("scandatetime('yyyy-MM-dd',d)"));
    EXPECT_EQ(d.Error(), "Component \"\": scandatetime received invalid string (\"2023-02-30\")");
}

TEST(TExtractor, EvaluatorErrorsPassUnchanged) {
    Extract undefinedName(QString(), QStringLiteral("calc(y=z+1)"));
    EXPECT_EQ(RaisedMessage<EDudMathExp>([&] { undefinedName.Run(); }),
              "Component \"\": undefined variable \"z\"");

    // An empty text is undefined as well.
    Extract empty(QString(), QStringLiteral("assign(z='')\ncalc(y=z+1)"));
    EXPECT_EQ(RaisedMessage<EDudMathExp>([&] { empty.Run(); }),
              "Component \"\": undefined variable \"z\"");

    // emit cuts its expression at the ":" of the range.
    Extract range(QString(), QStringLiteral("assign(x1=1)\nemit(s=sum(x1:3))"));
    try {
        range.Run();
        ADD_FAILURE();
    } catch (const EDudMathExp& e) {
        EXPECT_EQ(e.HelpContext(), 115);
    }
    Extract calc(QString(),
                 QStringLiteral("assign(x1=1)\nassign(x2=2)\nassign(x3=3)\ncalc(s=sum(x1:3))\n"
                                "emit(s=s)"));
    EXPECT_TRUE(calc.Run());
    ASSERT_EQ(calc.Emitted.size(), 1u);
    EXPECT_TRUE(calc.Emitted[0].Value == Variant(6.0));
}

TEST(TExtractor, ExitOnStopsAfterItsCommand) {
    const QString script =
        QStringLiteral("copy(3,x)\nstrcomp(r=x,'abc')\nexiton(r)\nemit(after=1)");
    Extract stops(QStringLiteral("abc"), script);
    EXPECT_FALSE(stops.Run());
    EXPECT_TRUE(stops.Emitted.empty());
    Extract goesOn(QStringLiteral("abd"), script);
    EXPECT_TRUE(goesOn.Run());
    EXPECT_EQ(goesOn.Emitted.size(), 1u);
    // A number or a missing variable does not stop.
    Extract number(QString(), QStringLiteral("assign(r=1)\nexiton(r)\nexiton(none)\nemit(a=1)"));
    EXPECT_TRUE(number.Run());
    EXPECT_EQ(number.Emitted.size(), 1u);
}

TEST(TExtractor, EmptyScriptAndRerun) {
    Extract empty(QStringLiteral("abc"), QStringLiteral("  \n\n \r\n"));
    EXPECT_TRUE(empty.Run());
    EXPECT_TRUE(empty.Emitted.empty());

    // Each run starts at position 1 without variables.
    Extract twice(QStringLiteral("abc"), QStringLiteral("inc(1)\ncopy(1,x)\nemit(x=x)"));
    EXPECT_TRUE(twice.Run());
    EXPECT_TRUE(twice.Run());
    ASSERT_EQ(twice.Emitted.size(), 2u);
    EXPECT_TRUE(twice.Emitted[1].Value == Variant("b"));
}

TEST(TExtractor, TraceFileRecordsEveryStep) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString traceName = dir.filePath(QStringLiteral("trace.txt"));
    SetClock([] { return EncodeDateTime(2026, 1, 2, 3, 4, 5, 0); });
    Extract e(QStringLiteral("T=21.5 H=40"),
              QStringLiteral("# first\nfind(1,'H=');inc(2)\ncopy(2,H)\nassign(Unit='%')\n"
                             "calc(v = h * 2)\nstrcomp(s=unit,'%')\nmakeuc(unit)\n"
                             "exiton(none)\nemit(out=v:etdouble)"));
    e.Extractor().SetDebugFileName(traceName);
    EXPECT_TRUE(e.Run());
    SetClock({});
    QFile f(traceName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n');
    const QStringList expected = {
        "",
        "------------ 2026-01-02  03:04:05 ------------",
        "Source data to be interpreted: T=21.5 H=40",
        "Execute \"# first\"",
        "Execute \"find(1,'H=');\"",
        "  ... FSPos=8",
        "Execute \"inc(2)\"",
        "  ... FSPos=10",
        "Execute \"copy(2,H)\"",
        "  ... FSPos=12",
        "  ... H=40",
        "Execute \"assign(Unit='%')\"",
        "  ... FSPos=12",
        "  ... Unit='%'",
        "Execute \"calc(v = h * 2)\"",
        "  ... v=80",
        "  ... variables used for calc: ",
        "       h=40",
        "       unit=%",
        "       v=80",
        "Execute \"strcomp(s=unit,'%')\"",
        "  ... s=TRUE",
        "Execute \"makeuc(unit)\"",
        "  ... unit=%",
        "Execute \"exiton(none)\"",
        "  ... none=",
        "Execute \"emit(out=v:etdouble)\"",
        "  ... result: out=80",
        "  ... variables used for emit: ",
        "       h=40",
        "       unit=%",
        "       v=80",
        "       s=True",
        "",
    };
    EXPECT_EQ(lines, expected);

    // Errors leave their own trace line before raising.
    QFile::remove(traceName);
    SetClock([] { return EncodeDateTime(2026, 1, 2, 3, 4, 5, 0); });
    Extract bad(QStringLiteral("no date here"), QStringLiteral("scandatetime('yyyy',d)"));
    bad.Extractor().SetDebugFileName(traceName);
    EXPECT_FALSE(bad.Error().isEmpty());
    SetClock({});
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_TRUE(QString::fromLatin1(f.readAll())
                    .endsWith("  ... FSPos=1 scandatetime received invalid string (\"no date "
                              "here\") error=-3\n"));
}

} // namespace
