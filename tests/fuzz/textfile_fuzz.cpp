// Fuzz target: the text-file readers: the encoding check, line counting, the
// last lines, the word reader and the run-time text file's line, integer and
// real readers. Option byte: bits 0-1 which number reader follows each line.

#include "FuzzTarget.h"

#include "Dud_filesys.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

SORVAN_FUZZ_TARGET(textfile) {
    const sorvan_fuzz::TInput in(data, size);
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);
    const qsizetype limit = in.Rest.size() + 2; // every read consumes at least a byte or ends
    try {
        CheckTextFileType(file);
        CountLinesInTextFile(file, {});
        int total = 0;
        ReadLastNLinesOfTextFile(file, 3, total);

        TTextFile f(file);
        f.Reset();
        for (qsizetype guard = 0; !f.Eof() && guard < limit; ++guard)
            ReadNextWordInTextFile(f);
        f.Close();

        f.Reset();
        for (qsizetype guard = 0; !f.Eof() && guard < limit; ++guard) {
            try {
                switch (in.Options & 3) {
                case 0:
                    f.ReadLn();
                    break;
                case 1:
                    f.ReadInteger();
                    break;
                case 2:
                    f.ReadReal();
                    break;
                default:
                    f.ReadChar();
                    f.Eoln();
                    break;
                }
            } catch (const EInOutError&) {
                // a token that is no number: the reader goes on after it
            }
        }
        f.Close();
    } catch (const EInOutError&) {
    }
    return 0;
}
