// Dud_rchart: the drawing API, the operations that append items. To be built; the bodies
// below are placeholders.

#include "Dud_rchart.h"

void TCustomRChart::MarkAt(double, double, std::uint8_t) {}

void TCustomRChart::MarkAt(int, int, std::uint8_t) {}

void TCustomRChart::MarkErrorBar(double, double, double, double, TOrientation, std::uint8_t) {}

void TCustomRChart::Text(double, double, int, const QString&) {}

void TCustomRChart::Text(int, int, int, const QString&) {}

void TCustomRChart::Text(int, double, int, const QString&) {}

void TCustomRChart::Text(double, int, int, const QString&) {}

void TCustomRChart::Text(double, double, int, const QString&, int, int, TAlignment) {}

void TCustomRChart::MoveTo(double, double) {}

void TCustomRChart::MoveTo(int, int) {}

void TCustomRChart::MoveTo(int, double) {}

void TCustomRChart::MoveTo(double, int) {}

void TCustomRChart::MoveToRelPix(int, int) {}

void TCustomRChart::DrawTo(double, double) {}

void TCustomRChart::DrawTo(int, int) {}

void TCustomRChart::DrawTo(int, double) {}

void TCustomRChart::DrawTo(double, int) {}

void TCustomRChart::DrawToRelPix(int, int) {}

void TCustomRChart::DrawToRelPix(double, double, int, int) {}

void TCustomRChart::CursorVert(double) {}

void TCustomRChart::CursorVert(int) {}

void TCustomRChart::CursorHoriz(double) {}

void TCustomRChart::CursorHoriz(int) {}

void TCustomRChart::Line(double, double, double, double) {}

void TCustomRChart::Line(int, int, int, int) {}

void TCustomRChart::Line(double, double, int, int) {}

void TCustomRChart::Line(int, int, double, double) {}

void TCustomRChart::LineOffset(double, double, double, double, int, int) {}

void TCustomRChart::Rectangle(double, double, double, double) {}

void TCustomRChart::Rectangle(int, int, int, int) {}

void TCustomRChart::Rectangle(double, double, int, int) {}

void TCustomRChart::Rectangle(int, int, double, double) {}

void TCustomRChart::RectangleRelPix(double, double, int, int) {}

void TCustomRChart::RectFrame(double, double, double, double, TFrameStyle, TColor, TColor) {}

void TCustomRChart::RectFrame(int, int, int, int, TFrameStyle, TColor, TColor) {}

void TCustomRChart::RectFrame(double, double, int, int, TFrameStyle, TColor, TColor) {}

void TCustomRChart::RectFrame(int, int, double, double, TFrameStyle, TColor, TColor) {}

void TCustomRChart::Arrow(double, double, double, double, int) {}

void TCustomRChart::Arrow(int, int, int, int, int) {}

void TCustomRChart::Arrow(double, double, int, int, int) {}

void TCustomRChart::Arrow(int, int, double, double, int) {}

void TCustomRChart::Arrow(int, double, int, double, int) {}

void TCustomRChart::Arrow(double, int, double, int, int) {}

void TCustomRChart::DoubleArrow(double, double, double, double, int) {}

void TCustomRChart::DoubleArrow(int, int, int, int, int) {}

void TCustomRChart::DoubleArrow(double, double, int, int, int) {}

void TCustomRChart::DoubleArrow(int, int, double, double, int) {}

void TCustomRChart::DoubleArrow(int, double, int, double, int) {}

void TCustomRChart::DoubleArrow(double, int, double, int, int) {}

void TCustomRChart::Bar3D(double, double, double, double, int, int) {}

void TCustomRChart::Ellipse(double, double, double, double) {}

void TCustomRChart::Arc(double, double, double, double, double, double) {}
