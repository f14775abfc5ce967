// The one result type of the engine's recoverable errors: a value, or a message saying what failed and
// why (naming the file or object), which the caller logs once where it handles it.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "engine/core/Check.h"

namespace engine {

/// The failure half of a Result: construct one with `Error{"why"}`.
struct Error {
  std::string message;
  /// The system's error number when a system call failed, else 0; callers that treat a failing disk
  /// apart from bad content tell them by it.
  int code = 0;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  /// The value; a programmer error on a failed result.
  T& value() & {
    ENGINE_CHECK(ok(), "value() of a failed Result");
    return std::get<0>(state_);
  }
  const T& value() const& {
    ENGINE_CHECK(ok(), "value() of a failed Result");
    return std::get<0>(state_);
  }
  T&& value() && {
    ENGINE_CHECK(ok(), "value() of a failed Result");
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  /// Why it failed; empty for a success.
  const std::string& error() const {
    static const std::string kNone;
    return ok() ? kNone : std::get<1>(state_).message;
  }
  /// The failure's system error number; 0 for a success or a failure that came from no system call.
  int error_code() const { return ok() ? 0 : std::get<1>(state_).code; }

 private:
  std::variant<T, Error> state_;
};

/// A result that carries no value.
struct Done {};
using Status = Result<Done>;
inline Status Ok() {
  return Done{};
}

}  // namespace engine
