// Dud_base: the text label settings TCustomTextLabel and their XML element "custtextlbl".

#include "Dud_base.h"
#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"

#include "GraphicsCanvas.h"
#include "RtlTextFile.h"

#include <cmath>
#include <iterator>

using dud_stringl::AsciiLowerCopy;

// ---------------------------------------------------------------------------
// Settings

TCustomTextLabel::TCustomTextLabel() : FFont(std::make_unique<TFont>()) {}

TCustomTextLabel::~TCustomTextLabel() = default;

void TCustomTextLabel::Changed() {
    if (OnChange)
        OnChange(this);
}

void TCustomTextLabel::SetTxtLblPosX(double Value) {
    FPosX = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblPosY(double Value) {
    FPosY = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblLayer(int Value) {
    if (Value < 1 || Value > 16)
        return;
    FLayer = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblShadowDx(int Value) {
    FXShadow = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblShadowDy(int Value) {
    FYShadow = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblColorShadow(TColor Value) {
    FColorShadow = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblAlignment(TAlignment Value) {
    FAlignment = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblVertAlignment(TVerticalAlignment Value) {
    FVertAlign = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblScreenPos(TTxtLblAttachMode Value) {
    FAttachDat = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblColorBkg(TColor Value) {
    FColorBkg = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblColorBrd(TColor Value) {
    FColorBrd = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblTranspar(bool Value) {
    FTransPar = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblFont(const TFont* Value) {
    if (Value)
        FFont->Assign(*Value);
    Changed();
}

void TCustomTextLabel::SetTxtLblCaption(const QString& Value) {
    QString caption = Value;
    for (QChar& c : caption)
        if (c.unicode() < 32 && c.unicode() != 10)
            c = u' ';
    FCaption = caption;
    Changed();
}

void TCustomTextLabel::SetTxtLblMode(TTxtLblMode Value) {
    FMode = Value;
    Changed();
}

void TCustomTextLabel::SetTxtLblVisible(bool Value) {
    FVisible = Value;
    Changed();
}

void TCustomTextLabel::CopySettings(const TCustomTextLabel& Source) {
    FPosX = Source.FPosX;
    FPosY = Source.FPosY;
    FLayer = Source.FLayer;
    FXShadow = Source.FXShadow;
    FYShadow = Source.FYShadow;
    FColorShadow = Source.FColorShadow;
    FAlignment = Source.FAlignment;
    FVertAlign = Source.FVertAlign;
    FAttachDat = Source.FAttachDat;
    FColorBkg = Source.FColorBkg;
    FColorBrd = Source.FColorBrd;
    FTransPar = Source.FTransPar;
    FFont->Assign(*Source.FFont);
    FCaption = Source.FCaption;
    FMode = Source.FMode;
    FVisible = Source.FVisible;
}

void TCustomTextLabel::Assign(const TPersistent* Source) {
    if (const auto* src = dynamic_cast<const TCustomTextLabel*>(Source)) {
        CopySettings(*src);
        OnChange = src->OnChange;
        return;
    }
    TPersistent::Assign(Source);
}

void TCustomTextLabel::AssignTo(TPersistent* Dest) const {
    if (auto* dst = dynamic_cast<TCustomTextLabel*>(Dest)) {
        dst->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

// ---------------------------------------------------------------------------
// XML element

namespace {

// A position in the 12-character exponent form when that reads back to the
// same value, otherwise in the shortest wider exponent form that does (17
// significant digits always do).
QString PositionText(double x) {
    QString text = strff(x, 12, -1);
    if (!std::isfinite(x))
        return text;
    for (int width = 12; width <= 26; ++width) {
        text = strff(x, width, -1);
        int pos = 1;
        if (ScanFPNum(text, true, 3, pos) == x)
            break;
    }
    return text;
}

// Six hexadecimal digits, or eight for a colour with its top byte set (a system colour),
// which six would lose.
QString ColorText(TColor color) {
    return QStringLiteral("$") + Hex(int(color), color > 0xFFFFFF ? 8 : 6);
}

QString FontStyleWords(TFontStyles style) {
    QStringList words;
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        if (style.Contains(s))
            words << xmlFontStyle[s];
    return words.join(u' ');
}

template <std::size_t N> QStringList NameList(const QString (&names)[N]) {
    return QStringList(std::begin(names), std::end(names));
}

// The 0-based index of the exact name in the table, or -1.
template <std::size_t N> int NameIndex(const QString& name, const QString (&names)[N]) {
    return StringIx(name, NameList(names)) - 1;
}

int DecimalValue(const QString& text) {
    int pos = 1;
    return ScanDecimal(text, pos);
}

TColor HexColor(const QString& text) {
    int pos = 1;
    return TColor(ScanHex(text, pos));
}

double FPValue(const QString& text) {
    int pos = 1;
    return ScanFPNum(text, true, 3, pos);
}

// The identifier of a lower-cased root line: the text after id=" up to the
// next double quote, entities decoded, without leading and trailing blanks.
QString RootLineId(const QString& line) {
    const qsizetype at = line.indexOf(QStringLiteral("id=\""));
    if (at < 0)
        return {};
    const qsizetype from = at + 4;
    const qsizetype to = line.indexOf(u'"', from);
    return StripLTBlanks(DecodeXMLText(line.mid(from, to < 0 ? -1 : to - from)));
}

enum TLabelTag {
    ltPosXY,
    ltColors,
    ltShadowOfs,
    ltLayer,
    ltTransparent,
    ltVisible,
    ltAlignment,
    ltAttachMode,
    ltFont,
    ltStyle,
    ltCaption,
    ltEnd,
    ltOther
};

const std::vector<QString>& LabelTags() {
    static const std::vector<QString> tags = {
        QStringLiteral("posxy"),     QStringLiteral("colors"),      QStringLiteral("shadowofs"),
        QStringLiteral("layer"),     QStringLiteral("transparent"), QStringLiteral("visible"),
        QStringLiteral("alignment"), QStringLiteral("attachmode"),  QStringLiteral("font"),
        QStringLiteral("style"),     QStringLiteral("caption"),     QStringLiteral("/custtextlbl"),
        QStringLiteral("invalidtag")};
    return tags;
}

} // namespace

void TCustomTextLabel::WriteToOpenXMLFile(TTextFile& F, bool Header, const QString& DataID,
                                          int Indent) const {
    const QString ind = MultiChar(u' ', Indent);
    const QString el = ind + QStringLiteral("  ");
    if (Header)
        F.WriteLn(ind + QStringLiteral("<?xml version=\"1.0\"?>"));
    F.WriteLn();
    F.WriteLn(ind + QStringLiteral("<!-- TCustomTextLabel / DUD Component Suite -->"));
    F.WriteLn(ind + QStringLiteral("<custtextlbl sig=\"DORAVadir\" vers=\"1.0\" id=\"%1\">")
                        .arg(EncodeXMLText(DataID, true)));
    F.WriteLn(el +
              QStringLiteral("<posxy x=%1 y=%2 />").arg(PositionText(FPosX), PositionText(FPosY)));
    F.WriteLn(el + QStringLiteral("<caption>%1</caption>").arg(EncodeXMLText(FCaption)));
    F.WriteLn(el + QStringLiteral("<colors brd=%1 bg=%2 shdw=%3 />")
                       .arg(ColorText(FColorBrd), ColorText(FColorBkg), ColorText(FColorShadow)));
    F.WriteLn(el + QStringLiteral("<shadowofs dx=%1 dy=%2 />").arg(FXShadow).arg(FYShadow));
    F.WriteLn(el + QStringLiteral("<layer val=%1 />").arg(FLayer));
    F.WriteLn(el + QStringLiteral("<transparent val=%1 />").arg(BoolToStr(FTransPar, 3)));
    F.WriteLn(el + QStringLiteral("<visible val=%1 />").arg(BoolToStr(FVisible, 3)));
    F.WriteLn(el + QStringLiteral("<alignment horiz=%1 vert=%2 />")
                       .arg(xmlAlignment[FAlignment], xmlVerticalAlignment[FVertAlign]));
    F.WriteLn(el + QStringLiteral("<attachmode val=%1 />").arg(xmlTxtLblAttachMode[FAttachDat]));
    F.WriteLn(el + QStringLiteral("<font name=\"%1\" size=%2 color=%3 style=\"%4\" />")
                       .arg(EncodeXMLText(FFont->Name(), true), QString::number(FFont->Size()),
                            ColorText(FFont->Color()), FontStyleWords(FFont->Style())));
    F.WriteLn(el + QStringLiteral("<style val=%1 />").arg(xmlTxtLblMode[FMode]));
    F.WriteLn(ind + QStringLiteral("</custtextlbl>"));
}

bool TCustomTextLabel::ReadFromOpenXMLFile(TTextFile& F, const QString& DataID) {
    const QString id = AsciiLowerCopy(DataID);
    for (;;) {
        if (F.Eof())
            return false;
        const QString line = AsciiLowerCopy(F.ReadLn());
        if (line.contains(QStringLiteral("<custtextlbl")) &&
            line.contains(QStringLiteral("doravadir")) && (id.isEmpty() || RootLineId(line) == id))
            break;
    }

    // The values go into a copy, which is taken only when the element is complete.
    TCustomTextLabel read;
    read.CopySettings(*this);
    QString attributes, contents;
    const auto attrib = [&](const char* name) {
        return ScanForXMLAttrib(attributes, QString::fromLatin1(name));
    };
    for (;;) {
        switch (ReadNextTextTagInTextFile(F, LabelTags(), attributes, contents)) {
        case ltPosXY:
            read.FPosX = FPValue(attrib("x"));
            read.FPosY = FPValue(attrib("y"));
            break;
        case ltColors:
            read.FColorBrd = HexColor(attrib("brd"));
            read.FColorBkg = HexColor(attrib("bg"));
            read.FColorShadow = HexColor(attrib("shdw"));
            break;
        case ltShadowOfs:
            read.FXShadow = DecimalValue(attrib("dx"));
            read.FYShadow = DecimalValue(attrib("dy"));
            break;
        case ltLayer: {
            // The charts index their sixteen layers by it: other values are ignored.
            const int layer = DecimalValue(attrib("val"));
            if (layer >= 1 && layer <= 16)
                read.FLayer = layer;
            break;
        }
        case ltTransparent:
            read.FTransPar = DecimalValue(attrib("val")) == 1;
            break;
        case ltVisible:
            read.FVisible = DecimalValue(attrib("val")) == 1;
            break;
        case ltAlignment:
            if (const int h = NameIndex(attrib("horiz"), xmlAlignment); h >= 0)
                read.FAlignment = TAlignment(h);
            if (const int v = NameIndex(attrib("vert"), xmlVerticalAlignment); v >= 0)
                read.FVertAlign = TVerticalAlignment(v);
            break;
        case ltAttachMode:
            if (const int a = NameIndex(attrib("val"), xmlTxtLblAttachMode); a >= 0)
                read.FAttachDat = TTxtLblAttachMode(a);
            break;
        case ltFont: {
            TFont& font = *read.FFont;
            if (const QString name = attrib("name"); !name.isEmpty())
                font.SetName(name);
            if (const int size = DecimalValue(attrib("size")); size > 0)
                font.SetSize(size);
            font.SetColor(HexColor(attrib("color")));
            TFontStyles style;
            for (const QString& word : attrib("style").split(u' ', Qt::SkipEmptyParts))
                if (const int s = NameIndex(word, xmlFontStyle); s >= 0)
                    style.Include(TFontStyle(s));
            font.SetStyle(style);
            break;
        }
        case ltStyle:
            if (const int m = NameIndex(attrib("val"), xmlTxtLblMode); m >= 0)
                read.FMode = TTxtLblMode(m);
            break;
        case ltCaption:
            read.FCaption = DecodeXMLText(contents);
            break;
        case ltEnd:
            CopySettings(read);
            Changed();
            return true;
        default:
            if (F.Eof())
                return false;
            break;
        }
    }
}
