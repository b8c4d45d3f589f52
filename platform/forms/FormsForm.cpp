// The window of the forms kit.

#include "FormsForm.h"

#include "FormsApplication.h"
#include "FormsCustomControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {
// Properties that ScaleBy keeps on each scaled widget: its size at scale 1 and what it last
// set, so that a widget moved by code since is re-based instead of being put back.
const char* const BaseGeometry = "sorvanBaseGeometry";
const char* const ScaledGeometry = "sorvanScaledGeometry";
const char* const BaseFontSize = "sorvanBaseFontSize";
const char* const ScaledFontSize = "sorvanScaledFontSize";

int ScaleValue(long long value, long long num, long long den) {
    return static_cast<int>(std::llround(static_cast<double>(value) * num / den));
}

QRect ScaleRect(const QRect& r, long long num, long long den) {
    return QRect(ScaleValue(r.x(), num, den), ScaleValue(r.y(), num, den),
                 ScaleValue(r.width(), num, den), ScaleValue(r.height(), num, den));
}

// A widget whose children are controls of the layout (not parts of a composite widget). A
// custom control (a chart, a scale) is a plain QWidget to the meta-object system but owns its
// children: it places and sizes them itself.
bool HoldsControls(const QWidget* widget) {
    if (dynamic_cast<const TCustomControl*>(widget))
        return false;
    return widget->metaObject() == &QWidget::staticMetaObject ||
           widget->metaObject() == &QFrame::staticMetaObject ||
           qobject_cast<const TPanel*>(widget) || qobject_cast<const QGroupBox*>(widget);
}

void CollectControls(QWidget* parent, std::vector<QWidget*>& controls) {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        controls.push_back(child);
        if (HoldsControls(child))
            CollectControls(child, controls);
    }
}

// The area of the screen at `point` that windows may take (without panels and docks); the
// screen of `fallback` when no screen holds the point.
QRect AvailableAreaAt(const QPoint& point, const QWidget* fallback) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = fallback->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// The top left corner that puts a frame of `size`, wanted at `place`, inside `area`: moved as
// little as it takes; a frame larger than the area keeps its top left corner (and title bar) in
// it.
QPoint Inside(const QRect& area, const QSize& size, QPoint place) {
    if (!area.isValid())
        return place;
    place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - size.width())));
    place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - size.height())));
    return place;
}

// The scale num / den multiplied by multiplier / divisor, as a reduced fraction.
std::pair<long long, long long> ScaledBy(long long num, long long den, int multiplier,
                                         int divisor) {
    num *= multiplier;
    den *= divisor;
    const long long common = std::gcd(num, den);
    return {num / common, den / common};
}

// Beyond this a scale's fraction is unwieldy: ScaleBy takes the present sizes as the new base.
constexpr long long MaxScaleTerm = 1LL << 31;

// The margins a window manager's frame adds around `window`'s client area: its own once it is
// on the screen; before that, those of the main window or of another window on the screen (the
// same window manager frames them alike); none when no window shows a frame yet.
QMargins FrameMargins(const QWidget* window, const QWidget* main) {
    const auto marginsOf = [](const QWidget* w) {
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    };
    if (const QMargins own = marginsOf(window); !own.isNull())
        return own;
    if (main && main != window)
        if (const QMargins margins = marginsOf(main); !margins.isNull())
            return margins;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible())
            if (const QMargins margins = marginsOf(other); !margins.isNull())
                return margins;
    return {};
}

// The font size that ScaleBy works on: points when the font has them, else pixels.
double FontSize(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

QFont WithFontSize(QFont font, double size) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(size);
    else
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    return font;
}

void ScaleFont(QWidget* widget, long long oldNum, long long oldDen, long long num, long long den) {
    const double current = FontSize(widget->font());
    const QVariant scaled = widget->property(ScaledFontSize);
    double base = current * oldDen / oldNum;
    if (scaled.isValid() && scaled.toDouble() == current &&
        widget->property(BaseFontSize).isValid())
        base = widget->property(BaseFontSize).toDouble();
    const double size = base * num / den;
    widget->setFont(WithFontSize(widget->font(), size));
    widget->setProperty(BaseFontSize, base);
    widget->setProperty(ScaledFontSize, FontSize(widget->font()));
}

void ScaleControl(QWidget* widget, long long oldNum, long long oldDen, long long num,
                  long long den) {
    const QRect current = widget->geometry();
    QRect base = ScaleRect(current, oldDen, oldNum);
    if (widget->property(ScaledGeometry).toRect() == current &&
        widget->property(BaseGeometry).isValid())
        base = widget->property(BaseGeometry).toRect();
    const QRect next = ScaleRect(base, num, den);
    widget->setGeometry(next);
    widget->setProperty(BaseGeometry, base);
    widget->setProperty(ScaledGeometry, widget->geometry());
}
} // namespace

TForm::TForm(QWidget* parent) : TControl<QWidget>(parent) {
    setWindowFlag(Qt::Window);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    const bool shown = isVisible();
    Qt::WindowFlags flags = Qt::Window;
    if (style == bsDialog)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    ApplyClientSize(width(), height());
    if (shown)
        QWidget::setVisible(true);
}

void TForm::ApplyClientSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (FBorderStyle == bsDialog) {
        setFixedSize(width, height);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height);
    }
}

void TForm::SetClientSize(int width, int height) {
    ApplyClientSize(width, height);
}

void TForm::SetWidth(int width) {
    ApplyClientSize(width - (frameGeometry().width() - this->width()), height());
}

void TForm::SetHeight(int height) {
    ApplyClientSize(width(), height - (frameGeometry().height() - this->height()));
}

