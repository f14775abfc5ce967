// Which parts of the tree a frame draws, without visiting the rest: still objects whose components all
// tell their bounds are filed in a uniform grid of world cells by those bounds; everything else (a
// subtree under a moving body, one with a component that cannot tell its bounds, screen-space items)
// is a loose entry, visited every frame. An object a lazy stepper turns while out of reach is filed
// by the disc it sweeps about its position, where the physics world takes it to stay. Entries are kept in
// tree order (each still object on its own, a loose subtree as one), so drawing the entries a frame picks in
// index order submits items exactly as the full walk does.
//
// The index is made again whenever the world's TreeVersion changes (objects added, destroyed,
// activated, reparented, components added, removed, enabled). A filed object's pose is watched: the
// first change to it (or to an ancestor's) makes it loose for good, until the next rebuild, since what
// moved once may move again; a turning object stays filed while its position is the same. A filed component's
// own fields are not watched: what it draws may grow past its filed box only by less than kCellSize (a sprite
// swapped for one of another size), which the query's margin of one cell takes in.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DrawList;
class SceneObject;
class World;
struct TypeInfo;

/// An object to draw this frame: its own components only, or (`subtree`) it and its descendants.
struct DrawEntry {
  const SceneObject* object = nullptr;
  bool subtree = false;
};

class DrawIndex {
 public:
  /// The least world units a side of a grid cell (more on a level too wide for the cell budget); the
  /// query reaches one cell beyond the view.
  static constexpr float kCellSize = 4;

  /// `body_type`: the registered Rigidbody2D, whose non-static bodies make their subtree loose.
  explicit DrawIndex(const TypeInfo* body_type) : body_type_(body_type) {}

  /// The entries that may draw inside `seen` (world units), in tree order; rebuilds first when the
  /// tree changed. `list` answers sprite sizes for the bounds. Valid until the next call.
  const std::vector<DrawEntry>& Visible(World& world, const DrawList& list, const Rect& seen);
  /// Drops the entries (the scene goes); the next Visible rebuilds.
  void Forget();

 private:
  struct Entry {
    DrawEntry draw;
    Rect box;            // filed entries: the world box of their components' bounds
    bool loose = false;  // visited every frame
    bool turns = false;  // owed steps when filed: `box` is the disc it sweeps about `centre`
    Vec2 centre;
    uint32_t picked = 0;  // the frame that last picked it
  };
  void Rebuild(World& world, const DrawList& list);
  void Add(const SceneObject& object, const DrawList& list);
  /// The entry at `index` joins the loose ones (once).
  void Loosen(uint32_t index);
  void File(uint32_t index);
  void Pick(uint32_t index);
  int CellX(float x) const;
  int CellY(float y) const;

  const TypeInfo* body_type_;
  uint64_t tree_version_ = 0;
  bool built_ = false;
  std::vector<Entry> entries_;  // tree order
  std::vector<uint32_t> loose_;
  // The grid: cells_[y * columns_ + x] lists the filed entries whose box meets the cell.
  Vec2 origin_;
  float cell_ = kCellSize;
  int columns_ = 0, rows_ = 0;
  std::vector<std::vector<uint32_t>> cells_;
  uint32_t frame_ = 0;
  std::vector<uint32_t> picked_;
  std::vector<DrawEntry> visible_;
};

}  // namespace engine
