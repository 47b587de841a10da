// The pool's promise: when Wait returns every job has run, once; without helpers they run in Wait, on the
// caller, in the order given; a job's exception reaches the caller of Wait.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/TaskPool.h"

namespace lumeko::test {
namespace {

TEST(TaskPool, EveryJobHasRunOnceWhenWaitReturnsWithAnyNumberOfHelpers) {
    for (unsigned helpers : {0u, 1u, 4u}) {
        TaskPool pool(helpers);
        // Plain ints are enough, even with four helpers: within a round each job changes its own
        // element, and Wait separates one round from the next.
        std::vector<int> runs(200, 0);
        // Reuses the pool, so after round 2 each element must be 3. A lost job leaves a lower
        // number and a repeated one a higher.
        for (int round = 0; round < 3; ++round) {
            for (int& r : runs) pool.Submit([&r] { ++r; });
            pool.Wait();
            EXPECT_EQ(pool.pending(), 0u);
            for (size_t i = 0; i < runs.size(); ++i)
                ASSERT_EQ(runs[i], round + 1) << "job " << i << " with " << helpers << " helpers";
        }
    }
}

TEST(TaskPool, WithoutHelpersJobsRunInWaitOnTheCallerInOrder) {
    TaskPool pool(0);
    std::vector<int> order;
    const auto caller = std::this_thread::get_id();
    // This flag and the vector have no lock, which is sound only while the jobs stay on the
    // calling thread.
    bool elsewhere = false;
    for (int i = 0; i < 5; ++i)
        pool.Submit([&, i] {
            order.push_back(i);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        });
    // With no helpers, Submit only queues: nothing has run before Wait.
    EXPECT_TRUE(order.empty());
    pool.Wait();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(elsewhere);
}

TEST(TaskPool, AJobsExceptionReachesWaitAndThePoolGoesOn) {
    for (unsigned helpers : {0u, 2u}) {
        TaskPool pool(helpers);
        // Atomic because two helpers may count at the same time.
        std::atomic<int> ran{0};
        pool.Submit([] { throw std::runtime_error("broken"); });
        for (int i = 0; i < 10; ++i) pool.Submit([&ran] { ++ran; });
        // The throwing job is first in line, yet Wait throws only after the ten others have run.
        EXPECT_THROW(pool.Wait(), std::runtime_error) << helpers << " helpers";
        EXPECT_EQ(ran.load(), 10) << "the other jobs still run";
        pool.Submit([&ran] { ++ran; });
        // The exception is delivered once. A second Wait must not throw it again, and the new job
        // brings the count to 11.
        EXPECT_NO_THROW(pool.Wait());
        EXPECT_EQ(ran.load(), 11);
    }
}

TEST(TaskPool, ThePoolFinishesItsJobsBeforeItGoes) {
    // Declared outside the block so that it outlives the pool, whose jobs hold a reference to it.
    // Nobody calls Wait, so the destructor has to see all 50 through.
    std::atomic<int> ran{0};
    {
        TaskPool pool(2);
        for (int i = 0; i < 50; ++i) pool.Submit([&ran] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 50);
}

}  // namespace
}  // namespace lumeko::test