void TForm::setVisible(bool visible) {
    if (!visible || FPlaced) {
        QWidget::setVisible(visible);
        return;
    }
    FPlaced = true;
    const QSize estimated = Place();
    QWidget::setVisible(true);
    // A platform that frames the window as it shows it tells its frame at once: place it again
    // when that frame is not the one estimated. (A window manager frames it later; until then
    // the frame is unknown and the estimate stands.)
    if (frameGeometry() != geometry() && frameGeometry().size() != estimated)
        Place();
}

QSize TForm::Place() {
    // The window is placed with its frame: move() puts the frame's top left corner, and the
    // frame's size is the client size with the frame's margins, known from another window
    // until this one has been framed.
    const TForm* main = Application ? Application->MainForm() : nullptr;
    const QSize frame = geometry().marginsAdded(FrameMargins(this, main)).size();
    const auto centredIn = [&frame](const QRect& area) {
        return QPoint(area.x() + (area.width() - frame.width()) / 2,
                      area.y() + (area.height() - frame.height()) / 2);
    };
    if (FPosition == poMainFormCenter && main && main != this) {
        const QRect owner = main->frameGeometry();
        move(Inside(AvailableAreaAt(owner.center(), main), frame, centredIn(owner)));
    } else if (FPosition == poScreenCenter || FPosition == poMainFormCenter) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(Inside(area, frame, centredIn(area)));
        }
    } else {
        // Where the layout or code put it (the screen's top left corner for a layout at 0, 0),
        // not where the window manager would choose.
        move(pos());
    }
    return frame;
}

void TForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TForm::BringToFront() {
    raise();
    activateWindow();
}

void TForm::Close() {
    TCloseAction action = caHide;
    if (OnClose)
        RunFromCode([&] { OnClose(this, action); });
    if (action == caNone)
        return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        SetVisible(false);
}

void TForm::closeEvent(QCloseEvent* event) {
    // Closing from the frame follows Close: OnClose decides, then the window hides (the main
    // window ends the loop instead); Qt's own closing is not used.
    event->ignore();
    RunGuarded([this] { Close(); });
}

void TForm::Repaint() {
    repaint();
}

void TForm::RepaintChanged() {
    QRegion surface(rect());
    for (const QObject* child : children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control && !control->isWindow() && control->isVisible())
            surface -= control->geometry();
    }
    // Painting a region makes Qt paint everything of the window that waits for a repaint,
    // in the same pass.
    if (surface.isEmpty())
        repaint();
    else
        repaint(surface);
}

void TForm::ScaleBy(int multiplier, int divisor) {
    if (multiplier <= 0 || divisor <= 0 || multiplier == divisor)
        return;
    const long long oldNum = FScaleNum;
    const long long oldDen = FScaleDen;
    const auto [num, den] = ScaledBy(oldNum, oldDen, multiplier, divisor);
    if (num > MaxScaleTerm || den > MaxScaleTerm) {
        // An unwieldy ratio after many steps: take the present sizes as the new base.
        for (QWidget* widget : findChildren<QWidget*>()) {
            widget->setProperty(BaseGeometry, QVariant());
            widget->setProperty(BaseFontSize, QVariant());
        }
        setProperty(BaseGeometry, QVariant());
        setProperty(BaseFontSize, QVariant());
        FScaleNum = FScaleDen = 1;
        ScaleBy(multiplier, divisor);
        return;
    }

    std::vector<QWidget*> controls;
    CollectControls(this, controls);
    for (QWidget* control : controls) {
        ScaleControl(control, oldNum, oldDen, num, den);
        ScaleFont(control, oldNum, oldDen, num, den);
        // A control that draws itself scales the fonts it draws with.
        if (auto* custom = dynamic_cast<TCustomControl*>(control))
            custom->ChangeScale({oldNum, oldDen}, {num, den});
    }
    // The window: its client size and its own font, which controls without one inherit.
    const QRect base = BaseClientRect();
    const QRect next = ScaleRect(base, num, den);
    ApplyClientSize(next.width(), next.height());
    setProperty(BaseGeometry, base);
    setProperty(ScaledGeometry, QRect(0, 0, width(), height()));
    ScaleFont(this, oldNum, oldDen, num, den);

    FScaleNum = num;
    FScaleDen = den;
}

QRect TForm::BaseClientRect() const {
    const QRect client(0, 0, width(), height());
    if (property(ScaledGeometry).toRect() == client && property(BaseGeometry).isValid())
        return property(BaseGeometry).toRect();
    return ScaleRect(client, FScaleDen, FScaleNum);
}

bool TForm::ScaledFitsScreen(int multiplier, int divisor) const {
    QSize client = size();
    if (multiplier > 0 && divisor > 0 && multiplier != divisor) {
        const auto [num, den] = ScaledBy(FScaleNum, FScaleDen, multiplier, divisor);
        // An unwieldy ratio makes ScaleBy start again from the present size.
        client = num > MaxScaleTerm || den > MaxScaleTerm
                     ? ScaleRect(rect(), multiplier, divisor).size()
                     : ScaleRect(BaseClientRect(), num, den).size();
    }
    const TForm* main = Application ? Application->MainForm() : nullptr;
    const QSize frame = client.grownBy(FrameMargins(this, main));
    const QRect area = AvailableAreaAt(frameGeometry().center(), this);
    return !area.isValid() || (frame.width() <= area.width() && frame.height() <= area.height());
}

void TForm::MoveOntoScreen() {
    const QRect frame = frameGeometry();
    const QPoint place =
        Inside(AvailableAreaAt(frame.center(), this), frame.size(), frame.topLeft());
    if (place != frame.topLeft())
        move(place);
}
