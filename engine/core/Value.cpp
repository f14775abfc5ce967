/*
 * Gives each kind of Value a fixed lower-case name.
 */
#include "engine/core/Value.h"

namespace engine {

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::kNone:
      return "none";
    case ValueKind::kBool:
      return "bool";
    case ValueKind::kInt:
      return "int";
    case ValueKind::kFloat:
      return "float";
    case ValueKind::kString:
      return "string";
    case ValueKind::kObject:
      return "object";
  }
  // Reached only when a number outside the six enumerators was cast to ValueKind.
  return "?";
}

}  // namespace engine
