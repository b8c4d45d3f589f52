// The Boolean text search: results, found items, rewriting and failures.

#include "Dud_math2.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using TItems = std::vector<std::pair<int, int>>;

TItems ItemsOf(const TStringSearch& s) {
    TItems items;
    for (int i = 1; i <= s.NumFoundItems(); ++i)
        items.emplace_back(s.FoundItemsPos(i), s.FoundItemsLength(i));
    return items;
}

TEST(TStringSearch, ResultsAndFoundItemsInTermOrder) {
    struct Case {
        const char* Expression;
        const char* Text;
        bool IgnoreCase;
        bool Result;
        TItems Items;
    };
    const Case cases[] = {
        {"red+house", "The Red House", true, true, {{5, 3}, {9, 5}}},
        {"red+house", "The Red House", false, false, {}},
        {"cat,dog", "hotdog", true, true, {{4, 3}}},
        {"~cat", "concatenate", true, false, {{4, 3}}},
        {"a+(b,c)", "xcx a", true, true, {{5, 1}, {2, 1}}},
        {"(red,blue)+~green", "blue sky", true, true, {{1, 4}}},
        {"x+x", "axb", true, true, {{2, 1}, {2, 1}}}, // every occurrence in the expression
        {"and,sin", "a sin b", true, true, {{3, 3}}}, // keywords are terms
        {"\u00C4rger_2\u00B0", "kein \u00E4rger_2\u00B0", true, true, {{6, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expression);
        TStringSearch s;
        s.SetIgnoreCase(c.IgnoreCase);
        s.SetSearchExpression(QString::fromUtf8(c.Expression));
        s.SetInString(QString::fromUtf8(c.Text));
        EXPECT_EQ(s.DoSearch(), c.Result);
        EXPECT_EQ(ItemsOf(s), c.Items);
    }
}

TEST(TStringSearch, RewritesTermsIntoEvaluatorVariables) {
    TStringSearch s;
    s.SetSearchExpression(QStringLiteral("(Red,blue)+~green"));
    s.SetInString(QStringLiteral("RED"));
    EXPECT_TRUE(s.DoSearch());
    EXPECT_EQ(s.Expression(), "(V_red or V_blue) and  not V_green");

    // A new IgnoreCase rebuilds the rewritten expression in the new mode.
    s.SetIgnoreCase(false);
    EXPECT_FALSE(s.DoSearch());
    EXPECT_EQ(s.Expression(), "(V_Red or V_blue) and  not V_green");
    s.SetInString(QStringLiteral("Red"));
    EXPECT_TRUE(s.DoSearch());
}

TEST(TStringSearch, WithoutExpressionEverythingMatches) {
    TStringSearch s;
    s.SetInString(QStringLiteral("anything"));
    EXPECT_TRUE(s.DoSearch());
    EXPECT_EQ(s.NumFoundItems(), 0);
    EXPECT_EQ(s.FoundItemsPos(0), -1);
    EXPECT_EQ(s.FoundItemsLength(1), -1);

    // Items are those of the last search only.
    s.SetSearchExpression(QStringLiteral("any"));
    EXPECT_TRUE(s.DoSearch());
    EXPECT_EQ(s.NumFoundItems(), 1);
    EXPECT_EQ(s.FoundItemsPos(2), -1);
    s.SetInString(QStringLiteral("none"));
    EXPECT_FALSE(s.DoSearch());
    EXPECT_EQ(s.NumFoundItems(), 0);
}

TEST(TStringSearch, MalformedExpressionsAreInvalid) {
    for (const char* expression : {"red green", "(red", "red)", "red,,blue", "red+", "~", "a-b",
                                   "a<b", "a=b", "a*b", "a.b", "a#b", "5.5", "!", "caf\u00E9"}) {
        SCOPED_TRACE(expression);
        TStringSearch s;
        s.SetSearchExpression(QString::fromUtf8(expression));
        s.SetInString(QStringLiteral("red green a-b a<b a=b a*b a.b a#b 5.5 ! caf\u00E9"));
        try {
            s.DoSearch();
            ADD_FAILURE() << "no exception";
        } catch (const EDudMath2Error& e) {
            EXPECT_EQ(e.Message(), "invalid search expression");
        }
    }
}

} // namespace
