#pragma once
// Every course of every race scene, loaded as the menus would load it: the stored level
// value (and, for the classic chapters, the chapter) picks the course.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/classic_menu/Mod_selection.h"
#include "game/race/UIManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/store.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"
#include "scenes/tracks.h"

namespace race_courses {

struct RaceCourse {
  std::string scene;
  int index = 0;          // build index of the scene
  std::string level_key;  // the stored value that picks the course
  int mod = 0;            // the classic chapter the menu chose
  scenes::Course course;
};

inline void PrintTo(const RaceCourse& c, std::ostream* os) {
  *os << c.scene << " level " << c.course.level + 1;
}

inline std::vector<RaceCourse> all(const std::function<bool(scenes::Race)>& wanted) {
  std::vector<RaceCourse> out;
  for (const auto& s : scenes::kRaceScenes)
    for (const auto& c : scenes::courses_of(s.name))
      if (wanted(c.race)) out.push_back({s.name, s.index, s.level_key, s.chapter, c});
  return out;
}

inline bool is_distance(scenes::Race r) {
  return r == scenes::Race::distance_vs1 || r == scenes::Race::distance_vs3 ||
         r == scenes::Race::position_vs3;
}

inline std::string name_of(const testing::TestParamInfo<RaceCourse>& info) {
  return info.param.scene + "_" + std::to_string(info.param.course.level + 1);
}

// A race scene loaded on one course, stepped by hand at 60 frames a second.
class RaceTest : public testing::TestWithParam<RaceCourse> {
 protected:
  RaceTest() {
    prefs::install(store_.get());
    engine::log().clear();
  }
  ~RaceTest() override {
    world_.reset();
    Mod_selection::mod = 0;
    prefs::install(nullptr);
  }

  // Loads the course with the player in car `car` and runs its first frame.
  void load(int car = 0) {
    const RaceCourse& c = GetParam();
    prefs::set_int(c.level_key, c.course.level);
    prefs::set_int("selectedcar", car);
    Mod_selection::mod = c.mod;
    scenes::add_build_list(world_->scenes());
    world_->change_scene_now(c.index);
    step();
    ASSERT_EQ(world_->active_scene_name(), c.scene);
    player_ = vehicle::active_player_vehicle(*world_);
    ASSERT_NE(player_, nullptr);
  }
  void step() { world_->step(1.0 / 60); }
  bool result_shown() const {
    UIManager* ui = UIManager::instance.get();
    return ui && ((ui->comp_pannel && ui->comp_pannel->active_self()) ||
                  (ui->fail_pannel && ui->fail_pannel->active_self()));
  }
  bool won() const {
    UIManager* ui = UIManager::instance.get();
    return ui && ui->comp_pannel && ui->comp_pannel->active_self();
  }
  // The active component of type T (the shown level's race), or null.
  template <class T>
  T* active() const {
    for (T* c : world_->find_components<T>())
      if (c->is_active_and_enabled()) return c;
    return nullptr;
  }
  engine::World& world() { return *world_; }

  std::unique_ptr<prefs::Store> store_ = prefs::Store::in_memory();
  std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
  vehicle::CarController* player_ = nullptr;
};

}  // namespace race_courses
