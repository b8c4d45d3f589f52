#pragma once
// The screen: its fixed resolution, the installed font names and the pointer shapes.

#include <QCursor>
#include <QStringList>

#include <map>

// Pointer shapes: the standard ones are negative, 0 is the default pointer, positive numbers
// are slots the program fills with its own pictures (the chart fills 1 .. 4).
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crAppStart = -19; // busy, still taking input: the arrow with an hourglass
constexpr TCursor crHandPoint = -21;

class TScreen {
public:
    // Pictures are laid out at 96 pixels per inch, whatever the monitor.
    int PixelsPerInch() const { return 96; }
    // Families of the installed fonts, sorted.
    QStringList Fonts() const;

    // The shape of a cursor number (standard shapes for the standard numbers, the default
    // pointer for an empty slot) and the filling of a slot.
    QCursor Cursors(TCursor index) const;
    void SetCursors(TCursor index, const QCursor& cursor);

    // The pointer shape shown over the whole program; crDefault lets each window choose.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);

private:
    std::map<TCursor, QCursor> FSlots;
    TCursor FCursor = crDefault;
};

TScreen* Screen();
