// The painted control: front picture, paint cycle, size hooks and user events.

#include "FormsCustomControl.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleHints>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s.Include(ssShift);
    if (modifiers & Qt::AltModifier)
        s.Include(ssAlt);
    if (modifiers & Qt::ControlModifier)
        s.Include(ssCtrl);
    if (buttons & Qt::LeftButton)
        s.Include(ssLeft);
    if (buttons & Qt::RightButton)
        s.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        s.Include(ssMiddle);
    return s;
}

namespace {

bool ButtonOf(Qt::MouseButton qt, TMouseButton& button) {
    switch (qt) {
    case Qt::LeftButton:
        button = mbLeft;
        return true;
    case Qt::RightButton:
        button = mbRight;
        return true;
    case Qt::MiddleButton:
        button = mbMiddle;
        return true;
    default:
        return false;
    }
}
} // namespace

TCustomControl::TCustomControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FPicture.Canvas()->OnChange = [this] {
        if (!FPainting)
            update();
    };
}

TCustomControl::~TCustomControl() {
    FPicture.Canvas()->OnChange = nullptr;
}

void TCustomControl::DoPaint() {
    FPaintPending = false;
    ApplySize();
    // One update for the whole Paint instead of one per drawing call.
    {
        const QScopedValueRollback<bool> painting(FPainting, true);
        Paint();
    }
    update();
}

void TCustomControl::Repaint() {
    RunFromCode([this] { DoPaint(); });
}

void TCustomControl::Invalidate() {
    if (FPaintPending)
        return;
    FPaintPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FPaintPending)
                RunGuarded([this] { DoPaint(); });
        },
        Qt::QueuedConnection);
}

void TCustomControl::SetBounds(int left, int top, int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    if ((w != width() || h != height()) && !CanResize(w, h))
        return;
    setGeometry(left, top, std::max(0, w), std::max(0, h));
    ApplySize(); // a hidden control gets its resize event only when shown
}

bool TCustomControl::CanResize(int& newWidth, int& newHeight) {
    bool resize = true;
    if (OnCanResize)
        OnCanResize(this, newWidth, newHeight, resize);
    return resize;
}

void TCustomControl::HoldPicture() const {
    if (FPictureHeld)
        return;
    FPictureHeld = true;
    FPicture.SetSize(FAppliedWidth, FAppliedHeight);
}

void TCustomControl::ReleasePicture() {
    FPicture.SetSize(0, 0);
    FPictureHeld = false;
}

void TCustomControl::ApplySize() {
    if (FAppliedWidth == width() && FAppliedHeight == height())
        return;
    FAppliedWidth = width();
    FAppliedHeight = height();
    if (FPictureHeld)
        FPicture.SetSize(FAppliedWidth, FAppliedHeight);
    RunFromCode([this] { Resize(); });
    Invalidate();
}

void TCustomControl::Resize() {
    if (OnResize)
        OnResize(this);
}

bool TCustomControl::event(QEvent* e) {
    if (e->type() == QEvent::Polish && !FCreated) {
        FCreated = true;
        // A Qt event: whatever the window creation raises stays in the guard, also when the
        // control is shown from inside a handler.
        RunGuarded([this] { CreateWnd(); });
        ApplySize();
        Invalidate();
    }
    return QWidget::event(e);
}

void TCustomControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    HoldPicture();
    if (!FPicture.Empty())
        painter.drawImage(0, 0, FPicture.Image());
}

void TCustomControl::resizeEvent(QResizeEvent*) {
    RunGuarded([this] { ApplySize(); }); // a Qt event: nothing raised leaves it
}

// ---------------------------------------------------------------------------
// Mouse and keys

void TCustomControl::Click() {
    if (OnClick)
        OnClick(this);
}
void TCustomControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}
void TCustomControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}
void TCustomControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}
void TCustomControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}
void TCustomControl::MouseEnter() {
    if (OnMouseEnter)
        OnMouseEnter(this);
}
void TCustomControl::MouseLeave() {
    if (OnMouseLeave)
        OnMouseLeave(this);
}
bool TCustomControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    return handled;
}
void TCustomControl::KeyDown(int& key, TShiftState shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}
void TCustomControl::KeyUp(int& key, TShiftState shift) {
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}
void TCustomControl::KeyPress(QChar& key) {
    if (OnKeyPress)
        OnKeyPress(this, key);
}

