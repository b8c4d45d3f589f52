#pragma once
// The wait of a threaded matrix routine for its workers: every worker it
// started has ended before the routine returns, aborts or passes on an
// exception, and before any worker is destroyed. A worker's own destructor
// waits too late: by then the parts of a derived worker are gone while its
// thread may still be inside its virtual Execute. Not part of the unit's
// interface.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dud_detail {

// Declared after the routine's workers (so that it ends first): on leaving
// the scope in any way it calls Stop, which hands out no further work, then
// waits for every worker. WaitAll waits before that (at once for workers
// that have ended or never started).
template <class TWorker> class TJoinWorkers {
public:
    TJoinWorkers(const std::vector<std::unique_ptr<TWorker>>& Workers, std::function<void()> Stop)
        : FWorkers(Workers), FStop(std::move(Stop)) {}
    ~TJoinWorkers() {
        FStop();
        WaitAll();
    }
    void WaitAll() const {
        for (const auto& worker : FWorkers)
            worker->WaitFor();
    }
    TJoinWorkers(const TJoinWorkers&) = delete;
    TJoinWorkers& operator=(const TJoinWorkers&) = delete;

private:
    const std::vector<std::unique_ptr<TWorker>>& FWorkers;
    std::function<void()> FStop;
};

} // namespace dud_detail
