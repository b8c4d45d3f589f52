#pragma once
// The drawn figures of the explanation pictures. Each draws into its rectangle with sizes in
// proportion to pixelSize, the font size of the page around it.

#include <QRectF>

class QPainter;

// Sky noise temperature against frequency on log-log axes: the galactic background between
// the galactic poles and the galactic centre, the atmosphere at the zenith, the cosmic
// background.
void DrawSkyNoiseDiagram(QPainter& painter, const QRectF& area, double pixelSize);
// A chain of amplifier stages, each with its noise temperature and gain.
void DrawAmplifierChain(QPainter& painter, const QRectF& area, double pixelSize);
// The main lobe of a dish's beam with its half-power width.
void DrawBeamPattern(QPainter& painter, const QRectF& area, double pixelSize);
// A dish looking up with its feed; the feed's pattern spills past the rim onto the ground.
void DrawSpillover(QPainter& painter, const QRectF& area, double pixelSize);
// A pulse profile with its width at half the peak.
void DrawPulseProfile(QPainter& painter, const QRectF& area, double pixelSize);
// The same pulse received at two frequencies, the lower one later.
void DrawDispersedPulses(QPainter& painter, const QRectF& area, double pixelSize);
