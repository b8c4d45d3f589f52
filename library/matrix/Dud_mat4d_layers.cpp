// TMat4D's layer aggregates: mean, maximum, minimum and standard deviation of
// the layers and time slots of each (column, row) position into a TMatrix, on
// the calling thread or shared out in tiles (bands of rows or blocks of
// adjacent columns) over TLayerAggregateThread workers.

#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_workers_detail.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// Cells of the result buffer of one block on the calling thread, which takes
// whole rows (long runs) and as many as keep the buffer in cache.
constexpr int SerialBlockCells = 32768;
// Tiles aimed at per worker in a threaded run (at least).
constexpr int BlocksPerWorker = 2;
// How long the waiting thread sleeps at most before it reports progress.
constexpr std::chrono::milliseconds WakeInterval{10};

int ProcessorCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

// ---------------------------------------------------------------------------
// The aggregates of a block of columns

void TMat4D::AggregateLayers(TLayerAggregate Kind, int c0, int c1, int LowRow, int HighRow,
                             int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                             double* Out) const {
    const int w = c1 - c0 + 1;
    const std::size_t cells = static_cast<std::size_t>(w) * (HighRow - LowRow + 1);
    const double n =
        static_cast<double>(HighLayer - LowLayer + 1) * (HighTimeSlot - LowTimeSlot + 1);
    std::vector<double> squares = dud_detail::WorkArray<double>(
        *this, Kind == laStdDev ? static_cast<std::ptrdiff_t>(cells) : 0);
    bool first = true;
    // Each position sees its cells layer by layer, time slot by time slot
    // within a layer; the rows of the block are walked as runs of columns.
    for (int z = LowLayer; z <= HighLayer; ++z)
        for (int t = LowTimeSlot; t <= HighTimeSlot; ++t) {
            double* out = Out;
            double* sq = squares.data();
            for (int y = LowRow; y <= HighRow; ++y, out += w, sq += (Kind == laStdDev ? w : 0)) {
                const double* run = Row(y, z, t) + (c0 - 1);
                if (first) {
                    std::copy_n(run, w, out);
                    if (Kind == laStdDev)
                        for (int i = 0; i < w; ++i)
                            sq[i] = run[i] * run[i];
                    continue;
                }
                switch (Kind) {
                case laMean:
                    for (int i = 0; i < w; ++i)
                        out[i] += run[i];
                    break;
                case laMaximum:
                    for (int i = 0; i < w; ++i)
                        out[i] = run[i] > out[i] ? run[i] : out[i];
                    break;
                case laMinimum:
                    for (int i = 0; i < w; ++i)
                        out[i] = run[i] < out[i] ? run[i] : out[i];
                    break;
                case laStdDev:
                    for (int i = 0; i < w; ++i) {
                        out[i] += run[i];
                        sq[i] += run[i] * run[i];
                    }
                    break;
                }
            }
            first = false;
        }
    if (Kind == laMean)
        for (std::size_t i = 0; i < cells; ++i)
            Out[i] /= n;
    else if (Kind == laStdDev)
        for (std::size_t i = 0; i < cells; ++i) {
            const double mean = Out[i] / n;
            Out[i] = std::sqrt(std::max(0.0, squares[i] / n - mean * mean));
        }
}

// ---------------------------------------------------------------------------
// The worker

std::function<void(const TLayerAggregateThread&, int)> TLayerAggregateThread::OnStartHook;

TLayerAggregateThread::~TLayerAggregateThread() {
    WaitFor();
}

void TLayerAggregateThread::Start() {
    FThread = std::thread([this] {
        Execute();
        FTerminated.store(true, std::memory_order_release);
        if (OnDone)
            OnDone();
    });
}

void TLayerAggregateThread::WaitFor() {
    if (FThread.joinable())
        FThread.join();
}

void TLayerAggregateThread::Execute() {
    do {
        Result.resize(static_cast<std::size_t>(LastColumn - Column + 1) * (LastRow - FirstRow + 1));
        Mat->AggregateLayers(Kind, Column, LastColumn, FirstRow, LastRow, LowLayer, HighLayer,
                             LowTimeSlot, HighTimeSlot, Result.data());
    } while (NextTask && NextTask(*this));
}

// ---------------------------------------------------------------------------
// The calls

