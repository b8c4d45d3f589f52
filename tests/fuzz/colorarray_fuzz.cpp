// Fuzz target: colour-array files (TColorArray::LoadFromFile). Option byte:
// bit 0 adjusts the size to the file, bits 1-7 the array's size before.

#include "FuzzTarget.h"

#include "Dud_colors.h"

SORVAN_FUZZ_TARGET(colorarray) {
    const sorvan_fuzz::TInput in(data, size);
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);
    TColorArray colours;
    colours.SetSize(1 + (in.Options >> 1));
    colours.LoadFromFile(file, in.Options & 1);
    for (int i = 0; i <= colours.Size() + 1; ++i)
        colours.ColorElem(i);
    return 0;
}
