// The tree operations of Dud_filesys on 10,000 files of 100 bytes in 100 folders, against the
// system's tools on the same tree: ScanFilesToStrList against `find <top> -type f` (its names
// read back through a pipe), CopyFileTree against `cp -r`, DelDirTree against `rm -r`.
//
// Every case times each iteration itself on a steady clock (UseManualTime): a reference does its
// work in a child process, whose time the process's CPU clock does not see, so the pairs compare
// wall times. A reference's time includes starting the tool (posix_spawn, exec, its start-up and
// the wait for it). What an iteration needs first (a fresh destination, a fresh copy to delete) is
// made outside the timed part, with `cp -r` and `rm -r` for both sides.
//
// The tree lives in a folder of the temporary directory (TMPDIR), removed at exit.

#include "Dud_filesys.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr int Folders = 100;
constexpr int FilesPerFolder = 100;
constexpr int Files = Folders * FilesPerFolder;

// Runs a program found on PATH and waits for it; with Output, its standard output is read into
// it. True when it exits with 0.
bool Spawn(const std::vector<std::string>& args, std::string* Output = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (Output && pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (Output) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    }
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (Output) {
        close(fds[1]);
        Output->clear();
        char buffer[65536];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            Output->append(buffer, static_cast<size_t>(n));
        close(fds[0]);
    }
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The name of a file of a tree: <top>/d<folder>/f<file>.dat.
fs::path Entry(const fs::path& top, int folder, int file) {
    std::string d = "d", f = "f";
    d += std::to_string(folder);
    f += std::to_string(file);
    f += ".dat";
    return top / d / f;
}

// The source tree <temp>/sorvan-filesys-bench.XXXXXX/top/d<n>/f<n>.dat, made on first use.
class TTree {
public:
    TTree() {
        std::string name = (fs::temp_directory_path() / "sorvan-filesys-bench.XXXXXX").string();
        if (!mkdtemp(name.data()))
            std::abort();
        root_ = name;
        const std::string bytes(100, 'x');
        for (int d = 0; d < Folders; ++d) {
            fs::create_directories(Entry(Top(), d, 0).parent_path());
            for (int f = 0; f < FilesPerFolder; ++f)
                std::ofstream(Entry(Top(), d, f), std::ios::binary) << bytes;
        }
    }
    ~TTree() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TTree(const TTree&) = delete;
    TTree& operator=(const TTree&) = delete;

    fs::path Top() const { return root_ / "top"; }
    // Where a copy is made (and deleted); absent between iterations.
    fs::path Copy() const { return root_ / "copy"; }

private:
    fs::path root_;
};

const TTree& Tree() {
    static const TTree tree;
    return tree;
}

QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// Times one call of Work for the iteration.
template <class TWork> void TimeIteration(benchmark::State& state, TWork&& Work) {
    const auto start = std::chrono::steady_clock::now();
    Work();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void BM_ScanTree_Ours(benchmark::State& state) {
    const QString mask = Q(Tree().Top()) + "/*";
    for (auto _ : state) {
        QStringList list;
        TimeIteration(state, [&] { ScanFilesToStrList(mask, true, &list, nullptr); });
        if (list.size() != Files)
            state.SkipWithError("not every file listed");
    }
}

void BM_ScanTree_Ref(benchmark::State& state) {
    const std::string top = Tree().Top().string();
    for (auto _ : state) {
        std::string names;
        bool ran = false;
        TimeIteration(state, [&] { ran = Spawn({"find", top, "-type", "f"}, &names); });
        if (!ran || std::count(names.begin(), names.end(), '\n') != Files)
            state.SkipWithError("find did not list every file");
    }
}

// Times Copy (the tree to Tree().Copy(); true when it ran) each iteration; the copy is checked
// and removed untimed.
template <class TCopy> void TimeCopies(benchmark::State& state, TCopy&& Copy) {
    const fs::path copy = Tree().Copy();
    for (auto _ : state) {
        bool ran = false;
        TimeIteration(state, [&] { ran = Copy(); });
        if (!ran || !fs::exists(Entry(copy, Folders - 1, FilesPerFolder - 1)) ||
            !Spawn({"rm", "-r", copy.string()}))
            state.SkipWithError("the copy is incomplete or was not removed");
    }
}

// Times Delete (of Tree().Copy(); true when it succeeded) each iteration on a fresh copy of the
// tree, made untimed.
template <class TDelete> void TimeDeletions(benchmark::State& state, TDelete&& Delete) {
    const fs::path copy = Tree().Copy();
    for (auto _ : state) {
        if (!Spawn({"cp", "-r", Tree().Top().string(), copy.string()}))
            state.SkipWithError("no copy to delete");
        bool deleted = false;
        TimeIteration(state, [&] { deleted = Delete(); });
        if (!deleted || fs::exists(copy))
            state.SkipWithError("the copy was not deleted");
    }
}

void BM_CopyTree_Ours(benchmark::State& state) {
    const QString top = Q(Tree().Top()), copy = Q(Tree().Copy());
    TimeCopies(state, [&] {
        CopyFileTree(top, copy, false, nullptr);
        return true;
    });
}

void BM_CopyTree_Ref(benchmark::State& state) {
    const std::string top = Tree().Top().string(), copy = Tree().Copy().string();
    TimeCopies(state, [&] { return Spawn({"cp", "-r", top, copy}); });
}

void BM_DelTree_Ours(benchmark::State& state) {
    const QString copy = Q(Tree().Copy());
    TimeDeletions(state, [&] { return DelDirTree(copy).isEmpty(); });
}

void BM_DelTree_Ref(benchmark::State& state) {
    const std::string copy = Tree().Copy().string();
    TimeDeletions(state, [&] { return Spawn({"rm", "-r", copy}); });
}

BENCHMARK(BM_ScanTree_Ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanTree_Ref)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTree_Ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTree_Ref)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelTree_Ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelTree_Ref)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
