#include "Dud_dstruct.h"

#include "RtlTextFile.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

namespace {

// The message of the exception of type E that f raises.
template <class E> QString MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

// A named matrix of the four kinds, features 1..4, with Objects objects.
struct TKinds {
    explicit TKinds(int Objects = 3) {
        m.SetName(QStringLiteral("fm"));
        m.SetNFeats(4);
        m.SetNObjs(Objects);
        const TFeatKind kinds[] = {fkInteger, fkDouble, fkString, fkTriState};
        for (int i = 1; i <= 4; ++i) {
            TFeatProps p = m.GetFeatProps(i);
            p.FeatKind = kinds[i - 1];
            m.SetFeatProps(i, p);
        }
    }
    TFeatureMatrix m;
};

constexpr int IntFeat = 1, DoubleFeat = 2, StringFeat = 3, TriFeat = 4;

QString Msg(const char* text) {
    return QStringLiteral("Component \"fm\": ") + QString::fromUtf8(text);
}

} // namespace

TEST(TFeatureMatrix, NewAndSizedMatricesHaveNoDefinedFeatures) {
    TFeatureMatrix m;
    m.SetName(QStringLiteral("fm"));
    EXPECT_EQ(m.NFeatures(), 0);
    EXPECT_EQ(m.NObjects(), 0);
    EXPECT_EQ(m.GetFeatValStr(1, 1), "");
    EXPECT_EQ(m.GetFeatValInt(1, 1), 0);

    m.SetNFeats(2);
    m.SetNObjs(3);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(m.GetFeatProps(i).FeatKind, fkUndefined);
        EXPECT_EQ(m.GetFeatProps(i).FeatName, "");
    }
    EXPECT_EQ(MessageOf<EDudDStructError>([&] { m.FeatVal(1, 2); }), Msg("feature 1 is undefined"));
    EXPECT_EQ(MessageOf<EDudDStructError>([&] { m.SetFeatValStr(2, 1, "x"); }),
              Msg("feature 2 is undefined"));
    const TFeatProps outside = m.GetFeatProps(5);
    EXPECT_EQ(outside.FeatName, "undefined");
    EXPECT_EQ(outside.FeatKind, fkUndefined);
    EXPECT_EQ(outside.FeatNum, 0);
    EXPECT_FALSE(outside.Sorted);
}

TEST(TFeatureMatrix, ValueTextsAreCheckedByKind) {
    TKinds k;
    const struct {
        int feat;
        const char* text;
        const char* refusal; // nullptr: taken
    } cases[] = {
        {IntFeat, "12", nullptr},
        {IntFeat, "-3", nullptr},
        {IntFeat, "", nullptr},
        {IntFeat, "1.5", "feature value \"1.5\" is not a valid integer number"},
        {DoubleFeat, "-1.5e3", nullptr},
        {DoubleFeat, "", nullptr},
        {DoubleFeat, ",5", "feature value \",5\" is not a valid floating point number"},
        {StringFeat, "any text, 1.5", nullptr},
        {TriFeat, "TRUE", nullptr},
        {TriFeat, "false", nullptr},
        {TriFeat, "", nullptr},
        {TriFeat, "yes", "feature value \"yes\" is not a valid tri-state value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.refusal == nullptr) {
            k.m.SetFeatValStr(c.feat, 2, text);
            EXPECT_EQ(k.m.FeatVal(c.feat, 2), text); // stored unchanged
        } else {
            EXPECT_EQ(MessageOf<EDudDStructError>([&] { k.m.SetFeatValStr(c.feat, 2, text); }),
                      Msg(c.refusal));
        }
    }
    // Fill takes no empty number.
    EXPECT_EQ(MessageOf<EDudDStructError>([&] { k.m.Fill(IntFeat, QString()); }),
              Msg("feature value \"\" is not a valid integer number"));
    EXPECT_EQ(MessageOf<EDudDStructError>([&] { k.m.Fill(DoubleFeat, QString()); }),
              Msg("feature value \"\" is not a valid floating point number"));
    // Writes outside the table do nothing, even with a refused value.
    k.m.SetFeatValStr(IntFeat, 4, "1.5");
    EXPECT_FALSE(k.m.Fill(5, QStringLiteral("1")));
}

