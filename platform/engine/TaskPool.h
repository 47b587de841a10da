// Independent jobs run on helper threads while the main thread goes on: for work whose result depends on
// its inputs alone (a picture rasterised from its file at a size). A job writes only what it owns and the
// main thread reads what it wrote after Wait, in an order of its own, so a run gives the same results
// whatever the threads' timing or how many there are. Without helper threads (a browser page built
// without them) every job runs in Wait, on the main thread, in the order submitted.
//
//   TaskPool pool(2);
//   pool.Submit([&out] { out = Work(); });
//   ...                 // the main thread goes on meanwhile
//   pool.Wait();        // `out` is ready
//
// Submit and Wait: one thread only (the main one). Jobs must not touch the engine, the log or anything
// the main thread uses before Wait.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumeko {

class TaskPool {
public:
    /// Up to `helpers` threads, started when the first job comes; 0: every job runs in Wait.
    explicit TaskPool(unsigned helpers);
    /// Finishes the jobs submitted (as Wait) and stops the helpers.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    /// Queues `job`; a helper takes it at once if one is free. Jobs start in the order submitted.
    void Submit(std::function<void()> job);
    /// Returns once every job submitted so far has finished; the calling thread runs queued jobs itself
    /// meanwhile. Rethrows the first exception a job threw since the last Wait.
    void Wait();

    unsigned helpers() const { return helpers_; }
    /// Jobs submitted and not yet finished.
    size_t pending() const;

private:
    void Work();
    void RunOne(std::unique_lock<std::mutex>& lock);

    const unsigned helpers_;
    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::function<void()>> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};

}  // namespace lumeko
