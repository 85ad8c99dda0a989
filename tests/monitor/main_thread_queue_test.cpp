// The hand-over queue driven by hand, as the program's event loop would drive it.
#include "monitor/main_thread_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velorin::monitor {
namespace {

// The jthreads join when the vector goes out of scope at the end of the inner block, so every post
// has finished before the counts are checked.
TEST(MainThreadQueueTest, RunsPostsFromManyThreadsInPostingOrderOnTheCallingThread) {
  MainThreadQueue queue;
  constexpr int kThreads = 4;
  constexpr int kPosts = 250;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread::id> ranOn;
  {
    std::vector<std::jthread> posters;
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value because the loop variable changes while the thread is still
      // running.
      posters.emplace_back([&, t] {
        // Each poster takes its own tag from its own thread.
        const TPostTag tag = queue.NewTag();
        for (int i = 0; i < kPosts; ++i)
          queue.Post(tag, [&, t, i] {
            // seen and ranOn are written without a lock because the closures run only inside
            // RunPending, on this thread.
            seen[t].push_back(i);
            ranOn.push_back(std::this_thread::get_id());
          });
      });
    }
  }
  // 4 threads × 250 posts = 1000 closures are waiting, and none has run before RunPending.
  EXPECT_EQ(queue.PendingCount(), static_cast<std::size_t>(kThreads * kPosts));
  EXPECT_EQ(queue.RunPending(), static_cast<std::size_t>(kThreads * kPosts));
  EXPECT_EQ(queue.PendingCount(), 0u);
  for (const auto& posts : seen) {
    ASSERT_EQ(posts.size(), static_cast<std::size_t>(kPosts));
    // Sorted means each thread's closures ran in the order that thread posted them; the
    // interleaving across threads is left open.
    EXPECT_TRUE(std::is_sorted(posts.begin(), posts.end()));
  }
  EXPECT_TRUE(std::all_of(ranOn.begin(), ranOn.end(), [](auto id) { return id == std::this_thread::get_id(); }));
  // A second run on an emptied queue does nothing and reports zero.
  EXPECT_EQ(queue.RunPending(), 0u);
}

// Posts of the two tags alternate, so the removal has to pick a's closures out from between b's.
TEST(MainThreadQueueTest, RemovePendingDropsOnlyThatTagsClosures) {
  MainThreadQueue queue;
  const TPostTag a = queue.NewTag();
  const TPostTag b = queue.NewTag();
  std::string ran;
  queue.Post(a, [&] { ran += "a1 "; });
  queue.Post(b, [&] { ran += "b1 "; });
  queue.Post(a, [&] { ran += "a2 "; });
  queue.Post(b, [&] { ran += "b2 "; });
  queue.RemovePending(a);
  EXPECT_EQ(queue.PendingCount(), 2u);
  queue.RunPending();
  EXPECT_EQ(ran, "b1 b2 ");
}

// A use count of 1 right after RemovePending shows that the queue destroyed its copy of the
// closure there, not at the next run.
TEST(MainThreadQueueTest, RemovedClosuresAreFreedWithoutRunning) {
  MainThreadQueue queue;
  const TPostTag tag = queue.NewTag();
  auto captured = std::make_shared<int>(1);
  bool ran = false;
  queue.Post(tag, [captured, &ran] { ran = true; });
  queue.RemovePending(tag);
  EXPECT_EQ(captured.use_count(), 1) << "the dropped closure still holds its captures";
  queue.RunPending();
  EXPECT_FALSE(ran);
}

// Three closures are posted but RunPending counts only the two that ran, since the second one is
// removed by the first before its turn comes.
TEST(MainThreadQueueTest, AClosureCanRemoveLaterPendingClosuresBeforeTheyRun) {
  MainThreadQueue queue;
  const TPostTag first = queue.NewTag();
  const TPostTag doomed = queue.NewTag();
  std::string ran;
  queue.Post(first, [&] {
    ran += "first ";
    queue.RemovePending(doomed);  // as when a worker is freed from inside a delivery
  });
  queue.Post(doomed, [&] { ran += "doomed "; });
  queue.Post(first, [&] { ran += "last "; });
  EXPECT_EQ(queue.RunPending(), 2u);
  EXPECT_EQ(ran, "first last ");
}

TEST(MainThreadQueueTest, ClosuresPostedWhileRunningWaitForTheNextRun) {
  int wakes = 0;
  // The constructor's callback is the wake hook, counted here to see when the queue asks for a
  // run.
  MainThreadQueue queue([&wakes] { ++wakes; });
  const TPostTag tag = queue.NewTag();
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    // again captures itself by reference, so each run posts one copy that waits for the following
    // run.
    queue.Post(tag, again);  // re-posts itself: must not keep one RunPending going forever
  };
  queue.Post(tag, again);
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(wakes, 2) << "the post made while running needs a wake of its own";
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(runs, 2);
  // This drops the copy posted by the last run, which still refers to locals of this test.
  queue.RemovePending(tag);
}

// Three posts give one wake, because the hook fires only for the first post after the last run. A
// run clears that state even when removal left it nothing to do.
TEST(MainThreadQueueTest, WakesOncePerRunNotPerPost) {
  int wakes = 0;
  MainThreadQueue queue([&wakes] { ++wakes; });
  const TPostTag tag = queue.NewTag();
  for (int i = 0; i < 3; ++i) queue.Post(tag, [] {});
  EXPECT_EQ(wakes, 1);
  queue.RunPending();
  queue.Post(tag, [] {});
  EXPECT_EQ(wakes, 2);
  queue.RemovePending(tag);
  queue.RunPending();
  queue.Post(tag, [] {});
  EXPECT_EQ(wakes, 3) << "after a run, even one that found nothing, the next post wakes again";
}

// The exception leaves RunPending. The thrown closure is gone, but "3" stays pending, and the
// queue wakes again (wakes goes from 1 to 2) so that a later run picks it up.
TEST(MainThreadQueueTest, AThrowingClosureLeavesTheRestPendingAndWakesAgain) {
  int wakes = 0;
  MainThreadQueue queue([&wakes] { ++wakes; });
  const TPostTag tag = queue.NewTag();
  std::string ran;
  queue.Post(tag, [&] { ran += "1 "; });
  queue.Post(tag, [] { throw std::runtime_error("kaputt"); });
  queue.Post(tag, [&] { ran += "3 "; });
  EXPECT_THROW(queue.RunPending(), std::runtime_error);
  EXPECT_EQ(ran, "1 ");
  EXPECT_EQ(queue.PendingCount(), 1u);
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(ran, "1 3 ");
}

// 4 threads × 1000 tags must give 4000 different values, none of them 0.
TEST(MainThreadQueueTest, TagsAreDistinctAcrossThreadsAndNeverZero) {
  MainThreadQueue queue;
  constexpr int kThreads = 4;
  constexpr int kTags = 1000;
  std::vector<std::vector<TPostTag>> tags(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < kTags; ++i) tags[t].push_back(queue.NewTag());
      });
  }
  std::set<TPostTag> all;
  for (const auto& list : tags) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kTags));
  EXPECT_EQ(all.count(0), 0u);
}

}  // namespace
}  // namespace velorin::monitor