namespace {

// A piece of the work: columns FirstCol..LastCol of rows FirstRow..LastRow.
struct TTile {
    int FirstCol, LastCol, FirstRow, LastRow;
};
// A finished tile waiting to be stored by the calling thread.
struct TFinishedTile {
    TTile Tile;
    std::vector<double> Values;
};

std::unique_ptr<TLayerAggregateThread> NewWorker(TLayerAggregate Kind) {
    switch (Kind) {
    case laMean:
        return std::make_unique<TMeanOfLayersThread>();
    case laMaximum:
        return std::make_unique<TMaximumOfLayersThread>();
    case laMinimum:
        return std::make_unique<TMinimumOfLayersThread>();
    case laStdDev:
        break;
    }
    return std::make_unique<TStdDevOfLayersThread>();
}

} // namespace

void TMat4D::LayersToMatrix(TLayerAggregate Kind, TMatrix* DestMat, int LowCol, int HighCol,
                            int LowRow, int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                            int HighTimeSlot, int NThreads) const {
    MakeValidColRange(LowCol, HighCol);
    MakeValidRowRange(LowRow, HighRow);
    MakeValidLayerRange(LowLayer, HighLayer);
    MakeValidTSlotRange(LowTimeSlot, HighTimeSlot);
    if (DestMat == nullptr)
        return;
    const int nc = HighCol - LowCol + 1;
    const int nr = HighRow - LowRow + 1;
    DestMat->Resize(nc, nr);
    DestMat->Fill(0);
    if (NThreads <= 0)
        NThreads = ProcessorCount();

    // A tile's results, row by row of its columns.
    const auto store = [&](const TTile& tile, const std::vector<double>& values) {
        const int w = tile.LastCol - tile.FirstCol + 1;
        for (int c = 0; c < w; ++c)
            for (int r = 0; r <= tile.LastRow - tile.FirstRow; ++r)
                DestMat->SetVal(tile.FirstCol - LowCol + 1 + c, tile.FirstRow - LowRow + 1 + r,
                                values[static_cast<std::size_t>(r) * w + c]);
    };

    if (NThreads == 1) {
        // ProcStat once per Trunc(nc nr / 100) + 1 positions, spread over the
        // blocks of columns.
        const long long positions = static_cast<long long>(nc) * nr;
        const long long due = positions / (positions / 100 + 1);
        long long reported = 0;
        const int rows = std::max(1, SerialBlockCells / nc);
        std::vector<double> values;
        for (int r0 = LowRow; r0 <= HighRow; r0 += rows) {
            const int r1 = std::min(HighRow, r0 + rows - 1);
            dud_detail::MatrixAlloc(
                *this, [&] { values.resize(static_cast<std::size_t>(nc) * (r1 - r0 + 1)); });
            AggregateLayers(Kind, LowCol, HighCol, r0, r1, LowLayer, HighLayer, LowTimeSlot,
                            HighTimeSlot, values.data());
            for (const long long now = due * (r1 - LowRow + 1) / nr; reported < now; ++reported)
                AdvanceProcStat();
            store({LowCol, HighCol, r0, r1}, values);
        }
        return;
    }

    // The work is cut into tiles handed out in ascending order: bands of
    // whole rows when there are rows enough for every worker (long runs of
    // the cells), otherwise blocks of adjacent columns. Each tile holds the
    // positions it covers whole, so every position keeps its order of cells.
    const int nSlots = std::min(NThreads, nc);
    std::vector<TTile> tiles;
    if (nr >= nSlots * BlocksPerWorker) {
        const int band =
            std::max(1, std::min((nr + nSlots * 4 - 1) / (nSlots * 4), SerialBlockCells / nc));
        for (int r0 = LowRow; r0 <= HighRow; r0 += band)
            tiles.push_back({LowCol, HighCol, r0, std::min(HighRow, r0 + band - 1)});
    } else {
        const int width =
            std::max(1, (nc + nSlots * BlocksPerWorker - 1) / (nSlots * BlocksPerWorker));
        for (int c0 = LowCol; c0 <= HighCol; c0 += width)
            tiles.push_back({c0, std::min(HighCol, c0 + width - 1), LowRow, HighRow});
    }
    std::mutex lock;
    std::condition_variable wake;
    std::size_t nextTile = 0;
    std::deque<TFinishedTile> finished;
    const auto take = [&](TLayerAggregateThread& worker) {
        // Under the lock.
        if (nextTile == tiles.size())
            return false;
        const TTile& tile = tiles[nextTile++];
        worker.Column = tile.FirstCol;
        worker.LastColumn = tile.LastCol;
        worker.FirstRow = tile.FirstRow;
        worker.LastRow = tile.LastRow;
        return true;
    };
    const double positions = static_cast<double>(nc) * nr;
    const auto nextTask = [&](TLayerAggregateThread& worker) {
        std::lock_guard<std::mutex> guard(lock);
        ProcStat.fetch_add(100.0 * (worker.LastColumn - worker.Column + 1) *
                           (worker.LastRow - worker.FirstRow + 1) / positions);
        finished.push_back({{worker.Column, worker.LastColumn, worker.FirstRow, worker.LastRow},
                            std::move(worker.Result)});
        worker.Result = {};
        const bool more = take(worker);
        wake.notify_one();
        return more;
    };
    const auto signal = [&] {
        std::lock_guard<std::mutex> guard(lock);
        wake.notify_one();
    };

    std::vector<std::unique_ptr<TLayerAggregateThread>> workers;
    workers.reserve(static_cast<std::size_t>(nSlots));
    for (int slot = 0; slot < nSlots; ++slot) {
        auto worker = NewWorker(Kind);
        worker->Mat = this;
        worker->LowCol = LowCol;
        worker->HighCol = HighCol;
        worker->LowRow = LowRow;
        worker->HighRow = HighRow;
        worker->LowLayer = LowLayer;
        worker->HighLayer = HighLayer;
        worker->LowTimeSlot = LowTimeSlot;
        worker->HighTimeSlot = HighTimeSlot;
        worker->NextTask = nextTask;
        worker->OnDone = signal;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (!take(*worker))
                break;
        }
        workers.push_back(std::move(worker));
    }
    // However this function is left (done, or failing to start a worker), no
    // further tile is handed out and every started worker has ended.
    const dud_detail::TJoinWorkers join(workers, [&] {
        std::lock_guard<std::mutex> guard(lock);
        nextTile = tiles.size();
    });
    for (std::size_t slot = 0; slot < workers.size(); ++slot) {
        if (TLayerAggregateThread::OnStartHook)
            TLayerAggregateThread::OnStartHook(*workers[slot], static_cast<int>(slot));
        workers[slot]->Start();
    }
    for (;;) {
        std::deque<TFinishedTile> ready;
        bool allDone = false;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait_for(guard, WakeInterval);
            ready.swap(finished);
            allDone = std::all_of(workers.begin(), workers.end(),
                                  [](const auto& w) { return w->Terminated(); });
        }
        for (const TFinishedTile& done : ready)
            store(done.Tile, done.Values);
        if (MathFeedBackProc)
            MathFeedBackProc(ProcStat);
        if (allDone)
            break;
    }
    join.WaitAll();
    // Blocks handed in after the last look.
    for (const TFinishedTile& done : finished)
        store(done.Tile, done.Values);
    if (MathFeedBackProc)
        MathFeedBackProc(ProcStat);
}

