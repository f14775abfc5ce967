/*
 * Gives each new object its own liveness token and the next id.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> next_id{1};
}

Object::Object() : alive_(std::make_shared<const char>(0)), id_(next_id.fetch_add(1)) {}

}  // namespace engine
