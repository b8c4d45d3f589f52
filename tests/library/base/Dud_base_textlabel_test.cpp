// Text labels: initial settings, setters and events, Assign, and the "custtextlbl" element.

#include "Dud_base.h"

#include "GraphicsCanvas.h"
#include "RtlTextFile.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A label with every setting away from its initial value.
void SetEverything(TCustomTextLabel& l) {
    l.SetTxtLblPosX(1.0 / 3.0);
    l.SetTxtLblPosY(-2.5e-7);
    l.SetTxtLblLayer(12);
    l.SetTxtLblShadowDx(3);
    l.SetTxtLblShadowDy(-4);
    l.SetTxtLblColorShadow(0x102030);
    l.SetTxtLblAlignment(taRightJustify);
    l.SetTxtLblVertAlignment(vaCenter);
    l.SetTxtLblScreenPos(tlamYOnly);
    l.SetTxtLblColorBkg(0xA0B0C0);
    l.SetTxtLblColorBrd(0x0000FF);
    l.SetTxtLblTranspar(true);
    TFont font;
    font.SetName("Liberation Serif");
    font.SetSize(14);
    font.SetColor(0x00FF00);
    font.SetStyle({fsBold, fsUnderline});
    l.SetTxtLblFont(&font);
    l.SetTxtLblCaption("Pulsar <B0329+54> & \"friends\"\nsecond line");
    l.SetTxtLblMode(tlShadow);
    l.SetTxtLblVisible(false);
}

void ExpectEverything(const TCustomTextLabel& l) {
    EXPECT_EQ(l.PosX(), 1.0 / 3.0);
    EXPECT_EQ(l.PosY(), -2.5e-7);
    EXPECT_EQ(l.Layer(), 12);
    EXPECT_EQ(l.ShadowDx(), 3);
    EXPECT_EQ(l.ShadowDy(), -4);
    EXPECT_EQ(l.ColorShadow(), 0x102030u);
    EXPECT_EQ(l.Alignment(), taRightJustify);
    EXPECT_EQ(l.VerticalAlignment(), vaCenter);
    EXPECT_EQ(l.AttachToData(), tlamYOnly);
    EXPECT_EQ(l.ColorBkg(), 0xA0B0C0u);
    EXPECT_EQ(l.ColorBorder(), 0x0000FFu);
    EXPECT_TRUE(l.Transparent());
    EXPECT_EQ(l.Font()->Name(), "Liberation Serif");
    EXPECT_EQ(l.Font()->Size(), 14);
    EXPECT_EQ(l.Font()->Color(), 0x00FF00u);
    EXPECT_EQ(l.Font()->Style(), TFontStyles({fsBold, fsUnderline}));
    EXPECT_EQ(l.Caption(), "Pulsar <B0329+54> & \"friends\"\nsecond line");
    EXPECT_EQ(l.Mode(), tlShadow);
    EXPECT_FALSE(l.Visible());
}

TEST(TCustomTextLabel, StartsWithItsInitialSettings) {
    TCustomTextLabel l;
    EXPECT_EQ(l.PosX(), 100.0);
    EXPECT_EQ(l.PosY(), 10.0);
    EXPECT_EQ(l.Layer(), 1);
    EXPECT_EQ(l.ShadowDx(), 0);
    EXPECT_EQ(l.ShadowDy(), 0);
    EXPECT_EQ(l.ColorShadow(), 0x808080u);
    EXPECT_EQ(l.Alignment(), taCenter);
    EXPECT_EQ(l.VerticalAlignment(), vaBottom);
    EXPECT_EQ(l.AttachToData(), tlamNone);
    EXPECT_EQ(l.ColorBkg(), 0xC0C0C0u);
    EXPECT_EQ(l.ColorBorder(), 0u);
    EXPECT_FALSE(l.Transparent());
    ASSERT_NE(l.Font(), nullptr);
    EXPECT_EQ(l.Font()->Name(), TFont().Name());
    EXPECT_EQ(l.Font()->Size(), TFont().Size());
    EXPECT_TRUE(l.Caption().isEmpty());
    EXPECT_EQ(l.Mode(), tlsimple);
    EXPECT_TRUE(l.Visible());
    EXPECT_FALSE(l.OnChange);
}

