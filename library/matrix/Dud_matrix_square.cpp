// TMatrix::Square, the cross-product matrix of the columns (transposed A x A
// divided by a norm), on the calling thread or shared out as tasks over
// TMatSq1ColThread workers.

#include "Dud_matrix.h"
#include "Dud_matrix_kernel.h"
#include "Dud_workers_detail.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Columns per block on the calling thread: each block reads the rest of the
// matrix once and takes that many dot products from every value it reads.
constexpr int SingleThreadBlock = 64;

// Widest block of a threaded run, and the tasks aimed at per worker: enough
// that workers finishing early find more work while the last ones end.
constexpr int MaxTaskBlock = 64;
constexpr int TasksPerWorker = 6;

// How long the waiting thread sleeps at most before it reports progress and
// looks at AbortMathProc again.
constexpr std::chrono::milliseconds WakeInterval{10};

int ProcessorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The tasks of a threaded Square on N columns: blocks of adjacent columns in
// ascending order, each split into tasks that pair it with a range of partner
// columns. A task reads its block's and its partners' columns and takes
// block x partners dot products from them, so tasks are made about square
// (the fewest columns read per dot product), of a size that gives every
// worker several. The partner ranges are at least a block wide, so only a
// block's first task meets the diagonal.
class TSquarePlan {
public:
    struct TTask {
        int First, Last;               // the block, from 1
        int FirstPartner, LastPartner; // its partners in this task
    };

    TSquarePlan(int N, int Workers) {
        const double cells = 0.5 * N * (N + 1.0);
        const int side = static_cast<int>(std::sqrt(cells / (TasksPerWorker * Workers)));
        // A multiple of the dot tile's 4 rows and 6 columns where the size allows.
        FBlockWidth = side >= 4 ? std::min(side / 4 * 4, MaxTaskBlock) : std::max(side, 1);
        const int partners = std::max(FBlockWidth, (side + 5) / 6 * 6);
        for (int c0 = 1; c0 <= N; c0 += FBlockWidth) {
            const int c1 = std::min(N, c0 + FBlockWidth - 1);
            for (int p0 = c0; p0 <= N; p0 += partners)
                FTasks.push_back({c0, c1, p0, std::min(N, p0 + partners - 1)});
            FBlockEnd.push_back(static_cast<int>(FTasks.size()));
        }
        FLeft.resize(FBlockEnd.size());
        for (std::size_t b = 0; b < FBlockEnd.size(); ++b)
            FLeft[b] = FBlockEnd[b] - (b == 0 ? 0 : FBlockEnd[b - 1]);
        FLimit = static_cast<int>(FTasks.size());
    }

    // The next task, block after block; false when none is left.
    bool Take(TTask& Task) {
        std::lock_guard<std::mutex> guard(FLock);
        if (FNext >= FLimit)
            return false;
        Task = FTasks[FNext++];
        return true;
    }

    // Records a finished task of the block starting at column First; true
    // when it was the block's last (its cells are then all written: the lock
    // orders the other tasks' writes before this return).
    bool Finish(int First) {
        std::lock_guard<std::mutex> guard(FLock);
        return --FLeft[(First - 1) / FBlockWidth] == 0;
    }

    // Starts no further block: only the tasks of blocks already begun remain.
    void StopNewBlocks() {
        std::lock_guard<std::mutex> guard(FLock);
        if (FNext == 0) {
            FLimit = 0;
            return;
        }
        const int begun = (FTasks[FNext - 1].First - 1) / FBlockWidth;
        FLimit = std::min(FLimit, FBlockEnd[begun]);
    }

private:
    std::mutex FLock;
    int FBlockWidth = 1;
    std::vector<TTask> FTasks;  // block by block, ascending
    std::vector<int> FBlockEnd; // index past each block's last task
    std::vector<int> FLeft;     // unfinished tasks per block
    int FNext = 0;              // the next task to hand out
    int FLimit = 0;             // tasks from here on are not handed out
};

void LoadTask(TMatSq1ColThread& Worker, const TSquarePlan::TTask& Task) {
    Worker.Column = Task.First;
    Worker.LastColumn = Task.Last;
    Worker.FirstPartner = Task.FirstPartner;
    Worker.LastPartner = Task.LastPartner;
}

} // namespace

// ---------------------------------------------------------------------------
// The worker

std::function<void(const TMatSq1ColThread&, int)> TMatSq1ColThread::OnStartHook;
std::function<void(const TMatSq1ColThread&)> TMatSq1ColThread::OnRunHook;

TMatSq1ColThread::~TMatSq1ColThread() {
    WaitFor();
}

void TMatSq1ColThread::Start() {
    FThread = std::thread([this] {
        if (OnRunHook)
            OnRunHook(*this);
        Execute();
        FTerminated.store(true, std::memory_order_release);
        if (OnDone)
            OnDone();
    });
}

void TMatSq1ColThread::WaitFor() {
    if (FThread.joinable())
        FThread.join();
}

void TMatSq1ColThread::Execute() {
    do
        SrcMat->SquareTile(*ResMat, Norm, Column, LastColumn, FirstPartner, LastPartner);
    while (NextTask && NextTask(*this));
}

// ---------------------------------------------------------------------------
// The cells of a task

