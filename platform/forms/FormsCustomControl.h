#pragma once
// The base of controls that draw themselves (charts, scales, meters): a canvas over a front
// picture of the control's size, the Paint cycle, size and loading hooks, and the mouse and
// key events with the original framework's order.
//
// - Paint draws on Canvas, which is the front picture; the paint event only shows the picture.
//   The picture takes memory only from the first use of Canvas or Picture (or the first paint
//   event) on; until then it is white.
//   Repaint runs Paint at once; Invalidate runs it on the next turn of the message loop (several
//   calls make one Paint). The control paints itself when it first exists and after a resize.
// - Drawing on Canvas outside Paint (rubber bands, crosshairs) shows without a Paint.
// - An exception escaping Paint run by Invalidate or by the loop is shown once by the kit's
//   error display; one escaping Repaint called from a handler leaves that handler (FormsEvents.h).
//   Window creation and resizing that Qt starts run guarded as well, so nothing raised in
//   CreateWnd, Resize or a Paint they start leaves a Qt event handler.
// - A click: MouseDown(mbLeft, [ssLeft], X, Y), then on release Click and MouseUp(mbLeft, [],
//   X, Y); Click only when the release is inside the control. A double click: MouseDown, Click,
//   MouseUp of the first click, then DblClick, MouseDown(mbLeft, [ssLeft, ssDouble], X, Y) and
//   MouseUp(mbLeft, [], X, Y) without a second Click.
// - MouseMove also reports moves without a button. Every user event runs under the kit's guard.

#include "FormsEvents.h"
#include "GraphicsBitmap.h"
#include "RtlTypes.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <utility>

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateElement { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateElement>;

// The shift state of a mouse or key event: modifier keys and the buttons held.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

using TMouseButtonEvent =
    std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
// Handled starts false; a handler that sets it stops further handling of the wheel.
using TMouseWheelEvent = std::function<void(QObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
// Key is the Qt key code; setting it to 0 drops the key.
using TControlKeyEvent = std::function<void(QObject* Sender, int& Key, TShiftState Shift)>;
// A handler may change the new size or refuse the resize (Resize := false).
using TCanResizeEvent =
    std::function<void(QObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;

// A window's scale in force: Num / Den of its layout's sizes (FormsForm.h, ScaleBy).
struct TFormScale {
    long long Num = 1;
    long long Den = 1;
    bool operator==(const TFormScale&) const = default;
};

class TCustomControl : public QWidget {
public:
    explicit TCustomControl(QWidget* parent = nullptr);
    ~TCustomControl() override;

    TCanvas* Canvas() {
        HoldPicture();
        return FPicture.Canvas();
    }
    // The front picture (what the control shows).
    const TBitmap& Picture() const {
        HoldPicture();
        return FPicture;
    }
    // Bytes of pixels the front picture holds now (0 until it is first used).
    std::size_t PictureBytes() const { return FPicture.Image().sizeInBytes(); }

    void Repaint();
    void Invalidate();

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    // Negative sizes count as 0; CanResize may change or refuse the size.
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    TFont* Font() { return &FFont; }
    void SetFont(const TFont& font) { FFont.Assign(font); }

    // The window's ScaleBy has scaled this control's place and size from `from` to `to` of the
    // layout's sizes. The base scales Font; a control that draws with fonts of its own scales
    // them too (ScaleDrawingFont).
    virtual void ChangeScale(TFormScale from, TFormScale to);

    // Loading: set while the control's settings are being read; Loaded ends it.
    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    virtual void Loaded() { FLoading = false; }
    bool Designing() const { return false; }

    TControlNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TControlNotifyEvent OnClick;
    TControlNotifyEvent OnDblClick;
    TMouseButtonEvent OnMouseDown;
    TMouseButtonEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TControlNotifyEvent OnMouseEnter;
    TControlNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TControlKeyEvent OnKeyDown;
    TControlKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    // Draws the control on Canvas; the base draws nothing.
    virtual void Paint() {}
    // Runs once, when the control's window first exists (before its first Paint).
    virtual void CreateWnd() {}
    virtual bool CanResize(int& newWidth, int& newHeight);
    virtual void Resize();
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // True when the wheel was handled.
    virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void KeyUp(int& key, TShiftState shift);
    virtual void KeyPress(QChar& key);

    // Scales a font the control draws with as the window scales its controls' fonts
    // (ScaledLength of its height).
    void ScaleDrawingFont(TFont& font, TFormScale from, TFormScale to);
    // A length of the control's own (a margin, a font height: length `which` of `owner`) scaled
    // from `from` to `to`: its value at the layout's scale is kept, so that steps back and forth
    // come back to it, and a value set by code since the last step is taken as the new base.
    int ScaledLength(const void* owner, int which, int current, TFormScale from, TFormScale to);

    // Frees the front picture. It comes back white, at the control's size, when the control next
    // draws on its Canvas or shows its picture: for a control whose drawing goes elsewhere.
    void ReleasePicture();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void DoPaint();
    void ApplySize();
    void DoubleClickDown(QMouseEvent* event);
    // Gives the front picture memory, at the size last applied, when it has none.
    void HoldPicture() const;

    // The front picture is allocated on first use: a control that never draws on its own canvas
    // (an axis drawing on its chart's, a control of a window never shown) holds no pixels. Until
    // then it is white, which is what it would hold.
    mutable TBitmap FPicture;
    mutable bool FPictureHeld = false;
    int FAppliedWidth = 0; // the size Resize last saw
    int FAppliedHeight = 0;
    TFont FFont;
    // Per length scaled by ScaledLength: its value at the layout's scale, the one last returned
    // and the scale it was for.
    struct TScaledLength {
        double Base;
        int Scaled;
        TFormScale At;
    };
    std::map<std::pair<const void*, int>, TScaledLength> FScaledLengths;
    bool FLoading = false;
    bool FCreated = false;
    bool FPaintPending = false;
    bool FPainting = false;   // inside Paint: drawing calls need no update each
    bool FClickArmed = false; // a left press that a release may turn into Click
    bool FDoubleSeen = false; // the last press was taken as a double click
    quint64 FLastPressTime = 0;
    QPoint FLastPressPos;
    Qt::MouseButton FLastPressButton = Qt::NoButton;
};

// A painted control without a window of its own in the original framework; here the same.
class TGraphicControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};
