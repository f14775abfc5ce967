/*
 * Walks every object depth first, scene roots before persistent roots, and flattens the trees into
 * one JSON array where a parent comes before its children. Entries are not nested, so the
 * hierarchy can be read only from each path. The world's scene name, build index, time scale and
 * frame count are wrapped around that array at the end.
 */
#include "engine/runtime/TreeDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"

namespace engine {

nlohmann::json DumpTree(const Runtime& runtime) {
  nlohmann::json objects = nlohmann::json::array();
  struct Rec {
    static void Run(const SceneObject& o, nlohmann::json& out) {
      nlohmann::json entry;
      entry["path"] = o.Path();
      entry["name"] = o.Name();
      entry["active"] = o.ActiveSelf();
      entry["active_in_hierarchy"] = o.ActiveInHierarchy();
      const Vec3 p = o.Position();
      entry["position"] = {p.x, p.y, p.z};
      entry["rotation"] = o.Rotation();
      entry["scale"] = {o.LocalScale().x, o.LocalScale().y, o.LocalScale().z};
      entry["tag"] = o.Tag();
      entry["layer"] = o.Layer();
      entry["persistent"] = o.IsPersistent();
      nlohmann::json components = nlohmann::json::object();
      for (const auto& c : o.Components()) {
        nlohmann::json fields = nlohmann::json::object();
        fields["enabled"] = c->IsEnabled();
        // Written after the flag, so a registered field that is itself named "enabled" would
        // replace it.
        for (const auto& f : c->Type().fields) fields[f.name] = f.write(*c);
        std::string key = c->Type().name;
        // JSON object keys are unique, so repeated component types get a suffix: three AdCard
        // components become "AdCard", "AdCard#2" and "AdCard#3".
        for (int n = 2; components.contains(key); ++n) key = c->Type().name + "#" + std::to_string(n);
        components[key] = std::move(fields);
      }
      entry["components"] = std::move(components);
      out.push_back(std::move(entry));
      for (const auto& child : o.Children()) Run(*child, out);
    }
  };
  for (const auto& r : runtime.SceneRoots()) Rec::Run(*r, objects);
  for (const auto& r : runtime.PersistentRoots()) Rec::Run(*r, objects);
  return nlohmann::json{{"scene", runtime.ActiveScene().name},
                        {"build_index", runtime.ActiveScene().build_index},
                        {"time_scale", Time::Scale()},
                        {"frame", Time::FrameCount()},
                        {"objects", std::move(objects)}};
}

}  // namespace engine
