/*
 * Fills the menu's two scrolling lists, the worlds and the levels of one world, by copying a
 * template entry for each item and binding its button to the GameManager. Each fill first sends
 * the old entries away, then reads the finished levels from the save data to decide stars and
 * locks. A press on a world leads back to the manager with that world's id, and a press on a level
 * loads it.
 */
#include "src/ui/LevelMenus.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/data/DataManager.h"
#include "src/data/LevelRecords.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/ui/ChildParts.h"
#include "src/ui/ObjectCopy.h"
#include "src/ui/RecordsDisplay.h"

namespace sparkroll {
namespace {

/// The stars stored for `code`, or null when the level is not finished.
const int32_t* FinishedStars(std::string_view code) {
  // Null means not finished, which differs from a stored value of zero stars: callers test the
  // pointer for finished and read the number only for the stars. The pointer leads into the save
  // data, so use it at once and do not keep it.
  const std::optional<LevelStarsMap>& finished = SaveSystem::dataSave.levelsFinished;
  return finished ? finished->Find(code) : nullptr;
}

/// The container at `path` with its old entries on their way out, or nullptr.
engine::SceneObject* EmptiedContainer(std::string_view path) {
  // The old entries are only marked here and leave at the end of the frame, so walking the
  // children while destroying them works, and new entries can be added straight away.
  engine::SceneObject* content = engine::Find(path);
  if (content)
    for (const auto& child : content->Children()) engine::Destroy(child.get());
  return content;
}

engine::Image* ImageAt(engine::SceneObject& entry, std::string_view path) {
  engine::SceneObject* child = entry.FindChild(path);
  return child ? child->GetComponent<engine::Image>() : nullptr;
}

/// A closed entry shows its "lock" child, when its template has one.
void ShowLock(engine::SceneObject& entry, bool closed) {
  if (engine::SceneObject* lock = entry.FindChild("lock")) lock->SetActive(closed);
}

/// Gives stars 1 to `count` the colour of "star_1" at `alpha`; the others keep the template's look.
void SetStars(engine::SceneObject& item, int32_t count, float alpha) {
  // The colour comes from "star_1", so an item without it is left alone. A count of 2 at alpha 1
  // changes the first two stars and leaves the third as the template has it; a count of 3 at alpha
  // 0 makes all three invisible.
  const engine::Image* first = ImageAt(item, "star_1");
  if (!first) return;
  engine::Color color = first->color;
  color.a = alpha;
  const char* const stars[] = {"star_1", "star_2", "star_3"};
  for (int32_t k = 0; k < 3 && k < count; ++k)
    if (engine::Image* star = ImageAt(item, stars[k])) star->color = color;
}

}  // namespace

void LevelMenus::ShowLevels(int32_t worldId) {
  if (manager_.m_main) manager_.m_main->SetActive(false);
  if (manager_.m_worlds) manager_.m_worlds->SetActive(false);
  if (manager_.m_levels) manager_.m_levels->SetActive(true);
  FillLevels(worldId);
}

void LevelMenus::FillWorlds() {
  engine::SceneObject* content = EmptiedContainer("m_worlds/Scroll View/Viewport/Content");
  engine::SceneObject* world_item = engine::Find("m_worlds/world");
  if (!content || !world_item || !DataManager::instance) return;
  // Carries the lock from one world to the next. If the first world is finished, the second is
  // open; if the second has one unfinished level, the third is locked.
  bool open = true;
  for (const DataWorld& world : DataManager::instance->worlds) {
    // An inactive world gets no entry, and the world after it is open whatever came before.
    if (!world.active) {
      open = true;
      continue;
    }
    int32_t stars = 0, most = 0;
    // Starts true, so a world without levels counts as finished and does not lock the next one.
    bool all_finished = true;
    for (const DataLevel& level : world.levels) {
      const int32_t* found = FinishedStars(level.code);
      stars += found ? *found : 0;
      // Three stars can be earned per level: two levels with 3 and 2 stars make the label end in
      // "(5/6)".
      most += 3;
      all_finished = all_finished && found;
    }
    engine::SceneObject* entry = CopyObject(*world_item, *content);
    if (!entry) return;
    auto* button = entry->GetComponent<engine::Button>();
    if (button) button->interactable = open;
    SetChildText(
        *entry, "Text",
        open ? world.name + " (" + std::to_string(stars) + "/" + std::to_string(most) + ")" : world.name);
    ShowLock(*entry, !open);
    if (engine::Image* picture = ImageAt(*entry, "Image")) picture->sprite = world.image;
    // The id is copied into the listener because the press comes long after this loop. The manager
    // is held by plain pointer and must outlive the entry.
    if (button) button->AddListener([manager = &manager_, id = world.id] { manager->showLevelsMenu(id); });
    open = all_finished;
  }
}

void LevelMenus::FillLevels(int32_t worldId) {
  // A reference to the manager's own field, so the template found here is kept for the next fill.
  engine::Ref<engine::SceneObject>& level_item = manager_.level_item;
  if (!level_item) level_item = engine::Find("levels_list/level_item");
  engine::SceneObject* content = EmptiedContainer("levels_list/Scroll View/Viewport/Content");
  if (!content || !level_item || !DataManager::instance) return;
  const DataWorld& world = DataManager::instance->GetWorldById(worldId);

  // The first cell is a way back built from the level template: it reads "<", loads "Menu", and
  // has its stars made invisible.
  engine::SceneObject* back = CopyObject(*level_item, *content);
  if (!back) return;
  SetChildText(*back, "id_image/id", "<");
  if (auto* button = back->GetComponent<engine::Button>())
    button->AddListener([manager = &manager_] { manager->LoadLevel(std::string("Menu")); });
  SetStars(*back, 3, 0);

  bool previous_finished = false;
  for (size_t p = 0; p < world.levels.size(); ++p) {
    const DataLevel& level = world.levels[p];
    engine::SceneObject* item = CopyObject(*level_item, *content);
    if (!item) return;
    SetChildText(*item, "id_image/id", level.name.value_or(std::string()));
    auto* button = item->GetComponent<engine::Button>();
    if (button) button->AddListener([manager = &manager_, code = level.code] { manager->LoadLevel(code); });
    const int32_t* found = FinishedStars(level.code);
    if (found)
      SetStars(*item, *found, 1);
    else
      SetStars(*item, 3, 0);
    ShowLevelRecord(*item, LevelRecords::Find(level.code));
    // Watching needs both a stored record and the manager's consent for this level; otherwise an
    // empty function is passed.
    OfferWatch(*item, LevelRecords::Find(level.code) && manager_.CanWatchBestRun(level.code)
                          ? std::function<void()>(
                                [manager = &manager_, code = level.code] { manager->WatchBestRun(code); })
                          : std::function<void()>());
    // A finished level stays open even when the one before it is not. With only level 1 of a world
    // finished, level 2 is open and level 3 is locked, unless its code is the catalog's first
    // level.
    const bool pressable = found || previous_finished || level.code == DataManager::firstLevelCode || p == 0;
    if (button) button->interactable = pressable;
    ShowLock(*item, !pressable);
    // Must come last, because the test above needs the previous level's result and not this one's.
    previous_finished = found != nullptr;
  }
}

}  // namespace sparkroll
