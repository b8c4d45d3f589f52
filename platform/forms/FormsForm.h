#pragma once
// The window of the forms kit. A window class derives from TForm and lays itself out from its
// .ui file (ui.setupUi(this)); its controls are the kit's, promoted in the layout.
//
// Windows are created once and afterwards only shown and hidden: closing a window (from its
// frame or with Close) hides it, except the application's main window, whose closing ends the
// message loop. Position places a window when it is first shown; BorderStyle bsDialog gives a
// fixed-size dialog frame; ScaleBy scales a window with its controls and fonts, and scaling back
// by the inverse ratio restores every size exactly.

#include "FormsControls.h"

#include <QWidget>

class TForm : public TControl<QWidget> {
    Q_OBJECT
    Q_PROPERTY(TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
public:
    // Where a window appears when first shown: where its layout or code put it (a layout at
    // 0, 0 is the screen's top left corner), centred on the available area of the screen, or
    // centred on the application's main window and then moved as little as it takes into the
    // available area of the screen that holds the main window's centre. A centred window larger
    // than the area keeps its top left corner in it, so its title bar and the start of its
    // labels show. The window is placed with its frame (title bar and border), which is taken
    // from the main window's, or another shown window's, until this window has its own.
    enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };
    Q_ENUM(TPosition)
    enum TFormBorderStyle { bsSizeable, bsDialog };
    Q_ENUM(TFormBorderStyle)
    // What closing does; an OnClose handler may change caHide to caNone to keep it open.
    enum TCloseAction { caNone, caHide };
    using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;

    explicit TForm(QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);

    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientWidth(int width) { SetClientSize(width, height()); }
    void SetClientHeight(int height) { SetClientSize(width(), height); }
    void SetClientSize(int width, int height);
    // Width and height with the frame, as the original's Width and Height.
    void SetWidth(int width);
    void SetHeight(int height);

    // Shows the window and brings it to the front (SetVisible(true) leaves it where it is in
    // the window order).
    void Show();
    void BringToFront();
    // Closes the window: OnClose decides; the window is hidden, or for the main window the
    // message loop ends.
    void Close();
    // Paints the window now (inside a long handler, where the loop cannot).
    void Repaint();
    // Paints the window now as far as it changed: its own surface between the controls, and
    // in the same pass every control waiting for a repaint. A control whose look did not
    // change keeps its pixels, which are those a new paint would give; so the screen shows
    // what Repaint shows, for a fraction of the work in a window of many controls, as long as
    // the controls have laid out what they hold (a list that took items inside the handler
    // lays them out when the message loop runs; Repaint paints them at once).
    void RepaintChanged();

    // Scales the window's client size and its controls' positions, sizes and fonts by
    // multiplier / divisor; a control that draws itself scales the fonts it draws with
    // (TCustomControl::ChangeScale).
    void ScaleBy(int multiplier, int divisor);
    // Whether the window, scaled by multiplier / divisor, fits with its frame into the available
    // area of the screen that holds its centre.
    bool ScaledFitsScreen(int multiplier, int divisor) const;
    // Moves the window as little as it takes into the available area of the screen that holds
    // its centre; a window larger than the area keeps its top left corner in it.
    void MoveOntoScreen();

    TCloseEvent OnClose;

    // The window is placed on its first showing, whichever way it is shown.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Places the window as its Position says; returns the frame size it placed.
    QSize Place();
    void ApplyClientSize(int width, int height);
    // The client rectangle at scale 1: the one ScaleBy last scaled, or the present one brought
    // back from the scale in force when the window was resized since.
    QRect BaseClientRect() const;

    TPosition FPosition = poDesigned;
    TFormBorderStyle FBorderStyle = bsSizeable;
    bool FPlaced = false;
    // The scale in force, as a reduced fraction of the layout's sizes.
    long long FScaleNum = 1;
    long long FScaleDen = 1;
};