TEST(TFeatureMatrix, TypedAccessorsConvertAndRefuse) {
    TKinds k;
    // 64-bit values read back whole.
    for (std::int64_t v : {std::int64_t{-3}, std::numeric_limits<std::int64_t>::max(),
                           std::numeric_limits<std::int64_t>::min()}) {
        k.m.SetFeatValint(IntFeat, 1, v);
        EXPECT_EQ(k.m.FeatValAsInt(IntFeat, 1), v);
    }
    // Doubles are stored as the shortest text that reads back.
    k.m.SetFeatValDouble(DoubleFeat, 1, 0.1 + 0.2);
    EXPECT_EQ(k.m.FeatVal(DoubleFeat, 1), "0.30000000000000004");
    EXPECT_EQ(k.m.FeatValAsDouble(DoubleFeat, 1), 0.1 + 0.2);
    k.m.SetFeatValDouble(StringFeat, 1, 2.5);
    EXPECT_EQ(k.m.FeatVal(StringFeat, 1), "2.5");
    k.m.SetFeatValint(StringFeat, 2, 42);
    EXPECT_EQ(k.m.FeatValAsDouble(StringFeat, 2), 42.0);

    k.m.SetFeatValStr(TriFeat, 1, "TRUE");
    EXPECT_EQ(k.m.FeatValAsTriState(TriFeat, 1), tsTrue);
    EXPECT_EQ(k.m.FeatValAsTriState(TriFeat, 2), tsUndefined);
    k.m.SetFeatValTriState(TriFeat, 2, tsFalse);
    EXPECT_EQ(k.m.FeatVal(TriFeat, 2), "false");
    EXPECT_EQ(k.m.FeatValAsTriState(TriFeat, 9), tsUndefined);

    const struct {
        std::function<void()> call;
        const char* message;
    } refusals[] = {
        {[&] { k.m.SetFeatValDouble(IntFeat, 1, 1.5); },
         "feature is not a floating point or string type"},
        {[&] { k.m.SetFeatValint(TriFeat, 1, 1); }, "feature is not of numeric or string type"},
        {[&] { k.m.SetFeatValTriState(DoubleFeat, 1, tsTrue); },
         "feature is not a tri-state or string type"},
        {[&] { k.m.GetFeatValInt(TriFeat, 1); }, "feature is not an integer"},
        {[&] { k.m.GetFeatValDouble(TriFeat, 1); }, "feature is not a floating point number"},
        {[&] { k.m.GetFeatValTriState(StringFeat, 1); }, "feature is not a tri-state value"},
        {[&] { k.m.Fill(DoubleFeat, std::int64_t{1}); }, "feature 2 is not an integer number"},
        {[&] { k.m.Fill(IntFeat, 1.5); }, "feature 1 is not floating point number"},
        {[&] { k.m.Fill(StringFeat, tsTrue); }, "feature 3 is not a tri-state value"},
        // A double feature holds numbers only.
        {[&] { k.m.SetFeatValDouble(DoubleFeat, 1, std::numeric_limits<double>::quiet_NaN()); },
         "feature value \"NAN\" is not a valid floating point number"},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(MessageOf<EDudDStructError>(r.call), Msg(r.message)) << r.message;

    // Texts that pass the check but are no whole number pass on the conversion error.
    k.m.SetFeatValStr(DoubleFeat, 3, "12abc");
    EXPECT_THROW(k.m.GetFeatValDouble(DoubleFeat, 3), EConvertError);
    k.m.SetFeatValStr(StringFeat, 3, "99999999999999999999");
    EXPECT_THROW(k.m.GetFeatValInt(StringFeat, 3), EConvertError);
}

TEST(TFeatureMatrix, FillsResetsAndMovesObjectsAndFeatures) {
    TKinds k(2);
    int changes = 0;
    k.m.OnChange = [&](TObject*) { ++changes; };
    k.m.ResetToDefault();
    EXPECT_EQ(changes, 2); // once per object
    for (int o = 1; o <= 2; ++o) {
        EXPECT_EQ(k.m.FeatVal(IntFeat, o), "0");
        EXPECT_EQ(k.m.FeatVal(DoubleFeat, o), "0");
        EXPECT_EQ(k.m.FeatVal(StringFeat, o), "");
        EXPECT_EQ(k.m.FeatVal(TriFeat, o), "");
    }
    EXPECT_TRUE(k.m.Fill(IntFeat, 7));
    EXPECT_TRUE(k.m.Fill(StringFeat, QStringLiteral("s")));
    EXPECT_TRUE(k.m.Fill(TriFeat, tsTrue));
    k.m.SetFeatValStr(IntFeat, 2, "8");

    k.m.InsertObject(3); // beyond the objects: nothing
    EXPECT_EQ(k.m.NObjects(), 2);
    k.m.InsertObject(2);
    EXPECT_EQ(k.m.NObjects(), 3);
    EXPECT_EQ(k.m.FeatVal(IntFeat, 2), "0"); // cleared to the default
    EXPECT_EQ(k.m.FeatVal(StringFeat, 2), "");
    EXPECT_EQ(k.m.FeatVal(IntFeat, 3), "8");
    k.m.CopyObject(3, 1);
    EXPECT_EQ(k.m.FeatVal(IntFeat, 1), "8");
    k.m.RemoveObject(2);
    EXPECT_EQ(k.m.NObjects(), 2);
    EXPECT_EQ(k.m.FeatVal(StringFeat, 2), "s");

    k.m.InsertFeature(k.m.NFeatures() + 1); // appends
    EXPECT_EQ(k.m.NFeatures(), 5);
    EXPECT_EQ(k.m.GetFeatProps(5).FeatName, "undefined");
    k.m.InsertFeature(1);
    EXPECT_EQ(k.m.GetFeatProps(2).FeatKind, fkInteger);
    EXPECT_EQ(k.m.FeatVal(2, 1), "8");
    k.m.InsertFeature(8); // beyond NFeatures + 1: nothing
    EXPECT_EQ(k.m.NFeatures(), 6);
    k.m.ClearFeature(2);
    EXPECT_EQ(k.m.FeatVal(2, 1), "0");
}

TEST(TFeatureMatrix, DescriptionsAreCutAndFound) {
    TKinds k;
    TFeatProps p = k.m.GetFeatProps(StringFeat);
    p.FeatNum = 77;
    p.FeatName = QString(25, u'n');
    p.Comment = QString(70, u'c');
    k.m.SetFeatProps(StringFeat, p);
    EXPECT_EQ(k.m.GetFeatProps(StringFeat).FeatName, QString(20, u'n'));
    EXPECT_EQ(k.m.GetFeatProps(StringFeat).Comment, QString(60, u'c'));
    EXPECT_EQ(k.m.FindFeatName(QString(20, u'N')), StringFeat);
    EXPECT_EQ(k.m.FindFeatName(QStringLiteral("none")), -1);
    EXPECT_EQ(k.m.FindFeatNum(77), StringFeat);
    EXPECT_EQ(k.m.FindFeatNum(78), -1);
}

TEST(TFeatureMatrix, AssignCopiesEverythingButRefusesOtherClasses) {
    TKinds k;
    int changes = 0;
    k.m.OnChange = [&](TObject*) { ++changes; };
    k.m.SetFeatValStr(StringFeat, 2, "v");
    changes = 0;
    TFeatureMatrix copy;
    copy.Assign(&k.m);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(copy.NObjects(), 3);
    EXPECT_EQ(copy.GetFeatProps(TriFeat).FeatKind, fkTriState);
    EXPECT_EQ(copy.FeatVal(StringFeat, 2), "v");
    copy.SetFeatValStr(StringFeat, 1, "w"); // the handler came along
    EXPECT_EQ(changes, 1);
    TBitFld other;
    EXPECT_THROW(copy.Assign(&other), EConvertError);
    EXPECT_TRUE(copy.Resize(1, 1));
    EXPECT_EQ(copy.NFeatures(), 1);
}

// ---------------------------------------------------------------------------
// The feature file

class TFeatureFile : public TTempDirTest {};

TEST_F(TFeatureFile, SavesThePartsLinesAndReadsThemBack) {
    TKinds k(2);
    TFeatProps p = k.m.GetFeatProps(IntFeat);
    p.FeatNum = 5;
    p.FeatName = QStringLiteral("count");
    p.Comment = QStringLiteral("how many");
    p.PresetValues = QStringLiteral("1;2;3");
    p.Sorted = true;
    int gui = 0;
    p.GUIElem = &gui;
    k.m.SetFeatProps(IntFeat, p);
    k.m.SetFeatValStr(IntFeat, 2, "12");
    k.m.SetFeatValDouble(DoubleFeat, 1, 1.0 / 3);
    k.m.SetFeatValStr(StringFeat, 1, "two words");
    k.m.SetFeatValStr(TriFeat, 2, "TRUE");
    k.m.Save(Path("f.txt"));

    const QByteArray expected =
        "#featdef 4 1\r\n"
        "1 fplFeatNum 5\r\n1 fplFeatName count\r\n1 fplFeatKind fkInteger\r\n"
        "1 fplComment how many\r\n1 fplPresets 1;2;3\r\n1 fplSorted TRUE\r\n"
        "2 fplFeatNum 0\r\n2 fplFeatName \r\n2 fplFeatKind fkDouble\r\n"
        "2 fplComment \r\n2 fplPresets \r\n2 fplSorted FALSE\r\n"
        "3 fplFeatNum 0\r\n3 fplFeatName \r\n3 fplFeatKind fkString\r\n"
        "3 fplComment \r\n3 fplPresets \r\n3 fplSorted FALSE\r\n"
        "4 fplFeatNum 0\r\n4 fplFeatName \r\n4 fplFeatKind fkTriState\r\n"
        "4 fplComment \r\n4 fplPresets \r\n4 fplSorted FALSE\r\n"
        "#featvals 4 2\r\n"
        "2 1 0.3333333333333333\r\n3 1 two words\r\n"
        "1 2 12\r\n4 2 TRUE\r\n"
        "#featend\r\n";
    EXPECT_EQ(Content("f.txt"), expected);

    TFeatureMatrix back;
    int changes = 0;
    back.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(back.Load(Path("f.txt")), 0);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(back.NFeatures(), 4);
    EXPECT_EQ(back.NObjects(), 2);
    const TFeatProps q = back.GetFeatProps(IntFeat);
    EXPECT_EQ(q.FeatNum, 5);
    EXPECT_EQ(q.FeatName, "count");
    EXPECT_EQ(q.FeatKind, fkInteger);
    EXPECT_EQ(q.Comment, "how many");
    EXPECT_EQ(q.PresetValues, "1;2;3");
    EXPECT_TRUE(q.Sorted);
    EXPECT_EQ(q.GUIElem, nullptr);
    for (int f = 1; f <= 4; ++f) {
        EXPECT_EQ(back.GetFeatProps(f).FeatKind, k.m.GetFeatProps(f).FeatKind);
        for (int o = 1; o <= 2; ++o)
            EXPECT_EQ(back.FeatVal(f, o), k.m.FeatVal(f, o)) << f << " " << o;
    }
    EXPECT_EQ(back.FeatValAsDouble(DoubleFeat, 1), 1.0 / 3);
}

TEST_F(TFeatureFile, LoadReportsByStatus) {
    const QByteArray defs = "#featdef 1 1\r\n1 fplFeatKind fkString\r\n1 fplFeatName a\r\n"
                            "1 fplFeatNum 3\r\n1 fplComment\r\n1 fplPresets\r\n1 fplSorted\r\n";
    const struct {
        const char* why;
        QByteArray text;
        int status;
        int features;
        int objects;
    } cases[] = {
        {"no sections", "hello\r\n#other 1\r\n#featdef\r\n", -2, 0, 0},
        {"a count that is no number", "#featvals 2 x\r\n", -3, 0, 0},
        {"a feature number that is no number", "#featdef 1 1\r\n1 fplFeatNum x\r\n", -3, 1, 0},
        {"a count beyond what the file can describe", "#featvals 2000000000 2000000000\r\n", -3, 0,
         0},
        {"a negative count", "#featvals -1 3\r\n", -3, 0, 0},
        {"values only", "#FEATVALS 1 2\r\n1 2 x\r\n", 0, 1, 2},
        {"descriptions only", defs, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TFeatureMatrix m;
        EXPECT_EQ(m.Load(Write("c.txt", c.text)), c.status);
        EXPECT_EQ(m.NFeatures(), c.features);
        EXPECT_EQ(m.NObjects(), c.objects);
    }
    TFeatureMatrix m;
    EXPECT_EQ(m.Load(Path("missing.txt")), -1);
    // The description lines are six per feature in any order of keys.
    EXPECT_EQ(m.Load(Write("d.txt", defs)), 0);
    EXPECT_EQ(m.GetFeatProps(1).FeatKind, fkString);
    EXPECT_EQ(m.GetFeatProps(1).FeatName, "a");
    EXPECT_EQ(m.GetFeatProps(1).FeatNum, 3);
}

TEST_F(TFeatureFile, ValuesEndAtTheEndLineOrAnEmptyLine) {
    TFeatureMatrix s;
    EXPECT_EQ(s.Load(Write("b.txt", "#featdef 1 1\n1 fplFeatKind fkString\n"
                                    "1 fplFeatName n\n1 fplFeatNum 1\n1 fplComment\n"
                                    "1 fplPresets\n1 fplSorted false\n"
                                    "#featvals 1 3\n1 1   spaced value  \n\n1 2 after\n")),
              0);
    EXPECT_EQ(s.FeatVal(1, 1), "spaced value");
    EXPECT_EQ(s.FeatVal(1, 2), "");
    TFeatureMatrix m;
    EXPECT_EQ(m.Load(Write("c.txt", "#featvals 1 3\n1 1 a\n#featend\n1 2 b\n")), 0);
    TFeatProps p = m.GetFeatProps(1);
    p.FeatKind = fkString;
    m.SetFeatProps(1, p);
    EXPECT_EQ(m.FeatVal(1, 1), "a");
    EXPECT_EQ(m.FeatVal(1, 2), "");
}

TEST_F(TFeatureFile, ReaderSkipsWhatDoesNotFitTheTable) {
    TFeatureMatrix m;
    // Indices outside the table, an unknown kind, a description line of a
    // feature beyond the count.
    EXPECT_EQ(m.Load(Write("a.txt", "#featdef 1 1\n1 fplFeatKind fkComplex\n7 fplFeatName x\n"
                                    "0 fplFeatName y\n1 fplFeatName ok\n1 fplComment\n"
                                    "1 fplSorted TRUE\n"
                                    "#featvals 1 2\n1 3 x\n5 1 y\n0 0 z\n1 2 kept\n")),
              0);
    EXPECT_EQ(m.NFeatures(), 1);
    EXPECT_EQ(m.GetFeatProps(1).FeatKind, fkUndefined);
    EXPECT_EQ(m.GetFeatProps(1).FeatName, "ok");
    EXPECT_TRUE(m.GetFeatProps(1).Sorted);
    TFeatProps p = m.GetFeatProps(1);
    p.FeatKind = fkString;
    m.SetFeatProps(1, p);
    EXPECT_EQ(m.FeatVal(1, 2), "kept");

    // A format other than 1 takes the count without descriptions; a value
    // section of another count keeps the descriptions at NFeatures.
    EXPECT_EQ(m.Load(Write("b.txt", "#featdef 3 2\n#featvals 2 1\n2 1 v\n")), 0);
    EXPECT_EQ(m.NFeatures(), 2);
    EXPECT_EQ(m.GetFeatProps(2).FeatName, ""); // a zero record, inside the table
    EXPECT_EQ(m.GetFeatProps(3).FeatName, "undefined");
}

// A name or comment longer than its limit is cut; a cut that ends in a blank loses that blank
// too, as the save could not keep it: what was read saves and reads back the same.
TEST_F(TFeatureFile, NamesAndCommentsCutAtABlankReadBackAsRead) {
    Write("cut.txt", "#featdef 1 1\r\n"
                     "1 fplFeatNum 1\r\n"
                     "1 fplFeatName nineteen characters and more\r\n"
                     "1 fplFeatKind fkString\r\n"
                     "1 fplComment " +
                         QByteArray(59, 'c') +
                         " and more\r\n"
                         "1 fplPresets \r\n1 fplSorted FALSE\r\n"
                         "#featvals 1 0\r\n#featend\r\n");
    TFeatureMatrix m;
    ASSERT_EQ(m.Load(Path("cut.txt")), 0);
    EXPECT_EQ(m.GetFeatProps(1).FeatName, "nineteen characters");
    EXPECT_EQ(m.GetFeatProps(1).Comment, QString(59, u'c'));
    m.Save(Path("saved.txt"));
    TFeatureMatrix back;
    ASSERT_EQ(back.Load(Path("saved.txt")), 0);
    back.Save(Path("again.txt"));
    EXPECT_EQ(Content("again.txt"), Content("saved.txt"));
}

TEST_F(TFeatureFile, SaveIntoADirectoryRaisesAndLeavesIt) {
    TKinds k;
    EXPECT_THROW(k.m.Save(dir.path()), EInOutError);
    TTextFile f(Path("open.txt"));
    f.Rewrite();
    k.m.SaveToOpenFile(f);
    f.Close();
    f.Reset();
    TFeatureMatrix back;
    EXPECT_EQ(back.LoadFromOpenFile(f), 0);
    EXPECT_EQ(back.NFeatures(), 4);
}