void TMatrix::SquareTile(TMatrix& Res, double Norm, int c0, int c1, int p0, int p1) const {
    // The dot product of columns i and j lands in Res's column j, row i; tiles
    // wholly below the diagonal are skipped where the partners start with the
    // block, and the scratch values of the others' lower cells are left for
    // MirrorSquare to overwrite.
    dud_detail::ColumnDotsInto(c1 - c0 + 1, p1 - p0 + 1, FNRow, Column(c0), FStride, Column(p0),
                               FStride, &Res.Cell(p0, c0), Res.FStride, p0 == c0);
    for (int j = p0; j <= p1; ++j) {
        double* column = Res.Column(j);
        for (int i = c0; i <= std::min(c1, j); ++i)
            column[i - 1] /= Norm;
    }
}

void TMatrix::MirrorSquare(TMatrix& Res, int c0, int c1) {
    for (int i = c0; i <= c1; ++i) {
        double* column = Res.Column(i);
        for (int j = i + 1; j <= Res.FNCol; ++j)
            column[j - 1] = Res.Cell(j, i);
    }
}

// ---------------------------------------------------------------------------
// Square

bool TMatrix::Square(TMatrix* MatRes, double Norm) {
    return Square(MatRes, Norm, ProcessorCount());
}

bool TMatrix::Square(TMatrix* MatRes, double Norm, int NThreads) {
    if (MatRes == nullptr)
        return false;
    if (NThreads <= 0)
        NThreads = ProcessorCount();
    if (MatRes == this) {
        // A itself is the result: square into a matrix aside, then take its cells.
        TMatrix aside;
        aside.SetName(Name());
        const bool done = Square(&aside, Norm, NThreads);
        const bool resized = FNCol != aside.FNCol || FNRow != aside.FNRow;
        AdoptCells(std::move(aside.Mat), aside.FNCol, aside.FNRow, aside.FStride);
        if (resized)
            Changed();
        return done;
    }
    MatRes->Resize(FNCol, FNCol);
    if (FNCol == 0)
        return true;
    if (NThreads > 1)
        return SquareThreaded(*MatRes, Norm, NThreads);

    for (int c0 = 1; c0 <= FNCol; c0 += SingleThreadBlock) {
        if (AbortMathProc)
            return false;
        const int c1 = std::min(FNCol, c0 + SingleThreadBlock - 1);
        for (int c = c0; c <= c1; ++c)
            AdvanceProcStat();
        SquareTile(*MatRes, Norm, c0, c1, c0, FNCol);
        MirrorSquare(*MatRes, c0, c1);
    }
    return true;
}

bool TMatrix::SquareThreaded(TMatrix& Res, double Norm, int NThreads) const {
    if (AbortMathProc)
        return false; // a pending request: hand out nothing
    const int nSlots = std::min(NThreads, FNCol);
    TSquarePlan plan(FNCol, nSlots);

    std::mutex lock;
    std::condition_variable wake;
    bool signalled = false;
    auto signal = [&] {
        {
            std::lock_guard<std::mutex> guard(lock);
            signalled = true;
        }
        wake.notify_one();
    };
    // After each task: the worker that finished a block's last task completes
    // the block's cells and counts its columns, then takes the next task. A
    // pending abort starts no further block from then on, whenever the
    // calling thread gets to look at it.
    auto nextTask = [&](TMatSq1ColThread& worker) {
        if (plan.Finish(worker.Column)) {
            MirrorSquare(Res, worker.Column, worker.LastColumn);
            ProcStat.fetch_add(worker.LastColumn - worker.Column + 1);
            signal();
        }
        if (AbortMathProc)
            plan.StopNewBlocks();
        TSquarePlan::TTask task;
        if (!plan.Take(task))
            return false;
        LoadTask(worker, task);
        return true;
    };

    // Every worker gets its first task before any starts, so that the first
    // ones cannot take all the work of a small matrix.
    std::vector<std::unique_ptr<TMatSq1ColThread>> workers;
    workers.reserve(nSlots);
    TSquarePlan::TTask task;
    while (static_cast<int>(workers.size()) < nSlots && plan.Take(task)) {
        auto worker = std::make_unique<TMatSq1ColThread>();
        LoadTask(*worker, task);
        worker->Norm = Norm;
        worker->SrcMat = this;
        worker->ResMat = &Res;
        worker->NextTask = nextTask;
        worker->OnDone = signal;
        workers.push_back(std::move(worker));
    }
    // However this function is left (done, aborted, or failing to start a
    // worker), no further block is begun and every started worker has ended.
    const dud_detail::TJoinWorkers join(workers, [&] { plan.StopNewBlocks(); });
    for (std::size_t slot = 0; slot < workers.size(); ++slot) {
        if (TMatSq1ColThread::OnStartHook)
            TMatSq1ColThread::OnStartHook(*workers[slot], static_cast<int>(slot));
        workers[slot]->Start();
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait_for(guard, WakeInterval, [&] { return signalled; });
            signalled = false;
        }
        if (MathFeedBackProc)
            MathFeedBackProc(ProcStat);
        if (AbortMathProc)
            return false;
        if (std::all_of(workers.begin(), workers.end(),
                        [](const auto& w) { return w->Terminated(); }))
            break;
    }
    join.WaitAll();
    if (MathFeedBackProc)
        MathFeedBackProc(ProcStat);
    return true;
}
