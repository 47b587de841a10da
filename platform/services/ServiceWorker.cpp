/*
 * Delayed work queues for two clocks. Both workers keep pending items in a heap ordered by due
 * time, then by submission number, and guard it with a mutex that is released while a work item
 * runs. ThreadWorker sleeps on a condition variable until the front item is due; GameTimeWorker
 * waits for RunDue, which its pump calls with the engine's time at the end of each frame.
 */
#include "platform/services/ServiceWorker.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/Engine.h"

namespace lumeko {

namespace {

// The steady clock ignores changes to the system date, so they cannot shift a delay.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The standard heap puts its largest item in front, so comparing by "later" puts the earliest
// there. With due times equal at 2.0, number 3 runs before number 5.
template <class Item>
bool Later(const Item& a, const Item& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

// Needs a non-empty heap and the owner's lock held.
template <class Item>
Item PopEarliest(std::vector<Item>& items) {
    std::pop_heap(items.begin(), items.end(), Later<Item>);
    Item item = std::move(items.back());
    items.pop_back();
    return item;
}

// Drives a GameTimeWorker from the frame loop without owning it: the services own their worker.
class GameTimeWorkerPump final : public Subsystem {
public:
    GameTimeWorkerPump(Engine& engine, std::weak_ptr<GameTimeWorker> worker) : engine_(engine), worker_(worker) {}
    void EndFrame() override {
        if (auto w = worker_.lock()) w->RunDue(engine_.time());
    }
    // With work due at 12.5 and game time 10, the answer is 2.5; overdue work gives 0.
    double IdleSeconds() const override {
        auto w = worker_.lock();
        std::optional<double> due = w ? w->NextDue() : std::nullopt;
        if (!due) return kIdleForever;
        // Game time stands still while stopped: nothing falls due until it moves again.
        return engine_.timeStopped() ? kIdleForever : std::max(0.0, *due - engine_.time());
    }

private:
    Engine& engine_;
    std::weak_ptr<GameTimeWorker> worker_;
};

}  // namespace

ThreadWorker::ThreadWorker() : thread_([this] { Run(); }) {}

ThreadWorker::~ThreadWorker() { Stop(); }

void ThreadWorker::After(double delaySeconds, std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        items_.push_back({SteadySeconds() + std::max(0.0, delaySeconds), seq_++, std::move(work)});
        std::push_heap(items_.begin(), items_.end(), Later<Item>);
    }
    // Wakes the thread even from a timed wait, since the new item may be due before the one it
    // waits for.
    wake_.notify_one();
}

void ThreadWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        items_.clear();
    }
    wake_.notify_one();
    // A thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void ThreadWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (items_.empty()) {
            wake_.wait(lock);
            continue;
        }
        double wait = items_.front().due - SteadySeconds();
        if (wait > 0) {
            // May end early, so the loop looks at the front item and the clock again.
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        Item item = PopEarliest(items_);
        // Outside the lock: the work may queue more work.
        lock.unlock();
        item.work();
        lock.lock();
    }
}

std::shared_ptr<GameTimeWorker> GameTimeWorker::Create(Engine& engine) {
    std::shared_ptr<GameTimeWorker> worker(new GameTimeWorker());
    // Without this, delays queued before the first RunDue would count from 0.
    worker->now_ = engine.time();
    engine.AddSubsystem(std::make_unique<GameTimeWorkerPump>(engine, worker));
    return worker;
}

void GameTimeWorker::After(double delaySeconds, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    // Counts from the last RunDue, so other threads need not read the engine's clock.
    items_.push_back({now_ + std::max(0.0, delaySeconds), seq_++, std::move(work)});
    std::push_heap(items_.begin(), items_.end(), Later<Item>);
}

void GameTimeWorker::Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    items_.clear();
}

std::optional<double> GameTimeWorker::NextDue() {
    std::lock_guard lock(mutex_);
    if (stopped_ || items_.empty()) return std::nullopt;
    return items_.front().due;
}

void GameTimeWorker::RunDue(double now) {
    // A small tolerance: frame times are sums of float steps, and a delay of exactly n frames must be due
    // on the n-th frame.
    constexpr double kSlack = 1e-6;
    std::unique_lock lock(mutex_);
    // Keeps time from running backwards if a caller passes an earlier value.
    now_ = std::max(now_, now);
    while (!stopped_ && !items_.empty() && items_.front().due <= now_ + kSlack) {
        Item item = PopEarliest(items_);
        // Lets the work call After without deadlock; the loop then rechecks the queue and the stop
        // flag.
        lock.unlock();
        item.work();
        lock.lock();
    }
}

}  // namespace lumeko
