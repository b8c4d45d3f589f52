#!/usr/bin/env python3
"""Proves the patterns of scripts/check-file-ops on a planted tree.

    check_file_ops_test.py <scripts/check-file-ops>

A clean tree (operations by descriptor, through the gate, in comments and strings, in the
gate's room, in tests/ and bench/, and one listed exception) passes with nothing said. The same
tree with planted operations by name fails, naming exactly the lines marked "// flagged" (Qt's
moveToTrash in the room too) and the exceptions that are not kept as they must be.
"""

import os
import re
import subprocess
import sys
import tempfile

CLEAN = {
    "app/Clean.cpp": r'''
#include <QFile>
#include <QImageReader>
#include <algorithm>
// fopen(name, "r"), QFile f(name), std::ofstream out(name) and ::unlink(name) in a comment
/* rename(a, b); QDir(folder).remove(name); QSettings settings; */
void Clean(int fd, const QString& name, QList<int>& list, QString& text, std::vector<int>& v) {
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    file.open(QIODevice::ReadOnly);
    QFile::exists(name);
    QFile::encodeName(name);
    list.remove(1);
    text.remove(0, 2);
    v.erase(std::remove(v.begin(), v.end(), 3), v.end());
    std::remove_if(v.begin(), v.end(), [](int i) { return i > 2; });
    image.save(&buffer, "PNG");
    QImageReader reader(&buffer);
    QPdfWriter pdf(&buffer);
    painter.save();
    flag.load(std::memory_order_acquire);
    flag.load();
    const int in = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(),
                          O_RDONLY | O_CLOEXEC);
    printer->setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(fd));
    QImageReader(QStringLiteral(":/pictures/a.png")).read();
    QPixmap icon(":/icons/x.png");
    QImage picture(3, 2, QImage::Format_RGB32);
    QPixmap pixmap(size);
    QSvgRenderer renderer(metafile.Svg());
    TReplacementFile target(name);
    OpenFile(name, TFileUse::Read);
    DeleteFile(name);
    RenameFile(name, name + ".old");
    ::ftruncate(fd, 0);
    ::fchmod(fd, 0600);
    ::fchown(fd, 1, 1);
    ::futimens(fd, nullptr);
    const char* help = "call unlink(name) or QFile::remove(x) or fopen(\"x\", \"r\")";
    const char* raw = R"(rename(a, b); QFile f(name);)";
    const QString quoted = u'"' + name + u'"';
    const int big = 1'000;
    QFileInfo(name).exists();
    QDir(name).filePath("x");
}
bool rename(const QString& from);
bool TFoo::remove(const QString& name) { return true; }
''',
    # The gate's room does what it must.
    "platform/runtime/RtlFileGate.cpp": "int fd = ::openat(dir, name, O_RDONLY);\n",
    "platform/runtime/RtlLinks.h": "inline int Walk() { return ::open(\"/\", O_PATH); }\n",
    "platform/os/OsFiles.cpp": "bool DeleteFile(const char* name) { return ::unlink(name) == 0; }\n",
    "platform/os/OsFiles_replace.cpp": "void Drop(int dir) { ::unlinkat(dir, \"x\", 0); }\n",
    "platform/os/OsFiles_trash.cpp": "// not QFile::moveToTrash(name)\nvoid Move(int dir) { ::renameat(dir, \"x\", dir, \"y\"); }\n",
    # Tests and benchmarks make their fixtures as they need.
    "tests/app/Fixture.cpp": "void Make() { QFile f(\"x\"); ::unlink(\"y\"); std::ofstream o; }\n",
    "bench/Fixture.cpp": "void Make() { std::remove(\"x\"); QTemporaryDir d; }\n",
    # An exception that says why and is listed.
    "library/Listed.cpp": "void Make() {\n    ::unlink(name); // gate-exempt: the build's own file\n}\n",
    "docs/architecture.md": "Exceptions: library/Listed.cpp (the build's own file).\n",
    # Files of other kinds are not read.
    "app/notes.txt": "QFile f(name); ::unlink(name);\n",
}

