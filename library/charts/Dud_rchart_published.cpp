// Dud_rchart: TRChart, the published chart: its window-created step and its published settings
// by name.

#include "Dud_rchart.h"

#include <QEvent>

#include <cmath>

#include <map>
#include <optional>

namespace {

using TSetter = std::function<bool(TRChart&, const QVariant&)>;

std::optional<int> IntOf(const QVariant& v) {
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? std::optional<int>(i) : std::nullopt;
}

std::optional<double> DoubleOf(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<bool> BoolOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString().trimmed().toLower();
    if (s == u"true" || s == u"1")
        return true;
    if (s == u"false" || s == u"0")
        return false;
    return std::nullopt;
}

template <class T, class F> TSetter Number(F set) {
    return [set](TRChart& c, const QVariant& v) {
        if constexpr (std::is_floating_point_v<T>) {
            const auto d = DoubleOf(v);
            if (d)
                set(c, *d);
            return d.has_value();
        } else {
            const auto i = IntOf(v);
            if (i)
                set(c, T(*i));
            return i.has_value();
        }
    };
}

template <class F> TSetter Flag(F set) {
    return [set](TRChart& c, const QVariant& v) {
        const auto b = BoolOf(v);
        if (b)
            set(c, *b);
        return b.has_value();
    };
}

// An enumeration by the name of a value or by its number (0 .. count - 1).
template <class E, class F> TSetter Enum(std::initializer_list<const char*> names, F set) {
    std::vector<const char*> kept(names);
    return [kept, set](TRChart& c, const QVariant& v) {
        std::optional<int> e;
        const int count = int(kept.size());
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            for (int i = 0; i < count && !e; ++i)
                if (s == QLatin1String(kept[std::size_t(i)]))
                    e = i;
        }
        if (!e) {
            const std::optional<int> n = IntOf(v);
            if (n && *n >= 0 && *n < count)
                e = n;
        }
        if (e)
            set(c, E(*e));
        return e.has_value();
    };
}

#define RC_INT(name, T, call)                                                                      \
    {                                                                                              \
        name, Number<T>([](TRChart& c, T x) { c.call(x); })                                        \
    }
#define RC_REAL(name, call)                                                                        \
    {                                                                                              \
        name, Number<double>([](TRChart& c, double x) { c.call(x); })                              \
    }
#define RC_FLAG(name, call)                                                                        \
    {                                                                                              \
        name, Flag([](TRChart& c, bool x) { c.call(x); })                                          \
    }
#define RC_ENUM(name, E, call, ...)                                                                \
    {                                                                                              \
        name, Enum<E>({__VA_ARGS__}, [](TRChart& c, E x) { c.call(x); })                           \
    }

