// A process on the fuzz support code that makes the scratch folders its
// arguments name ("file": ScratchFolder's, with the scratch file; "copy":
// ScratchCopy's, with the copy), prints them, one a line, and then ends: by
// SIGKILL with "kill", as a run that libFuzzer or the system stops leaves them;
// once its standard input closes with "hold", a live run beside another;
// normally otherwise.

#include "FuzzTarget.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const auto given = [&](const char* word) {
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], word) == 0)
                return true;
        return false;
    };
    if (given("file")) {
        sorvan_fuzz::ScratchFile("input");
        std::printf("%s\n", qPrintable(sorvan_fuzz::ScratchFolder()));
    }
    if (given("copy")) {
        QFile copy(sorvan_fuzz::ScratchCopy());
        if (!copy.open(QIODevice::WriteOnly) || copy.write("copy") != 4)
            return 2;
        copy.close();
        std::printf("%s\n", qPrintable(QFileInfo(copy.fileName()).path()));
    }
    std::fflush(stdout);
    if (given("kill"))
        std::raise(SIGKILL);
    if (given("hold"))
        while (std::getchar() != EOF) {
        }
    return 0;
}
