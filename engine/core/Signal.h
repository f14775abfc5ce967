// A list of callbacks with handles, for engine notifications such as "scene loaded".
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Handle = int;
  Handle Connect(std::function<void(Args...)> fn) {
    slots_.push_back({next_, std::move(fn)});
    return next_++;
  }
  void Disconnect(Handle h) {
    std::erase_if(slots_, [h](const Slot& s) { return s.handle == h; });
  }
  /// Calls every slot connected before the call; slots added meanwhile wait for the next one.
  void Emit(Args... args) {
    auto copy = slots_;
    for (auto& s : copy) s.fn(args...);
  }
  void Clear() { slots_.clear(); }
  size_t Size() const { return slots_.size(); }

 private:
  struct Slot {
    Handle handle;
    std::function<void(Args...)> fn;
  };
  std::vector<Slot> slots_;
  Handle next_ = 1;
};

}  // namespace engine
