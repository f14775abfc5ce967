// Timed sequences: C++20 coroutines owned by a component. `co_await WaitSeconds{0.35f}` waits on
// scaled game time (a time scale of 0 holds it); `co_await NextFrame{}` waits one frame. The runtime
// resumes sequences after the frame hooks; a sequence ends with its component (destroyed or disabled).
#pragma once

#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Sequence {
 public:
  struct promise_type {
    float wait_left = 0;  // seconds of scaled time before the next resume
    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Sequence() = default;
  explicit Sequence(coro::coroutine_handle<promise_type> h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  /// Advances the wait by `scaled_dt` and resumes the body when the wait is over.
  void Tick(float scaled_dt) {
    if (Done()) return;
    auto& p = handle_.promise();
    if (p.wait_left > 0) {
      p.wait_left -= scaled_dt;
      if (p.wait_left > 0) return;
    }
    handle_.resume();
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  coro::coroutine_handle<promise_type> handle_;
};

/// Waits `seconds` of scaled game time, counted from when the previous wait was due rather than from
/// the frame that noticed it, so a chain of waits keeps its total instead of losing up to a frame each.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Sequence::promise_type> h) const noexcept {
    // After a resume wait_left is 0 or the overshoot of the wait just ended (negative).
    h.promise().wait_left += seconds;
  }
  void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Sequence::promise_type> h) const noexcept {
    h.promise().wait_left = 0;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