TEST(TCustomTextLabel, CaptionTurnsControlCharactersButLineFeedIntoBlanks) {
    TCustomTextLabel l;
    l.SetTxtLblCaption(QString("a\tb\nc\rd") + QChar(1) + "e");
    EXPECT_EQ(l.Caption(), "a b\nc d e");
}

TEST(TCustomTextLabel, LayerOutside1To16ChangesNothingAndFiresNothing) {
    TCustomTextLabel l;
    int events = 0;
    l.OnChange = [&](TObject*) { ++events; };
    for (int layer : {0, -3, 17})
        l.SetTxtLblLayer(layer);
    EXPECT_EQ(l.Layer(), 1);
    EXPECT_EQ(events, 0);
    l.SetTxtLblLayer(16);
    EXPECT_EQ(l.Layer(), 16);
    EXPECT_EQ(events, 1);
}

TEST(TCustomTextLabel, EveryOtherSetterFiresAlsoWithAnUnchangedValue) {
    TCustomTextLabel l;
    int events = 0;
    TObject* sender = nullptr;
    l.OnChange = [&](TObject* s) {
        ++events;
        sender = s;
    };
    const std::function<void()> setters[] = {
        [&] { l.SetTxtLblPosX(l.PosX()); },
        [&] { l.SetTxtLblPosY(l.PosY()); },
        [&] { l.SetTxtLblLayer(l.Layer()); },
        [&] { l.SetTxtLblShadowDx(l.ShadowDx()); },
        [&] { l.SetTxtLblShadowDy(l.ShadowDy()); },
        [&] { l.SetTxtLblColorShadow(l.ColorShadow()); },
        [&] { l.SetTxtLblAlignment(l.Alignment()); },
        [&] { l.SetTxtLblVertAlignment(l.VerticalAlignment()); },
        [&] { l.SetTxtLblScreenPos(l.AttachToData()); },
        [&] { l.SetTxtLblColorBkg(l.ColorBkg()); },
        [&] { l.SetTxtLblColorBrd(l.ColorBorder()); },
        [&] { l.SetTxtLblTranspar(l.Transparent()); },
        [&] { l.SetTxtLblFont(l.Font()); },
        [&] { l.SetTxtLblCaption(l.Caption()); },
        [&] { l.SetTxtLblMode(l.Mode()); },
        [&] { l.SetTxtLblVisible(l.Visible()); },
    };
    int expected = 0;
    for (const auto& set : setters) {
        set();
        EXPECT_EQ(events, ++expected);
    }
    EXPECT_EQ(sender, &l);
}

TEST(TCustomTextLabel, FontSetterCopiesIntoTheLabelsOwnFont) {
    TCustomTextLabel l;
    TFont* own = l.Font();
    {
        TFont font;
        font.SetName("Liberation Mono");
        font.SetSize(20);
        l.SetTxtLblFont(&font);
    }
    EXPECT_EQ(l.Font(), own);
    EXPECT_EQ(own->Name(), "Liberation Mono");
    EXPECT_EQ(own->Size(), 20);
}

TEST(TCustomTextLabel, AssignCopiesEverythingAndTheHandlerWithoutFiring) {
    TCustomTextLabel source, dest;
    SetEverything(source);
    int sourceEvents = 0, destEvents = 0;
    source.OnChange = [&](TObject*) { ++sourceEvents; };
    dest.OnChange = [&](TObject*) { ++destEvents; };
    dest.Assign(&source);
    EXPECT_EQ(sourceEvents + destEvents, 0);
    ExpectEverything(dest);
    EXPECT_NE(dest.Font(), source.Font());
    dest.SetTxtLblVisible(true);
    EXPECT_EQ(sourceEvents, 1);
    EXPECT_EQ(destEvents, 0);

    TCrossHair other;
    EXPECT_THROW(dest.Assign(&other), EConvertError);
    EXPECT_THROW(other.Assign(&dest), EConvertError);
}

// ---------------------------------------------------------------------------
// The XML element

class TTextLabelXml : public TTempDirTest {
protected:
    // Writes the labels, each with its identifier, into one file (the declaration first).
    QString WriteLabels(const std::vector<std::pair<const TCustomTextLabel*, QString>>& labels,
                        int indent = 2) {
        const QString name = Path("labels.xml");
        TTextFile f(name);
        f.Rewrite();
        bool header = true;
        for (const auto& [label, id] : labels) {
            label->WriteToOpenXMLFile(f, header, id, indent);
            header = false;
        }
        f.Close();
        return name;
    }
};

