#pragma once
// The build list: every scene the game can load, by build index and by name. A scene is a
// builder function that creates its objects and wires them, as a scene editor would have.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

struct SceneEntry {
  int index = -1;
  std::string name;
  std::function<void(World&)> build;
};

class SceneList {
 public:
  void add(int index, std::string name, std::function<void(World&)> build);
  const SceneEntry* by_index(int index) const;
  const SceneEntry* by_name(std::string_view name) const;
  const std::vector<SceneEntry>& entries() const { return entries_; }

 private:
  std::vector<SceneEntry> entries_;
};

// An asynchronous scene load in flight. The world advances it a step a frame and switches
// scenes when it is done.
struct SceneLoad {
  int target_index = -1;
  float progress = 0;
  bool done = false;
  int frames_left = 2;
};

}  // namespace engine