// A second press of the same button, soon and near enough, is a double click. Platforms that
// report it as a press followed by a double-click event have the latter swallowed; those
// (and the test tools) that report only the double-click event go through DoubleClickDown.
void TCustomControl::mousePressEvent(QMouseEvent* e) {
    TMouseButton button;
    if (!ButtonOf(e->button(), button))
        return;
    const QPoint pos = e->position().toPoint();
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool isDouble =
        !FDoubleSeen && e->button() == FLastPressButton &&
        e->timestamp() - FLastPressTime <= quint64(hints->mouseDoubleClickInterval()) &&
        (pos - FLastPressPos).manhattanLength() <= hints->mouseDoubleClickDistance();
    FLastPressTime = e->timestamp();
    FLastPressPos = pos;
    FLastPressButton = e->button();
    FDoubleSeen = isDouble;
    if (isDouble) {
        FClickArmed = false;
        RunGuarded([&] {
            DblClick();
            MouseDown(button, ShiftOf(e->modifiers(), e->buttons()).Include(ssDouble), pos.x(),
                      pos.y());
        });
        return;
    }
    FClickArmed = button == mbLeft;
    RunGuarded([&] { MouseDown(button, ShiftOf(e->modifiers(), e->buttons()), pos.x(), pos.y()); });
}

void TCustomControl::mouseDoubleClickEvent(QMouseEvent* e) {
    if (FDoubleSeen && e->timestamp() == FLastPressTime)
        return; // the press handled it
    DoubleClickDown(e);
}

void TCustomControl::DoubleClickDown(QMouseEvent* e) {
    TMouseButton button;
    if (!ButtonOf(e->button(), button))
        return;
    const QPoint pos = e->position().toPoint();
    FLastPressTime = e->timestamp();
    FLastPressPos = pos;
    FLastPressButton = e->button();
    FDoubleSeen = true;
    FClickArmed = false;
    RunGuarded([&] {
        DblClick();
        MouseDown(button, ShiftOf(e->modifiers(), e->buttons() | e->button()).Include(ssDouble),
                  pos.x(), pos.y());
    });
}

void TCustomControl::mouseReleaseEvent(QMouseEvent* e) {
    TMouseButton button;
    if (!ButtonOf(e->button(), button))
        return;
    const QPoint pos = e->position().toPoint();
    const bool click = FClickArmed && button == mbLeft && rect().contains(pos);
    if (button == mbLeft)
        FClickArmed = false;
    RunGuarded([&] {
        if (click)
            Click();
        MouseUp(button, ShiftOf(e->modifiers(), e->buttons()), pos.x(), pos.y());
    });
}

void TCustomControl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    RunGuarded([&] { MouseMove(ShiftOf(e->modifiers(), e->buttons()), pos.x(), pos.y()); });
}

void TCustomControl::enterEvent(QEnterEvent*) {
    RunGuarded([this] { MouseEnter(); });
}

void TCustomControl::leaveEvent(QEvent*) {
    RunGuarded([this] { MouseLeave(); });
}

void TCustomControl::wheelEvent(QWheelEvent* e) {
    const QPoint pos = e->position().toPoint();
    bool handled = false;
    RunGuarded([&] {
        handled = DoMouseWheel(ShiftOf(e->modifiers(), e->buttons()), e->angleDelta().y(), pos);
    });
    e->setAccepted(handled);
}

void TCustomControl::keyPressEvent(QKeyEvent* e) {
    RunGuarded([&] {
        int key = e->key();
        KeyDown(key, ShiftOf(e->modifiers(), Qt::NoButton));
        if (key != 0 && !e->text().isEmpty()) {
            QChar c = e->text().at(0);
            KeyPress(c);
        }
    });
}

void TCustomControl::keyReleaseEvent(QKeyEvent* e) {
    RunGuarded([&] {
        int key = e->key();
        KeyUp(key, ShiftOf(e->modifiers(), Qt::NoButton));
    });
}

void TCustomControl::ChangeScale(TFormScale from, TFormScale to) {
    ScaleDrawingFont(FFont, from, to);
}

void TCustomControl::ScaleDrawingFont(TFont& font, TFormScale from, TFormScale to) {
    font.SetHeight(ScaledLength(&font, 0, font.Height(), from, to));
}

int TCustomControl::ScaledLength(const void* owner, int which, int current, TFormScale from,
                                 TFormScale to) {
    const std::pair key(owner, which);
    double base = double(current) * from.Den / from.Num;
    if (const auto held = FScaledLengths.find(key);
        held != FScaledLengths.end() && held->second.Scaled == current && held->second.At == from)
        base = held->second.Base;
    const int scaled = int(std::lround(base * to.Num / to.Den));
    FScaledLengths[key] = {base, scaled, to};
    return scaled;
}