TEST_F(TTextLabelXml, NewLabelWithIndentZeroAndNoHeaderGivesTheExactLines) {
    TCustomTextLabel l;
    TTextFile f(Path("one.xml"));
    f.Rewrite();
    l.WriteToOpenXMLFile(f, false, "lbl1", 0);
    f.Close();
    EXPECT_EQ(Content("one.xml"),
              QByteArray("\r\n"
                         " <!-- TCustomTextLabel / DUD Component Suite -->\r\n"
                         " <custtextlbl sig=\"DORAVadir\" vers=\"1.0\" id=\"lbl1\">\r\n"
                         "   <posxy x= 1.000E+0002 y= 1.000E+0001 />\r\n"
                         "   <caption></caption>\r\n"
                         "   <colors brd=$000000 bg=$C0C0C0 shdw=$808080 />\r\n"
                         "   <shadowofs dx=0 dy=0 />\r\n"
                         "   <layer val=1 />\r\n"
                         "   <transparent val=0 />\r\n"
                         "   <visible val=1 />\r\n"
                         "   <alignment horiz=taCenter vert=vaBottom />\r\n"
                         "   <attachmode val=tlamNone />\r\n"
                         "   <font name=\"DejaVu Sans\" size=8 color=$000000 style=\"\" />\r\n"
                         "   <style val=tlsimple />\r\n"
                         " </custtextlbl>\r\n"));
}

TEST_F(TTextLabelXml, HeaderIndentAndEscapedTexts) {
    TCustomTextLabel l;
    SetEverything(l);
    WriteLabels({{&l, "a\"b"}}, 3);
    const QByteArray text = Content("labels.xml");
    const QList<QByteArray> lines = text.split('\n');
    EXPECT_EQ(lines[0], "   <?xml version=\"1.0\"?>\r");
    EXPECT_EQ(lines[1], "\r");
    EXPECT_EQ(lines[3], "   <custtextlbl sig=\"DORAVadir\" vers=\"1.0\" id=\"a&quot;b\">\r");
    // Positions that four digits cannot hold are written with the digits they need.
    EXPECT_TRUE(lines[4].startsWith("     <posxy x= 3.33333333333333"));
    EXPECT_EQ(lines[5], "     <caption>Pulsar &lt;B0329+54&gt; &amp; \"friends\"");
    EXPECT_EQ(lines[6], "second line</caption>\r");
    EXPECT_EQ(lines[7], "     <colors brd=$0000FF bg=$A0B0C0 shdw=$102030 />\r");
    EXPECT_EQ(lines[14], "     <font name=\"Liberation Serif\" size=14 color=$00FF00 "
                         "style=\"fsBold fsUnderline\" />\r");
    EXPECT_EQ(lines[15], "     <style val=tlShadow />\r");
}

TEST_F(TTextLabelXml, WritingThenReadingRestoresEverySettingAndFiresOnce) {
    TCustomTextLabel source;
    SetEverything(source);
    TTextFile f(WriteLabels({{&source, "x"}}));
    f.Reset();
    TCustomTextLabel read;
    int events = 0;
    read.OnChange = [&](TObject*) { ++events; };
    ASSERT_TRUE(read.ReadFromOpenXMLFile(f, "X"));
    EXPECT_EQ(events, 1);
    ExpectEverything(read);
}

TEST_F(TTextLabelXml, LabelsInOneFileReadBackByIdentifier) {
    TCustomTextLabel a, b;
    a.SetTxtLblCaption("first");
    a.SetTxtLblLayer(2);
    b.SetTxtLblCaption("second");
    b.SetTxtLblLayer(3);
    TTextFile f(WriteLabels({{&a, "A"}, {&b, "B"}}));

    TCustomTextLabel l;
    f.Reset();
    ASSERT_TRUE(l.ReadFromOpenXMLFile(f, "B"));
    EXPECT_EQ(l.Caption(), "second");
    f.Reset();
    ASSERT_TRUE(l.ReadFromOpenXMLFile(f, "a"));
    EXPECT_EQ(l.Caption(), "first");
    EXPECT_EQ(l.Layer(), 2);

    // An empty identifier takes the next element, whichever it is.
    f.Reset();
    ASSERT_TRUE(l.ReadFromOpenXMLFile(f, ""));
    EXPECT_EQ(l.Caption(), "first");
    ASSERT_TRUE(l.ReadFromOpenXMLFile(f, ""));
    EXPECT_EQ(l.Caption(), "second");
    EXPECT_FALSE(l.ReadFromOpenXMLFile(f, ""));
}

