#include "platform/engine/TaskPool.h"

#include <system_error>
#include <utility>

namespace lumeko {

TaskPool::TaskPool(unsigned helpers) : helpers_(helpers) {}

TaskPool::~TaskPool() {
    try {
        Wait();
    } catch (...) {  // nobody is left to hear of it
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void TaskPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    // Helpers start one at a time as jobs come, so a pool that gets one job a minute keeps one thread.
    if (threads_.size() < helpers_ && threads_.size() < pending()) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // No thread to be had (a process at its limit): Wait runs the jobs.
        }
    }
    wake_.notify_one();
}

size_t TaskPool::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

void TaskPool::RunOne(std::unique_lock<std::mutex>& lock) {
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    std::exception_ptr failure;
    try {
        job();
    } catch (...) {
        failure = std::current_exception();
    }
    job = nullptr;  // what the job held goes before Wait returns
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    --running_;
    if (queue_.empty() && running_ == 0) finished_.notify_all();
}

void TaskPool::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left
        RunOne(lock);
    }
}

void TaskPool::Wait() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) RunOne(lock);
    finished_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace lumeko
