/*
 * Holds scene entries in the order they were added and finds one by linear search, giving null
 * when none matches. The returned pointers refer into the vector, so a later add can leave them
 * dangling.
 */
#include "platform/engine/scene_list.h"

#include <cassert>

namespace engine {

void SceneList::add(int index, std::string name, std::function<void(World&)> build) {
  assert(!by_index(index) && "two scenes with one build index: each index names one scene");
  assert(!by_name(name) && "two scenes with one name: scene names must be unique");
  entries_.push_back({index, std::move(name), std::move(build)});
}

const SceneEntry* SceneList::by_index(int index) const {
  for (const auto& e : entries_)
    if (e.index == index) return &e;
  return nullptr;
}

const SceneEntry* SceneList::by_name(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace engine
