// The best run of a lap level: which win is kept, and the car that drives it again as the
// player races, seen by the main camera alone, with the gap at each lap line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/replay/BestRunCar.h"
#include "game/replay/best_runs.h"
#include "game/replay/race_session.h"
#include "platform/console/console.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/ui/interface.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/build_list.h"
#include "scenes/race_replay.h"
#include "scenes/scenery.h"
#include "tests/net/local_server.h"

namespace {

namespace fs = std::filesystem;
using replay::Recording;

// Checks which win is stored for a lap level and how that run is shown again beside the player.
// The first tests compare and offer short recordings made by win(), without a world. The later
// ones race the London scene through the console, then build a new world on the same data folder
// and preferences. That order matters, because the file written by the first race is what the
// second one shows.
Recording win(std::vector<double> laps, replay::Outcome outcome = replay::Outcome::complete) {
  Recording r;
  r.scene = "London";
  r.level = 0;
  r.course_hash = scenes::course_hash(*scenes::find_course("London", 0));
  r.lap_level = true;
  r.outcome = outcome;
  r.laps = std::move(laps);
  r.path = {replay::Pose{}};
  r.append({0, 0, 1.0 / 60, 1});
  return r;
}

TEST(BestRuns, TheWinThatCrossedTheLineMoreOftenOrSoonerIsFaster) {
  const struct {
    std::vector<double> a, b;
    bool faster;
  } cases[] = {
      {{1, 40, 80}, {1, 39}, true},       // a lap more
      {{1, 39}, {1, 40, 80}, false},      // a lap less
      {{1, 40, 79}, {1, 40, 80}, true},   // the last crossing sooner
      {{1, 40, 80}, {1, 40, 80}, false},  // as fast is not faster
      {{}, {}, false},
  };
  // The number of crossings is compared first and the time of the last crossing only when the
  // numbers are equal, so three crossings ending at 80 beat two ending at 39.
  for (const auto& c : cases)
    EXPECT_EQ(replay::faster(win(c.a), win(c.b)), c.faster) << c.a.size() << " laps";
}

TEST(BestRuns, AWinIsKeptUntilAFasterOneComes) {
  testing_support::TempDir data;
  const fs::path file = replay::best_run_file(data.path(), "London", 0);
  // Loads the run with the matching course hash. The single -1 stands for no usable run and cannot
  // be mistaken for real crossings or for an empty list.
  auto kept = [&]() -> std::vector<double> {
    auto r = replay::load_best_run(data.path(), "London", 0, win({}).course_hash, nullptr);
    return r ? r->laps : std::vector<double>{-1};
  };
  // A failed run is refused even though nothing is stored yet, and no file is made for it.
  EXPECT_FALSE(replay::offer_best_run(data.path(), win({1, 40}, replay::Outcome::fail)));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(replay::offer_best_run(data.path(), win({1, 40})));
  EXPECT_FALSE(replay::offer_best_run(data.path(), win({1, 41})));
  EXPECT_EQ(kept(), (std::vector<double>{1, 40}));
  EXPECT_TRUE(replay::offer_best_run(data.path(), win({1, 39})));
  EXPECT_EQ(kept(), (std::vector<double>{1, 39}));
  // Three crossings would beat the stored two, so only the lap_level flag can be the reason for
  // the refusal.
  Recording distance = win({1, 2, 3});
  distance.lap_level = false;
  EXPECT_FALSE(replay::offer_best_run(data.path(), distance));
  // The mode must match exactly: the owner may read and write, and group and others get nothing.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);

  // A damaged best run gives way to the next win, however slow.
  std::ofstream(file, std::ios::trunc) << "damaged";
  // Clearing the log makes sure the single message counted below comes from the next offer.
  engine::log().clear();
  EXPECT_TRUE(replay::offer_best_run(data.path(), win({1, 60})));
  EXPECT_EQ(kept(), (std::vector<double>{1, 60}));
  EXPECT_EQ(engine::log().count(file.string() +
                                " cannot be used: it is not a cityracer replay; the new run replaces it"),
            1u);
  // A scene name that is not a plain word never names a file.
  EXPECT_TRUE(replay::best_run_file(data.path(), "../London", 0).empty());
}

// The data folder and the preference store outlive each world, so new_world works like restarting
// the game with its saved files kept.
class ShownBestRun : public ::testing::Test {
 protected:
  ShownBestRun() {
    prefs::install(store_.get());
    engine::log().clear();
  }
  ~ShownBestRun() override {
    // The world goes first, while the preferences its objects may use are still installed.
    world_.reset();
    prefs::install(nullptr);
  }

  engine::World& world() { return *world_; }
  void new_world() {
    world_ = std::make_unique<engine::World>();
    // Set before any scene is loaded, so that runs are saved in the temporary folder.
    world_->device().persistent_data_path = data_.str();
    scenes::add_build_list(world_->scenes());
    ui::attach_interface(*world_);
  }
  void run(const std::string& script) {
    std::ostringstream out;
    console::Console console(*world_, out);
    std::istringstream in(script);
    // A fatal assertion leaves only this helper. The calling test is marked as failed but goes on.
    ASSERT_EQ(console.run(in, "test"), 0) << out.str();
  }
  engine::SceneObject* car() { return world_->find_object("Best Run Car"); }

