// Runs a step that must not hang (a read that could wait on a pipe) under a deadline. A step that
// overruns stops the whole test program with a line naming the test: a thread blocked in the kernel
// cannot be cancelled, and a hung suite would tell nobody what hung.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace testing_support {

template <typename Step>
auto WithinSeconds(int seconds, Step step) -> decltype(step()) {
  using Value = decltype(step());
  auto task = std::make_shared<std::packaged_task<Value()>>(step);
  std::future<Value> done = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    std::fprintf(stderr, "%s: a step that must not wait hangs\n",
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::_Exit(1);
  }
  return done.get();
}

}  // namespace testing_support