PLANTED = {
    "app/Qt.cpp": r'''
void Qt(const QString& name, const QString& folder, const QString& fileName) {
    QFile f(name); // flagged
    QFile(name).open(QIODevice::ReadOnly); // flagged
    auto* p = new QFile(name); // flagged
    QFile braced{name}; // flagged
    file.setFileName(name); // flagged
    QFile::remove(name); // flagged
    QFile::rename(name, name + "~"); // flagged
    QFile::copy(name, name + "~"); // flagged
    QFile::link(name, name + "~"); // flagged
    QFile::setPermissions(name, QFile::ReadOwner); // flagged
    QFile::moveToTrash(name); // flagged
    QDirIterator it(folder, QDirIterator::Subdirectories); // flagged
    QDir(folder).entryList(); // flagged
    dir.entryInfoList(QDir::Files); // flagged
    file.setPermissions(QFile::ReadOwner); // flagged
    QSaveFile save(name); // flagged
    QTemporaryFile temporary; // flagged
    QTemporaryDir temporaryDir; // flagged
    QLockFile lock(name); // flagged
    QSettings settings(name, QSettings::IniFormat); // flagged
    QDir(folder).remove(name); // flagged
    QDir dir(folder);
    dir.remove(name); // flagged
    dir.removeRecursively(); // flagged
    QDir().mkpath(folder); // flagged
    dir.mkdir("x"); // flagged
    dir.rmdir("x"); // flagged
    dir.rmpath(folder); // flagged
    dir.rename("a", "b"); // flagged
    image.save(name, "PNG"); // flagged
    image.load(fileName); // flagged
    QPixmap pixmap(fileName); // flagged
    QImage picture(QStringLiteral("x.png")); // flagged
    QIcon icon(fileName); // flagged
    QSvgRenderer svg(fileName); // flagged
    QImageReader reader(name); // flagged
    QImageWriter writer(name, "PNG"); // flagged
    QPdfWriter pdf(name); // flagged
    printer->setOutputFileName(name); // flagged
    QFontDatabase::addApplicationFont(name); // flagged
}
''',
    "library/Std.cpp": r'''
#include <filesystem> // flagged
#include <fstream> // flagged
namespace fs = std::filesystem; // flagged
void Std(const std::string& name) {
    std::ifstream in(name); // flagged
    std::ofstream out; // flagged
    std::fstream io(name); // flagged
    std::filesystem::remove(name); // flagged
}
''',
    "platform/C.cpp": r'''
void C(const char* name, const char* other, int dir, char* pattern) {
    FILE* f = fopen(name, "r"); // flagged
    std::fopen(name, "w"); // flagged
    freopen(name, "r", stdin); // flagged
    ::open(name, O_RDONLY); // flagged
    int fd = open(name, O_RDONLY); // flagged
    openat(dir, name, O_RDONLY); // flagged
    DIR* folder = ::opendir(name); // flagged
    ::fdopendir(dir); // flagged
    nftw(name, visit, 16, FTW_PHYS); // flagged
    creat(name, 0600); // flagged
    unlink(name); // flagged
    ::unlinkat(dir, name, 0); // flagged
    std::remove(name); // flagged
    remove(name); // flagged
    rename(name, other); // flagged
    std::rename(name, other); // flagged
    ::renameat(dir, name, dir, other); // flagged
    chmod(name, 0600); // flagged
    ::fchmodat(dir, name, 0600, 0); // flagged
    chown(name, 1, 1); // flagged
    ::lchown(name, 1, 1); // flagged
    utime(name, nullptr); // flagged
    ::utimes(name, nullptr); // flagged
    ::utimensat(dir, name, nullptr, 0); // flagged
    truncate(name, 0); // flagged
    mkdir(name, 0700); // flagged
    rmdir(name); // flagged
    link(name, other); // flagged
    ::symlink(name, other); // flagged
    ::mkfifo(name, 0600); // flagged
    mkstemp(pattern); // flagged
    ::setxattr(name, "user.x", "", 0, 0); // flagged
    acl_set_file(name, ACL_TYPE_ACCESS, acl); // flagged
    const int reopened = ::open( // flagged
        name, O_RDONLY);
    text += u'"'; ::unlink(name); // flagged
    const int big = 1'000; ::unlink(name); // flagged
    if (!::unlink(name)) // flagged
        return;
}
''',
    "tools/Tool.cpp": "int main() { QFile source(\"in.html\"); } // flagged\n",
    # Not the room: only OsFiles.cpp and OsFiles_<part>.cpp are.
    "platform/os/OsFilesystem.cpp": "void Drop() { ::unlink(\"x\"); } // flagged\n",
    "platform/runtime/RtlTextFile.cpp": "void Cut() { ::truncate(\"x\", 0); } // flagged\n",
    # Not even the room moves a file to the trash with Qt.
    "platform/os/OsFiles_trash.cpp": "void Move(const QString& name) {\n    QFile::moveToTrash(name); // flagged\n    file.moveToTrash(); // flagged\n}\n",
    # Exceptions that are not kept as they must be.
    "library/Unlisted.cpp": "void Make() {\n    ::unlink(name); // gate-exempt: the build's own file\n}\n",
    "library/Stale.cpp": "int x = 0; // gate-exempt: nothing to excuse here\n",
    "library/Unexplained.cpp": "void Make() {\n    ::unlink(name); // gate-exempt:\n}\n",
}

# The messages the exceptions above give, besides the flagged lines.
EXCEPTION_MESSAGES = [
    "library/Stale.cpp:1: gate-exempt on a line that needs no exception",
    "library/Unexplained.cpp:2: gate-exempt without its reason",
    "library/Unlisted.cpp: has a gate-exempt line, but docs/architecture.md does not list it",
]


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def run(check, root):
    result = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()


def main():
    check = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, CLEAN)
        code, out = run(check, root)
        if code != 0 or out:
            failures.append("the clean tree failed (%d):\n  %s" % (code, "\n  ".join(out)))

        make_tree(root, PLANTED)
        code, out = run(check, root)
        if code != 1:
            failures.append("the planted tree gave exit code %d" % code)
        expected = set()
        for path, text in PLANTED.items():
            for number, line in enumerate(text.split("\n"), 1):
                if "// flagged" in line:
                    expected.add("%s:%d" % (path, number))
        found = set()
        for line in out:
            if line in EXCEPTION_MESSAGES:
                continue
            m = re.match(r"^([^:]+:\d+): .+, (outside the file gate|even in the file gate's room): ", line)
            if m:
                found.add(m.group(1))
            else:
                failures.append("unexpected: " + line)
        for missing in sorted(expected - found):
            failures.append("not flagged: " + missing)
        for extra in sorted(found - expected):
            failures.append("flagged wrongly: " + extra)
        for message in EXCEPTION_MESSAGES:
            if message not in out:
                failures.append("not said: " + message)
        print("%d planted operations by name and %d exceptions checked"
              % (len(expected), len(EXCEPTION_MESSAGES)))
    for failure in failures:
        print(failure)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
