// Fuzz target: TGrep with a pattern and a text, split at the first line feed.
// Option byte: bit 0 ignore case, bits 1-7 the search start position.

#include "FuzzTarget.h"

#include "Dud_stringl.h"

SORVAN_FUZZ_TARGET(grep) {
    const sorvan_fuzz::TInput in(data, size);
    const qsizetype cut = in.Rest.indexOf('\n');
    const QString pattern = QString::fromLatin1(cut < 0 ? in.Rest : in.Rest.left(cut));
    const QString text = cut < 0 ? QString() : QString::fromLatin1(in.Rest.mid(cut + 1));
    TGrep grep;
    grep.SetStopOnError(false);
    grep.SetIgnoreCase(in.Options & 1);
    grep.SetRegExp(pattern);
    grep.SetSearchStartPos(in.Options >> 1);
    int position = 0;
    if (grep.MatchString(text, position)) {
        // A match starts within the text or right after it.
        if (grep.MatchStartPos() < 1 || grep.MatchStartPos() > text.size() + 1)
            __builtin_trap();
    }
    for (int k = 1; k <= grep.NrOfRegExpTokens(); ++k)
        grep.GetRegExpToken(k);
    return 0;
}
