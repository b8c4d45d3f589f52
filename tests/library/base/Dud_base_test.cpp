#include "Dud_base.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <thread>

TEST(ResolveCSVDelimiter, MapsEachSeparatorAndNothingElse) {
    const struct {
        QChar ch;
        TCSVDelimiters expected;
    } cases[] = {
        {';', csvSemicolon}, {',', csvComma},   {':', csvColon},        {QChar(9), csvTab},
        {' ', csvUnknown},   {'a', csvUnknown}, {QChar(0), csvUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveCSVDelimiter(c.ch), c.expected) << "char code " << int(c.ch.unicode());
}

TEST(EnumNames, EveryEntrySpellsItsEnumerator) {
    // Spot the ends of each table: a shifted or missing entry shows at one of them.
    EXPECT_EQ(xmlBkgFill[bfTile], "bfTile");
    EXPECT_EQ(xmlBoundingBox[bbFaces], "bbFaces");
    EXPECT_EQ(xmlColorScheme[csSystem], "csSystem");
    EXPECT_EQ(xmlFigType[ftUserText], "ftUserText");
    EXPECT_EQ(xmlScaleType[sctYR], "sctYR");
    EXPECT_EQ(xmlVerticalAlignment[vaBottom], "vaBottom");
    EXPECT_EQ(xmlYearLength[ylYYYY], "ylYYYY");
    EXPECT_EQ(xmlDateOrder[doYYMMDD], "doYYMMDD");
    EXPECT_EQ(xmlDateForTime[dtAllTicks], "dtAllTicks");
    EXPECT_EQ(xmlShadowStyle[ssBox], "ssBox");
    EXPECT_EQ(xmlFrameStyle[fsEngraved], "fsEngraved");
    EXPECT_EQ(xmlTimeFormat[tfAMPM], "tfAMPM");
    EXPECT_EQ(xmlDirection[dirRightward], "dirRightward");
    EXPECT_EQ(xmlLanguage[lgSpanish], "lgSpanish");
    EXPECT_EQ(xmlMouseBoxState[msFinished], "msFinished");
    EXPECT_EQ(xmlZoomState[zsDrawWin], "zsDrawWin");
    EXPECT_EQ(xmlCrossHMode[chBox], "chBox");
    EXPECT_EQ(xmlTxtLblMode[tlsimple], "tlsimple");
    EXPECT_EQ(xmlTxtLblMode[tlShadow], "tlShadow");
    EXPECT_EQ(xmlTxtLblAttachMode[tlamBoth], "tlamBoth");
    EXPECT_EQ(xmlAlignment[taCenter], "taCenter");
    EXPECT_EQ(xmlFontStyle[fsStrikeOut], "fsStrikeOut");

    EXPECT_EQ(maZoomPanColors + 1, 19);
    const char* modes[] = {"maNone",        "maPan",        "maPanHoriz",     "maPanVert",
                           "maPanGrid",     "maRubberBand", "maZoom",         "maZoomWind",
                           "maZoomWindPos", "maZoomDrag",   "maDragCrossH",   "maDragLabel",
                           "maRotate",      "maRotAndZoom", "maRotXOnly",     "maRotZOnly",
                           "maSelectRect",  "maDrawMTrace", "maZoomPanColors"};
    for (int m = maNone; m <= maZoomPanColors; ++m)
        EXPECT_EQ(xmlMouseActMode[m], modes[m]);

    const char* kinds[] = {"rnum", "dnum", "snum", "inum", "lnum", "bool", "strg"};
    for (int k = rnum; k <= strg; ++k)
        EXPECT_EQ(xmlVarKind[k], kinds[k]);
}

TEST(NameTables, HoldTheLanguagesNames) {
    EXPECT_EQ(MonthLong[lgFrench][2], QString::fromUtf8("février "));
    EXPECT_EQ(MonthShort[lgGerman][1], QString::fromUtf8("Jän"));
    EXPECT_EQ(MonthLong[lgEnglish][12], "December");
    EXPECT_EQ(MonthLong[lgSpanish][5], "mayo");
    EXPECT_EQ(WeekDayShort[lgUnknown][7], "D07");
    EXPECT_EQ(WeekDayLong[lgSpanish][3], QString::fromUtf8("miércoles"));
    EXPECT_EQ(NumWords[lgFrench][1], "un");
    EXPECT_EQ(NumWords[lgGerman][12], QString::fromUtf8("zwölf"));
    EXPECT_EQ(NumWords[lgUnknown][0], "N00");
    EXPECT_EQ(LanguageID[lgGerman][lgFrench], QString::fromUtf8("französisch"));
    for (int l = lgUnknown; l <= lgSpanish; ++l) {
        EXPECT_EQ(LanguageID[lgUnknown][l], "???");
        EXPECT_EQ(LanguageID[l][lgUnknown], "???");
    }
    EXPECT_EQ(ISO639_2Char[lgGerman], "de");
    EXPECT_EQ(ISO639_3Char[lgFrench], "fre");

    // Length limits of the tables.
    for (int l = lgUnknown; l <= lgSpanish; ++l) {
        for (int m = 1; m <= 12; ++m) {
            EXPECT_LE(MonthShort[l][m].size(), 4);
            EXPECT_LE(MonthLong[l][m].size(), 10);
        }
        for (int d = 1; d <= 7; ++d) {
            EXPECT_LE(WeekDayShort[l][d].size(), 3);
            EXPECT_LE(WeekDayLong[l][d].size(), 10);
        }
        for (int n = 0; n <= 12; ++n)
            EXPECT_LE(NumWords[l][n].size(), 6);
    }
}

TEST(NameTables, HtmlEntitiesCoverLatin1UpperHalf) {
    EXPECT_EQ(HTMLLat1Entities.Count(), 96);
    EXPECT_EQ(HTMLLat1Entities[160], "&nbsp;");
    EXPECT_EQ(HTMLLat1Entities[169], "&copy;");
    EXPECT_EQ(HTMLLat1Entities[215], "&times;");
    EXPECT_EQ(HTMLLat1Entities[255], "&yuml;");
    QSet<QString> distinct;
    for (int c = 160; c <= 255; ++c) {
        EXPECT_TRUE(HTMLLat1Entities[c].startsWith('&') && HTMLLat1Entities[c].endsWith(';'));
        EXPECT_LE(HTMLLat1Entities[c].size(), 8);
        distinct.insert(HTMLLat1Entities[c]);
    }
    EXPECT_EQ(distinct.size(), 96);
}

namespace {
class TSample : public TPersistent {
public:
    int Value = 0;
    void Assign(const TPersistent* Source) override {
        if (auto s = dynamic_cast<const TSample*>(Source)) {
            Value = s->Value;
            return;
        }
        TPersistent::Assign(Source);
    }
};
class TOther : public TPersistent {};
} // namespace

TEST(Persistent, AssignCopiesItsOwnKindAndRefusesOthers) {
    TSample a, b;
    a.Value = 7;
    b.Assign(&a);
    EXPECT_EQ(b.Value, 7);

    TOther other;
    try {
        b.Assign(&other);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a (anonymous namespace)::TOther to a "
                               "(anonymous namespace)::TSample");
    }
    EXPECT_THROW(b.Assign(nullptr), EConvertError);
}