  testing_support::TempDir data_;
  std::unique_ptr<prefs::Store> store_ = prefs::Store::in_memory();
  std::unique_ptr<engine::World> world_;
};

// The computer's win on the first London level, raced again the same way: the best-run car
// drives where the player's car drives, and the gap at each lap line is nothing.
TEST_F(ShownBestRun, DrivesTheStoredRunAgainSeenOnlyByTheMainCamera) {
  new_world();
  run("setpref int londonlevel 0\nscene London\nautopilot on\nwait 120\n");
  // Taken as a copy, because new_world below destroys the world this session belongs to.
  Recording first = replay::session(world()).current();
  ASSERT_EQ(first.outcome, replay::Outcome::complete);
  ASSERT_FALSE(first.laps.empty());
  const fs::path file = replay::best_run_file(data_.path(), "London", 0);
  ASSERT_TRUE(fs::exists(file));
  const auto size = fs::file_size(file);
  EXPECT_FALSE(car()) << "no best run to show the first time";

  new_world();
  // The level is not set again: the preference store still holds 0 from the first world.
  run("scene London\nautopilot on\nframes 2\n");
  ASSERT_TRUE(car());
  auto& session = replay::session(world());
  auto* player = vehicle::active_player_vehicle(world());
  ASSERT_TRUE(player);
  auto* best = world().find_component<BestRunCar>();
  ASSERT_TRUE(best && best->gap);
  EXPECT_FALSE(best->gap->object().active_self());
  // Steps one frame at a time so the distance is checked in each, and ends half a second after the
  // first crossing, when the gap label should be showing.
  while (session.race_time() < first.laps[0] + 0.5) {
    world().step(1.0 / 60);
    EXPECT_LT(glm::length(car()->position() - player->object().position()), 0.3f)
        << "at " << session.race_time() << " s";
  }
  EXPECT_TRUE(best->gap->object().active_self());
  EXPECT_EQ(best->gap->text, "BEST RUN +0.00 S");
  // About 3.6 seconds after the crossing the label has had its time and must be hidden again.
  run("wait 3.1\n");
  EXPECT_FALSE(best->gap->object().active_self());

  // Drawn see-through on a layer of its own, with nothing physical about it.
  int parts = 0;
  // Walks the car and all its descendants with an explicit list, so a part nested at any depth is
  // checked too.
  std::vector<engine::SceneObject*> todo{car()};
  while (!todo.empty()) {
    auto* o = todo.back();
    todo.pop_back();
    todo.insert(todo.end(), o->children().begin(), o->children().end());
    EXPECT_FALSE(o->get_component<physics::RigidBody>()) << o->name();
    EXPECT_FALSE(o->get_component<physics::Collider>()) << o->name();
    EXPECT_FALSE(o->get_component<vehicle::CarController>()) << o->name();
    for (auto* r : o->get_components<render::MeshRenderer>()) {
      ++parts;
      EXPECT_LT(r->color.a, 1) << o->name();
      EXPECT_EQ(r->layer, scenes::kBestRunLayer) << o->name();
      EXPECT_FALSE(r->castShadows) << o->name();
    }
  }
  // Without a minimum, a car with no renderers would pass the checks in the loop above.
  EXPECT_GE(parts, 10);
  for (const char* name : {"Main Camera", "Overview Camera", "Map Camera"}) {
    render::Camera* cam = nullptr;
    for (const auto& o : world().objects())
      if (o->name() == name) cam = o->get_component<render::Camera>();
    ASSERT_TRUE(cam) << name;
    // Shifting the mask brings the layer's bit to the lowest place: it must be 1 for the main
    // camera and 0 for the other two.
    EXPECT_EQ((cam->cullingMask >> scenes::kBestRunLayer) & 1u, std::string(name) == "Main Camera" ? 1u : 0u)
        << name;
  }

  // As fast is not faster: the stored run stays.
  run("wait 120\n");
  EXPECT_EQ(session.current().outcome, replay::Outcome::complete);
  EXPECT_EQ(fs::file_size(file), size);
}

TEST_F(ShownBestRun, IsNotShownWhenSwitchedOffOnOtherLevelsOrInAReplay) {
  new_world();
  run("setpref int londonlevel 0\nscene London\nautopilot on\nwait 120\n");
  // Copied before the world is replaced, as it is played back in the last part of the test.
  Recording won = replay::session(world()).current();
  ASSERT_TRUE(fs::exists(replay::best_run_file(data_.path(), "London", 0)));

  new_world();
  run("setpref int BestRunCar 0\nscene London\nframes 3\n");
  EXPECT_FALSE(car()) << "switched off";
  new_world();
  // Preferences carry over between worlds, so the car is switched on again here; otherwise the old
  // setting, and not the level, could explain its absence.
  run("setpref int BestRunCar 1\nsetpref int londonlevel 1\nscene London\nframes 3\n");
  EXPECT_FALSE(car()) << "a distance level";
  new_world();
  // Back on the level that has a stored run, with the car switched on, so only the replay can keep
  // it away.
  run("setpref int londonlevel 0\n");
  auto& session = replay::session(world());
  session.play(won);
  world().change_scene_now(world().scenes().by_name("London")->index);
  for (int i = 0; i < 5; ++i) session.step();
  EXPECT_FALSE(car()) << "a replay";
  // The banner shows that a replay really is running, so the missing car is not due to a scene
  // that failed to start one.
  EXPECT_TRUE(world().find_object("Replay Banner"));
}

}  // namespace
