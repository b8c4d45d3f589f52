// TMatrix::Square, the cross-product matrix of the columns (transposed A x A
// divided by a norm), on the calling thread or spread over TMatSq1ColThread
// workers by blocks of adjacent columns.

#include "Dud_matrix.h"
#include "Dud_matrix_kernel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Columns per block on the calling thread: each block reads the rest of the
// matrix once and takes that many dot products from every value it reads.
constexpr int SingleThreadBlock = 64;

// How long the waiting thread sleeps at most before it reports progress and
// looks at AbortMathProc again.
constexpr std::chrono::milliseconds WakeInterval{10};

int ProcessorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Columns per worker block: about three blocks per worker, so that the
// earlier (longer) blocks are balanced by the later ones, and a multiple of
// the kernel's 4-row tile once it is that wide.
int WorkerBlock(int NrOfColumns, int Workers) {
    int width = std::clamp(NrOfColumns / (3 * Workers), 1, SingleThreadBlock);
    if (width >= 4) width -= width % 4;
    return width;
}

} // namespace

// ---------------------------------------------------------------------------
// The worker

std::function<void(const TMatSq1ColThread&, int)> TMatSq1ColThread::OnStartHook;

TMatSq1ColThread::~TMatSq1ColThread() {
    WaitFor();
}

void TMatSq1ColThread::Start() {
    FThread = std::thread([this] {
        Execute();
        FTerminated.store(true, std::memory_order_release);
        if (OnDone) OnDone();
    });
}

void TMatSq1ColThread::WaitFor() {
    if (FThread.joinable()) FThread.join();
}

void TMatSq1ColThread::Execute() {
    SrcMat->SquareColumns(*ResMat, Norm, Column, LastColumn);
    for (int c = Column; c <= LastColumn; ++c)
        ProcStat.fetch_add(1.0);
}

// ---------------------------------------------------------------------------
// The cells of a block of columns

void TMatrix::SquareColumns(TMatrix& Res, double Norm, int c0, int c1) const {
    // The dot products of columns c0..c1 with every column from c0 on; the
    // one of columns i and j, j >= i, lands in Res's column j, row i.
    const double* rest = Column(c0);
    dud_detail::ColumnDotsInto(c1 - c0 + 1, FNCol - c0 + 1, FNRow, rest, FStride, rest, FStride,
                               &Res.Cell(c0, c0), Res.FStride, true);
    for (int i = c0; i <= c1; ++i) {
        double* column = Res.Column(i);
        for (int j = i; j <= FNCol; ++j)
            column[j - 1] = Res.Cell(j, i) = Res.Cell(j, i) / Norm;
    }
}

// ---------------------------------------------------------------------------
// Square

bool TMatrix::Square(TMatrix* MatRes, double Norm) {
    return Square(MatRes, Norm, ProcessorCount());
}

bool TMatrix::Square(TMatrix* MatRes, double Norm, int NThreads) {
    if (MatRes == nullptr) return false;
    if (NThreads <= 0) NThreads = ProcessorCount();
    if (MatRes == this) {
        // A itself is the result: square into a matrix aside, then take its cells.
        TMatrix aside;
        aside.SetName(Name());
        const bool done = Square(&aside, Norm, NThreads);
        const bool resized = FNCol != aside.FNCol || FNRow != aside.FNRow;
        AdoptCells(std::move(aside.Mat), aside.FNCol, aside.FNRow, aside.FStride);
        if (resized) Changed();
        return done;
    }
    MatRes->Resize(FNCol, FNCol);
    if (FNCol == 0) return true;
    if (NThreads > 1) return SquareThreaded(*MatRes, Norm, NThreads);

    for (int c0 = 1; c0 <= FNCol; c0 += SingleThreadBlock) {
        if (AbortMathProc) return false;
        const int c1 = std::min(FNCol, c0 + SingleThreadBlock - 1);
        for (int c = c0; c <= c1; ++c)
            AdvanceProcStat();
        SquareColumns(*MatRes, Norm, c0, c1);
    }
    return true;
}

bool TMatrix::SquareThreaded(TMatrix& Res, double Norm, int NThreads) const {
    if (AbortMathProc) return false; // a pending request: hand out nothing
    const int nSlots = std::min(NThreads, FNCol);
    const int width = WorkerBlock(FNCol, nSlots);

    // The workers are declared last, so that leaving this function in any way
    // first waits for every started worker (their destructors join).
    std::mutex lock;
    std::condition_variable wake;
    bool signalled = false;
    std::vector<std::unique_ptr<TMatSq1ColThread>> workers(nSlots);

    int next = 1; // the next column to hand out
    auto launch = [&](int slot) {
        auto worker = std::make_unique<TMatSq1ColThread>();
        worker->Column = next;
        worker->LastColumn = std::min(FNCol, next + width - 1);
        worker->Norm = Norm;
        worker->SrcMat = this;
        worker->ResMat = &Res;
        worker->OnDone = [&] {
            {
                std::lock_guard<std::mutex> guard(lock);
                signalled = true;
            }
            wake.notify_one();
        };
        next = worker->LastColumn + 1;
        workers[slot] = std::move(worker); // the slot's finished worker is joined and freed
        if (TMatSq1ColThread::OnStartHook) TMatSq1ColThread::OnStartHook(*workers[slot], slot);
        workers[slot]->Start();
    };

    for (int s = 0; s < nSlots; ++s)
        launch(s);
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait_for(guard, WakeInterval, [&] { return signalled; });
            signalled = false;
        }
        if (MathFeedBackProc) MathFeedBackProc(ProcStat);
        if (AbortMathProc) return false; // the started workers finish and are joined
        bool busy = false;
        for (int s = 0; s < nSlots; ++s) {
            if (!workers[s]->Terminated())
                busy = true;
            else if (next <= FNCol) {
                launch(s);
                busy = true;
            }
        }
        if (!busy) break;
    }
    workers.clear();
    if (MathFeedBackProc) MathFeedBackProc(ProcStat);
    return true;
}
