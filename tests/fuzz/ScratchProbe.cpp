// A process that makes the fuzz targets' scratch folders, a file in each, and
// prints the folders, one a line. With the argument "kill" it then ends by
// SIGKILL, as a run that libFuzzer or the system stops leaves them.

#include "FuzzTarget.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    sorvan_fuzz::ScratchFile("input");
    QFile copy(sorvan_fuzz::ScratchCopy());
    if (!copy.open(QIODevice::WriteOnly) || copy.write("copy") != 4)
        return 2;
    copy.close();
    std::printf("%s\n%s\n", qPrintable(sorvan_fuzz::ScratchFolder()),
                qPrintable(QFileInfo(copy.fileName()).path()));
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "kill") == 0)
        std::raise(SIGKILL);
    return 0;
}
