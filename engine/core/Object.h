// Identity and liveness shared by scene objects and components. A Ref<T> watches the liveness token:
// once the object is destroyed every Ref to it tests false, compares equal to an empty Ref, and
// dereferencing it stops the program with a log line (in every build) rather than a silent use-after-free.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Check.h"

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// False once destruction has taken effect (end of the frame of Destroy, or scene unload).
  bool IsAlive() const { return alive_ != nullptr; }
  /// A unique id, never reused in a process; stable keys for pair tables and dumps.
  uint64_t Id() const { return id_; }
  const std::shared_ptr<const char>& LivenessToken() const { return alive_; }

 protected:
  /// Every Ref to this object tests false from now on.
  void MarkDead() { alive_.reset(); }

 private:
  std::shared_ptr<const char> alive_;
  uint64_t id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) token_ = target->LivenessToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : Ref(other.Get()) {}

  /// The target, or nullptr once it is destroyed.
  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return ptr_ != nullptr && !token_.expired(); }
  T* operator->() const {
    ENGINE_CHECK(*this, "dereferencing a dead or empty Ref");
    return ptr_;
  }
  T& operator*() const {
    ENGINE_CHECK(*this, "dereferencing a dead or empty Ref");
    return *ptr_;
  }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const char> token_;
};

}  // namespace engine