const std::map<QString, TSetter>& Setters() {
    static const std::map<QString, TSetter> setters = {
        RC_FLAG("AvoidDuplicateMarks", SetAvoidDupMarks),
        RC_INT("AllocSize", int, SetAllocSize),
        RC_FLAG("AutoRedraw", SetAutoRedraw),
        RC_INT("MarginLeft", int, SetLRim),
        RC_INT("MarginRight", int, SetRRim),
        RC_INT("MarginTop", int, SetTRim),
        RC_INT("MarginBottom", int, SetBRim),
        RC_INT("LRim", int, SetLRim),
        RC_INT("RRim", int, SetRRim),
        RC_INT("TRim", int, SetTRim),
        RC_INT("BRim", int, SetBRim),
        RC_INT("MinDupMarkDist", int, SetDupMarksMinD),
        RC_INT("ClassDefault", std::uint8_t, SetClassDefault),
        RC_ENUM("GridStyle", GridStyleType, SetGridStyle, "gsNone", "gsPoints", "gsVertLines",
                "gsHorizLines", "gsLines", "gsHorizDotLines", "gsVertDotLines", "gsDotLines"),
        RC_REAL("GridDx", SetGridDx),
        RC_REAL("GridDy", SetGridDy),
        RC_FLAG("Isometric", SetIsoMetric),
        RC_INT("DataColor", TColor, SetDataColor),
        RC_ENUM("PenStyle", TPenStyle, SetPenStyle, "psSolid", "psDash", "psDot", "psDashDot",
                "psDashDotDot", "psClear", "psInsideFrame", "psUserStyle", "psAlternate"),
        RC_INT("ChartFrameColor", TColor, SetScaleCol),
        RC_INT("FillColor", TColor, SetFillColor),
        RC_INT("ChartColor", TColor, SetChartCol),
        RC_INT("WindColor", TColor, SetWindCol),
        RC_INT("GridColor", TColor, SetGridCol),
        RC_INT("LineWidth", std::uint8_t, SetLineWidth),
        {"Caption",
         [](TRChart& c, const QVariant& v) {
             if (!v.canConvert<QString>())
                 return false;
             c.SetChartCaption(v.toString());
             return true;
         }},
        RC_INT("CaptionPosX", int, SetCaptPosX),
        RC_INT("CaptionPosY", int, SetCaptPosY),
        RC_ENUM("CaptionAlignment", TAlignment, SetCaptAlignment, "taLeftJustify", "taRightJustify",
                "taCenter"),
        RC_ENUM("CaptionAnchorHoriz", TCaptionAnchorHoriz, SetCaptAnchorX, "cahControlLeft",
                "cahChartLeft", "cahChartCenter", "cahChartRight", "cahControlRight"),
        RC_ENUM("CaptionAnchorVert", TCaptionAnchorVert, SetCaptAnchorY, "cavControlTop",
                "cavChartTop", "cavChartCenter", "cavChartBottom", "cavControlBottom"),
        RC_INT("CaptionTrim", int, SetCaptTrim),
        RC_INT("MouseTraceColor", TColor, SetMouseTraceColor),
        RC_FLAG("MouseTraceInvert", SetMouseTraceInvert),
        RC_ENUM("MouseAction", TMouseActMode, SetMouseAction, "maNone", "maPan", "maPanHoriz",
                "maPanVert", "maPanGrid", "maRubberBand", "maZoom", "maZoomWind", "maZoomWindPos",
                "maZoomDrag", "maDragCrossH", "maDragLabel", "maRotate", "maRotAndZoom",
                "maRotXOnly", "maRotZOnly", "maSelectRect", "maDrawMTrace", "maZoomPanColors"),
        RC_FLAG("MouseCursorFixed", SetMouseCursorFixed),
        RC_REAL("PanGridDx", SetPanGridDx),
        RC_REAL("PanGridDy", SetPanGridDy),
        RC_REAL("PanGridOffsX", SetPanGridOffsX),
        RC_REAL("PanGridOffsY", SetPanGridOffsY),
        RC_ENUM("StandardLayout", TrcLayout, SetStdLayout, "rcl_X1Bottom_Y1Left",
                "rcl_X1Bottom_Y2Left", "rcl_X1Bottom_Y3Left", "rcl_X1Bottom_Y4Left",
                "rcl_X1Bottom_Y2Both", "rcl_X2Bottom_Y2Left", "rcl_X2Both_Y2Both"),
        RC_INT("ShadowWidth", int, SetF3DRim),
        RC_ENUM("ShadowStyle", TShadowStyle, SetShadowStyle, "ssFlying", "ssBox"),
        RC_INT("ShadowColor", TColor, SetShadowColor),
        RC_INT("ShadowBakColor", TColor, SetShadowBakColor),
        RC_ENUM("TextBkStyle", TTextBkg, SetTextBkStyle, "tbClear", "tbSolid"),
        RC_ENUM("TextAlignment", TAlignment, SetTextAlignment, "taLeftJustify", "taRightJustify",
                "taCenter"),
        RC_INT("TextBkColor", TColor, SetTextBkColor),
    };
    return setters;
}

#undef RC_INT
#undef RC_REAL
#undef RC_FLAG
#undef RC_ENUM

} // namespace

bool TRChart::SetPublished(const QString& Name, const QVariant& Value) {
    const auto& setters = Setters();
    const auto it = setters.find(Name);
    return it != setters.end() && Value.isValid() && it->second(*this, Value);
}

void TRChart::Loaded() {
    for (const QByteArray& name : dynamicPropertyNames())
        SetPublished(QString::fromLatin1(name), property(name.constData()));
    TCustomRChart::Loaded();
}

bool TRChart::event(QEvent* e) {
    if (e->type() == QEvent::DynamicPropertyChange && !Loading()) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
        SetPublished(QString::fromLatin1(name), property(name.constData()));
    }
    return TCustomRChart::event(e);
}

void TRChart::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomRChart::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TRChart::CreateWnd() {
    TCustomRChart::CreateWnd();
    FSuppressPaint = false;
}

QVariant TRChart::DeclaredDefault(const QString& Name) {
    static const std::map<QString, QVariant> defaults = {
        {"Align", 0}, // alNone
        {"Visible", true},
        {"Anchors", 3},      // [akLeft, akTop]
        {"DragKind", 0},     // dkDrag
        {"DragCursor", -12}, // crDrag
        {"DragMode", 0},     // dmManual
        {"MarginLeft", 50},
        {"MarginRight", 10},
        {"MarginTop", 16},
        {"MarginBottom", 32},
        {"LRim", 50},
        {"RRim", 10},
        {"TRim", 16},
        {"BRim", 32},
        {"GridDx", 0.0},
        {"GridDy", 0.0},
        {"DataColor", 0},
        {"PenStyle", int(psSolid)},
        {"ChartFrameColor", 0},
        {"FillColor", 0xC0C0C0},
        {"ChartColor", 0xFFFFFF},
        {"WindColor", qint64(0xFF00000F)},
        {"GridColor", 0},
        {"LineWidth", 1},
        {"PanGridDx", 0.0},
        {"PanGridDy", 0.0},
        {"PanGridOffsX", 0.0},
        {"PanGridOffsY", 0.0},
        {"ShadowWidth", 0},
        {"StyleElements", 7}, // [seFont, seClient, seBorder]
        {"TextBkColor", 0xC0C0C0},
    };
    const auto it = defaults.find(Name);
    return it != defaults.end() ? it->second : QVariant();
}