TEST_F(TTextLabelXml, UnknownIdentifierReturnsFalseAndChangesNothing) {
    TCustomTextLabel a;
    a.SetTxtLblCaption("first");
    TTextFile f(WriteLabels({{&a, "A"}}));
    f.Reset();
    TCustomTextLabel l;
    int events = 0;
    l.OnChange = [&](TObject*) { ++events; };
    EXPECT_FALSE(l.ReadFromOpenXMLFile(f, "C"));
    EXPECT_TRUE(l.Caption().isEmpty());
    EXPECT_EQ(events, 0);
}

TEST_F(TTextLabelXml, HandWrittenElements) {
    // Old files without entities, numbers with commas or none, layers out of range,
    // unknown names and tags.
    const QString name = Write("hand.xml", "<custtextlbl sig=\"DORAVadir\" id=\" Old \">\n"
                                           "<posxy x=1,5E1 y=abc />\n"
                                           "<caption>plain text</caption>\n"
                                           "<layer val=40 />\n"
                                           "<shadowofs dx=7 />\n"
                                           "<alignment horiz=taRight vert=vaTop />\n"
                                           "<unknown a=1>whatever</unknown>\n"
                                           "<style val=tlBox />\n"
                                           "</custtextlbl>\n");
    TTextFile f(name);
    f.Reset();
    TCustomTextLabel l;
    l.SetTxtLblLayer(5);
    ASSERT_TRUE(l.ReadFromOpenXMLFile(f, "old"));
    EXPECT_EQ(l.PosX(), 15.0);
    EXPECT_EQ(l.PosY(), 0.0);
    EXPECT_EQ(l.Caption(), "plain text");
    EXPECT_EQ(l.Layer(), 5);
    EXPECT_EQ(l.ShadowDx(), 7);
    EXPECT_EQ(l.ShadowDy(), 0);
    EXPECT_EQ(l.Alignment(), taCenter);
    EXPECT_EQ(l.VerticalAlignment(), vaTop);
    EXPECT_EQ(l.Mode(), tlBox);
}

TEST_F(TTextLabelXml, ElementEndingBeforeItsClosingTagLeavesTheLabelAsItWas) {
    const QString name = Write("cut.xml", "<custtextlbl sig=\"DORAVadir\" id=\"a\">\r\n"
                                          "  <posxy x=5 y=6 />\r\n"
                                          "  <caption>lost</caption>\r\n");
    TTextFile f(name);
    f.Reset();
    TCustomTextLabel l;
    int events = 0;
    l.OnChange = [&](TObject*) { ++events; };
    EXPECT_FALSE(l.ReadFromOpenXMLFile(f, "a"));
    EXPECT_EQ(l.PosX(), 100.0);
    EXPECT_TRUE(l.Caption().isEmpty());
    EXPECT_EQ(events, 0);
}

TEST_F(TTextLabelXml, ReadingStopsRightAfterTheClosingTag) {
    // The next element's root line follows on the same line: it must not be swallowed.
    const QString name =
        Write("tight.xml", "<custtextlbl sig=\"DORAVadir\" id=\"a\">\n"
                           "<layer val=3 />\n"
                           "</custtextlbl><custtextlbl sig=\"DORAVadir\" id=\"b\">\n"
                           "<layer val=5 />\n"
                           "</custtextlbl>");
    TTextFile f(name);
    f.Reset();
    TCustomTextLabel l;
    ASSERT_TRUE(l.ReadFromOpenXMLFile(f, ""));
    EXPECT_EQ(l.Layer(), 3);
    ASSERT_TRUE(l.ReadFromOpenXMLFile(f, ""));
    EXPECT_EQ(l.Layer(), 5);
}

