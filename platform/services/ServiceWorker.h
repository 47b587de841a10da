// Where a local service stand-in does its slow work and from where it calls back, as the real service would
// from a thread of its own.
//
// Two forms behind one interface: ThreadWorker runs the work on a thread of its own after real delays
// (windowed runs, and tests of the hand-over to the main thread); GameTimeWorker runs it on the main thread
// after delays in game time, from the engine's end-of-frame step, so that headless runs stay deterministic.
// In both, work runs in order of due time, and in order of submission for equal due times.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace lumeko {

class Engine;

class ServiceWorker {
public:
    virtual ~ServiceWorker() = default;
    /// Runs `work` once `delaySeconds` have passed, never on the caller's stack. Any thread.
    virtual void After(double delaySeconds, std::function<void()> work) = 0;
    /// Drops pending work and waits for running work to end; later After calls are ignored. Not from
    /// inside a work item.
    virtual void Stop() = 0;
};

class ThreadWorker final : public ServiceWorker {
public:
    ThreadWorker();
    ~ThreadWorker() override;
    void After(double delaySeconds, std::function<void()> work) override;
    void Stop() override;

private:
    struct Item {
        double due;
        std::uint64_t seq;
        std::function<void()> work;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Item> items_;
    std::uint64_t seq_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

class GameTimeWorker final : public ServiceWorker, public std::enable_shared_from_this<GameTimeWorker> {
public:
    /// Adds the subsystem that drives the worker to `engine`; it lets go of the worker when either ends.
    static std::shared_ptr<GameTimeWorker> Create(Engine& engine);

    void After(double delaySeconds, std::function<void()> work) override;
    void Stop() override;

    /// Runs everything due at game time `now` (work that comes due while it runs included). The engine's
    /// end-of-frame step calls it; tests may too.
    void RunDue(double now);
    /// The game time of the earliest work, or nothing when none waits.
    std::optional<double> NextDue();

private:
    GameTimeWorker() = default;
    struct Item {
        double due;
        std::uint64_t seq;
        std::function<void()> work;
    };

    std::mutex mutex_;
    std::vector<Item> items_;
    std::uint64_t seq_ = 0;
    double now_ = 0;
    bool stopped_ = false;
};

}  // namespace lumeko
