// Dud_rchart: clipboard, bitmap, metafile and printer output. To be built; the bodies below
// are placeholders.

#include "Dud_rchart.h"

void TCustomRChart::CopyToClipboard(bool, bool) {}

void TCustomRChart::CopyToClipboardDAOnly(bool, bool) {}

void TCustomRChart::CopyToClipboardWMF(bool) {}

void TCustomRChart::CopyToBitmap(TBitmap*, bool, bool) {}

void TCustomRChart::CopyToBitmapDAOnly(TBitmap*, bool, bool) {}

void TCustomRChart::CopyToBMP(const QString&, bool) {}

void TCustomRChart::CopyToWMF(const QString&, bool) {}

void TCustomRChart::PrintIt(double, bool) {}

void TCustomRChart::CopyToOpenPrinter(int&, int&, double, bool) {}

void TCustomRChart::BackupColorsAndMakeBW() {}

void TCustomRChart::ReloadBackupColors() {}