TEST_F(TTextLabelXml, SystemColoursKeepTheirTopByte) {
    // The framework's system colours ($FF00000F and the like) are written with all 32 bits.
    const QString name =
        Write("system.xml", "<custtextlbl sig=\"DORAVadir\" vers=\"1.0\" id=\"lbl1\">\r\n"
                            "<colors brd=$FF000008 bg=$FF00000F shdw=$808080 />\r\n"
                            "<font name=\"DejaVu Sans\" size=8 color=$1FFFFFFF />\r\n"
                            "</custtextlbl>\r\n");
    TCustomTextLabel l;
    TTextFile f(name);
    f.Reset();
    ASSERT_TRUE(l.ReadFromOpenXMLFile(f, "lbl1"));
    f.Close();
    EXPECT_EQ(l.ColorBorder(), 0xFF000008u);
    EXPECT_EQ(l.ColorBkg(), 0xFF00000Fu);
    EXPECT_EQ(l.Font()->Color(), 0x1FFFFFFFu);

    TTextFile again(WriteLabels({{&l, "lbl1"}}, 0));
    const QByteArray text = Content("labels.xml");
    EXPECT_TRUE(text.contains("<colors brd=$FF000008 bg=$FF00000F shdw=$808080 />"));
    EXPECT_TRUE(text.contains("color=$1FFFFFFF "));
    TCustomTextLabel read;
    again.Reset();
    ASSERT_TRUE(read.ReadFromOpenXMLFile(again, "lbl1"));
    EXPECT_EQ(read.ColorBorder(), 0xFF000008u);
    EXPECT_EQ(read.ColorBkg(), 0xFF00000Fu);
    EXPECT_EQ(read.ColorShadow(), 0x808080u);
    EXPECT_EQ(read.Font()->Color(), 0x1FFFFFFFu);
}

TEST_F(TTextLabelXml, PlaceholdersInTextsAreWrittenAsTheyStand) {
    // A font name or caption holding "%1" must not take the values written after it.
    TCustomTextLabel l;
    l.SetTxtLblCaption("gain %1 %2");
    TFont font;
    font.SetName("Arial %1");
    font.SetSize(12);
    font.SetColor(0x0000FF);
    font.SetStyle({fsBold});
    l.SetTxtLblFont(&font);
    TTextFile f(WriteLabels({{&l, "id %1"}}, 0));
    EXPECT_TRUE(Content("labels.xml")
                    .contains("<font name=\"Arial %1\" size=12 color=$0000FF style=\"fsBold\" />"));
    TCustomTextLabel read;
    f.Reset();
    ASSERT_TRUE(read.ReadFromOpenXMLFile(f, "id %1"));
    EXPECT_EQ(read.Caption(), "gain %1 %2");
    EXPECT_EQ(read.Font()->Name(), "Arial %1");
    EXPECT_EQ(read.Font()->Size(), 12);
    EXPECT_EQ(read.Font()->Color(), 0x0000FFu);
    EXPECT_EQ(read.Font()->Style(), TFontStyles({fsBold}));
}

TEST_F(TTextLabelXml, HugeFontSizeIsCutToWhatTheFontCanDraw) {
    const QString name =
        Write("huge.xml", "<custtextlbl sig=\"DORAVadir\" vers=\"1.0\" id=\"lbl1\">\r\n"
                          "<font name=\"X\" size=2147483647 color=$FFFFFFFFFF "
                          "style=\"bold bold bold\" />\r\n"
                          "</custtextlbl>\r\n");
    TCustomTextLabel l;
    TTextFile f(name);
    f.Reset();
    ASSERT_TRUE(l.ReadFromOpenXMLFile(f, "lbl1"));
    EXPECT_EQ(l.Font()->Name(), "X");
    EXPECT_EQ(l.Font()->Height(), MaxFontHeight);
    EXPECT_GT(l.Font()->Size(), 0);
    EXPECT_TRUE(l.Font()->Style().Empty()); // "bold" is not a style word of the element
}

TEST_F(TTextLabelXml, FileErrorsRaiseEInOutError) {
    TCustomTextLabel l;
    TTextFile closed(Path("never.xml"));
    EXPECT_THROW(l.WriteToOpenXMLFile(closed, true, "a", 0), EInOutError);
    EXPECT_THROW(l.ReadFromOpenXMLFile(closed, "a"), EInOutError);
}

} // namespace