TEST(Component, OwnerDestroysAndNameFormsMessages) {
    auto* owner = new TComponent();
    auto* child = new TComponent(owner);
    child->SetName("Matrix1");
    EXPECT_EQ(child->Owner(), owner);
    EXPECT_EQ(child->ComponentMessage("not enough memory on heap"),
              "Component \"Matrix1\": not enough memory on heap");
    EXPECT_EQ(child->ClassName(), "TComponent");
    bool destroyed = false;
    QObject::connect(child, &QObject::destroyed, [&] { destroyed = true; });
    delete owner;
    EXPECT_TRUE(destroyed);
}

TEST(Exceptions, EveryUnitErrorIsAnEDudError) {
    auto check = [](auto error) {
        try {
            throw error;
        } catch (const EDudError& e) {
            EXPECT_EQ(e.Message(), "Factorial: negative argument");
            EXPECT_STREQ(e.what(), "Factorial: negative argument");
        }
    };
    const QString msg = "Factorial: negative argument";
    check(EDudMath1Error(msg));
    check(EDudColArrayError(msg));
    check(EDudStringlError(msg));
    check(EDudDStructError(msg));
    check(EDudFileSysError(msg));
    check(EDudVectorError(msg));
    check(EDudMatrixError(msg));
    check(EDudDataTableError(msg));
    check(EDudStatisError(msg));
    check(EDudMath2Error(msg));
    check(EDudMathExp(msg));
    check(EDudRChartError(msg));
}

TEST(Hooks, ProcStatCountsAndReportsAndIsSafeAcrossThreads) {
    ProcStat = 0;
    std::vector<double> reported;
    MathFeedBackProc = [&](double s) { reported.push_back(s); };
    AdvanceProcStat();
    AdvanceProcStat();
    EXPECT_EQ(reported, (std::vector<double>{1, 2}));
    MathFeedBackProc = nullptr;
    AdvanceProcStat(); // unassigned callback: only counts
    EXPECT_EQ(ProcStat.load(), 3);

    ProcStat = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([] {
            for (int i = 0; i < 10000; ++i)
                ProcStat += 0.25;
        });
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(ProcStat.load(), 10000);
    ProcStat = 0;
    EXPECT_FALSE(AbortMathProc.load());
}

TEST(Records, RectCornersShareStorage) {
    TRectDouble r{1, 2, 3, 4};
    EXPECT_EQ(r.TopLeft().X, 1);
    EXPECT_EQ(r.BottomRight().Y, 4);
    r.BottomRight().X = 9;
    EXPECT_EQ(r.Right, 9);
}
