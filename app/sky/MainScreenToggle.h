#pragma once
// The "Hide main screen" / "Show main screen" toggle of a sky window. Each window keeps its own
// state, main window shown at start; while the window holds the main window hidden, its own
// exit button is disabled, so the user cannot leave without a window on the screen.

class TButton;

class TMainScreenToggle {
public:
    // Toggle: the window's "Hide main screen" button; Exit: the window's exit button. Bound
    // once, when the window's layout is set up; Press and Release need them.
    void Bind(TButton* Toggle, TButton* Exit) {
        FToggle = Toggle;
        FExit = Exit;
    }

    // One press of the toggle button: hides the main window (caption "Show main screen", exit
    // disabled) or shows it again (caption "Hide main screen", exit enabled).
    void Press() { SetMainScreenShown(!FMainScreenShown); }
    // Undoes a hiding of this window, if any (the window is being closed from its frame).
    void Release() {
        if (!FMainScreenShown)
            SetMainScreenShown(true);
    }
    bool MainScreenShown() const { return FMainScreenShown; }

private:
    void SetMainScreenShown(bool Shown);

    TButton* FToggle = nullptr;
    TButton* FExit = nullptr;
    bool FMainScreenShown = true;
};
