#pragma once
// Dud_filesys: the line counters over any source of lines (private to the text-file utilities,
// and seen by their tests).

#include "Dud_base.h"
#include "RtlExceptions.h"

#include <QString>

#include <cerrno>
#include <climits>
#include <concepts>

namespace dud_filesys_detail {

// The lines of a file as the line counters read them, one at a time: an open text file's in
// the library (the counters' named and open-file forms), a stand-in's in tests, which can hold
// more lines than a test would write.
template <class T>
concept LineSource = requires(T lines, const T& named, QString* line) {
    lines.Rewind(); // back to the first line
    {
        lines.Next(line)
        } -> std::same_as<bool>;                      // the next line into *line (dropped when
                                                      // line is null); false at the end
    { named.Name() } -> std::convertible_to<QString>; // the file's, for the error
};

// Apart from CountLine, so that counting a line holds no string.
template <LineSource TLines> [[noreturn]] void RaiseTooManyLines(const TLines& lines) {
    RaiseInOutError(EOVERFLOW, lines.Name());
}

// One more line counted; a count past what an int holds raises EInOutError EOVERFLOW naming
// the file.
template <LineSource TLines> void CountLine(qint64& count, const TLines& lines) {
    if (++count > INT_MAX)
        RaiseTooManyLines(lines);
}

// ReadLastNLinesOfTextFile (Dud_filesys.h) over lines, counting in 64 bits.
template <LineSource TLines> TStrArray ReadLastNLines(TLines& lines, int NLines, int& TotalLines) {
    TotalLines = 0;
    lines.Rewind();
    qint64 total = 0;
    if (NLines < 1) {
        while (lines.Next(nullptr))
            CountLine(total, lines);
        lines.Rewind();
        TotalLines = static_cast<int>(total);
        return {};
    }
    // The k-th line (from 0) goes to slot k mod NLines; slot is the next one.
    TStrArray ring(static_cast<size_t>(NLines));
    size_t slot = 0;
    while (lines.Next(&ring[slot])) {
        CountLine(total, lines);
        if (++slot == ring.size())
            slot = 0;
    }
    lines.Rewind();
    TotalLines = static_cast<int>(total);
    TStrArray last(ring.size());
    for (size_t i = 0; i < last.size(); ++i)
        last[i] = std::move(ring[(slot + i) % ring.size()]);
    return last;
}

// CountLinesInTextFile (Dud_filesys.h) over lines, counting in 64 bits.
template <LineSource TLines> int CountLines(TLines& lines, const TFeedbackProc& FeedBack) {
    lines.Rewind();
    qint64 count = 0;
    while (lines.Next(nullptr)) {
        CountLine(count, lines);
        if (count % 1000 == 0 && FeedBack)
            FeedBack(nullptr, static_cast<double>(count), 0);
    }
    lines.Rewind();
    return static_cast<int>(count);
}

} // namespace dud_filesys_detail