void TMat4D::MeanOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                                  int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                  int HighTimeSlot, int NThreads) {
    LayersToMatrix(laMean, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                   LowTimeSlot, HighTimeSlot, NThreads);
}
void TMat4D::MeanOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                                  int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                  int HighTimeSlot) {
    MeanOfLayersToMatrix(DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                         LowTimeSlot, HighTimeSlot, ProcessorCount());
}
void TMat4D::MaximumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                                     int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                     int HighTimeSlot, int NThreads) {
    LayersToMatrix(laMaximum, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                   LowTimeSlot, HighTimeSlot, NThreads);
}
void TMat4D::MaximumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                                     int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                     int HighTimeSlot) {
    MaximumOfLayersToMatrix(DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                            LowTimeSlot, HighTimeSlot, ProcessorCount());
}
void TMat4D::MinimumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                                     int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                     int HighTimeSlot, int NThreads) {
    LayersToMatrix(laMinimum, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                   LowTimeSlot, HighTimeSlot, NThreads);
}
void TMat4D::MinimumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                                     int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                     int HighTimeSlot) {
    MinimumOfLayersToMatrix(DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                            LowTimeSlot, HighTimeSlot, ProcessorCount());
}
void TMat4D::StdDevOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                                    int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                    int HighTimeSlot, int NThreads) {
    LayersToMatrix(laStdDev, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                   LowTimeSlot, HighTimeSlot, NThreads);
}
void TMat4D::StdDevOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                                    int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                    int HighTimeSlot) {
    StdDevOfLayersToMatrix(DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                           LowTimeSlot, HighTimeSlot, ProcessorCount());
}
