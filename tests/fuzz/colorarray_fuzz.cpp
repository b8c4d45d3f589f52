// Fuzz target: colour-array files (TColorArray::LoadFromFile). Option byte:
// bit 0 adjusts the size to the file, bits 1-7 the array's size before. No
// array grows past ColorArrayGrowthAllowance entries by more than the input's
// bytes. An array that loads is stored whole (StoreOnFile) and must load back
// (adjusting its size) equal; arrays beyond 65,536 entries (a header naming a
// high first entry grows the array to it) are left at the load, so the engine
// keeps its pace.

#include "FuzzTarget.h"

#include "Dud_colors.h"

SORVAN_FUZZ_TARGET(colorarray) {
    const sorvan_fuzz::TInput in(data, size);
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);
    TColorArray colours;
    const int before = 1 + (in.Options >> 1);
    colours.SetSize(before);
    const bool loaded = colours.LoadFromFile(file, in.Options & 1);
    if (colours.Size() > before && colours.Size() > ColorArrayGrowthAllowance + in.Rest.size())
        __builtin_trap();
    for (int i = 0; i <= colours.Size() + 1; ++i)
        colours.ColorElem(i);
    if (!loaded || colours.Size() > 65536)
        return 0;

    // A copy that cannot be written (a full scratch disk) says nothing about the reader.
    const QString copy = sorvan_fuzz::ScratchCopy();
    if (!colours.StoreOnFile(1, colours.Size(), copy))
        return 0;
    TColorArray back;
    if (!back.LoadFromFile(copy, true) || !back.IsEqual(&colours))
        __builtin_trap();
    return 0;
}
