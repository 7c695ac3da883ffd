// How a race sounds from each of its cameras: the listener stands at the camera on the screen,
// the player's car is heard as it is and the computer cars from where they are, so swapping the
// chase camera for the overview moves the mix by a few decibels at most.
#include <algorithm>
#include <cmath>

#include "platform/audio/sound.h"
#include "platform/audio/spatial.h"
#include "platform/render/views.h"
#include "tests/race/race_courses.h"

namespace {

class RaceSound : public race_courses::RaceTest {
 protected:
  // Where the window would hear the race from now: the camera that fills its screen.
  audio::Listener listener() {
    std::vector<render::View> views = render::collect_views(world(), 1280, 720);
    const render::View* v = render::screen_view(views, 1280, 720);
    EXPECT_NE(v, nullptr);
    return v ? audio::Listener{v->eye, v->object->right(), true} : audio::Listener{};
  }
  // The power of the steady sounds (the loops: engines, tyres, music) as the mixer places them.
  double mix_power(const audio::Listener& at, bool rivals_only = false) {
    double sum = 0;
    for (auto* s : world().find_components<audio::SoundSource>()) {
      if (!s->is_active_and_enabled() || !s->isPlaying || !s->loop || s->mute) continue;
      if (rivals_only && !s->spatial) continue;
      const double v = std::clamp(s->volume, 0.0f, 1.0f);
      sum +=
          v * v * (s->spatial ? audio::place(at, s->object().position(), s->reference_distance).power() : 1);
    }
    return sum;
  }
  // The change in the mix, dB, when the "2" key swaps the chase camera for the overview.
  double switch_change() {
    const double chase = mix_power(listener());
    world().input().queue_key_tap("2");
    step();
    const double overview = mix_power(listener());
    world().input().queue_key_tap("1");
    step();
    return 10 * std::log10(overview / chase);
  }
};

TEST_P(RaceSound, SwitchingCamerasMovesTheMixByThreeDecibelsAtMost) {
  load();
  for (int i = 0; i < 30; ++i) step();
  auto* player_engine =
      vehicle::sound_child(player_->object())->child("Engine Sound")->get_component<audio::SoundSource>();
  ASSERT_TRUE(player_engine->isPlaying);
  EXPECT_FALSE(player_engine->spatial);
  int rivals = 0;
  for (auto* c : world().find_components<vehicle::CarController>())
    if (c != player_ && c->is_active_and_enabled()) {
      auto* e = vehicle::sound_child(c->object())->child("Engine Sound")->get_component<audio::SoundSource>();
      EXPECT_TRUE(e->spatial);
      rivals += e->isPlaying;
    }
  ASSERT_EQ(rivals, 3);
  // On the grid the computer cars are round the chase camera and heard, all but silent from the
  // overview high above the course.
  EXPECT_GT(mix_power(listener(), true), 0.03);
  EXPECT_LE(std::fabs(switch_change()), 3.0);
  // And on the way, with the player on the autopilot among them.
  vehicle::add_computer_driver(player_->object());
  for (int second = 0; second < 12; ++second) {
    for (int i = 0; i < 60; ++i) step();
    EXPECT_LE(std::fabs(switch_change()), 3.0) << "after " << second + 1 << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Races, RaceSound, testing::ValuesIn(race_courses::all([](scenes::Race r) {
                           return r == scenes::Race::distance_vs3 || r == scenes::Race::position_vs3;
                         })),
                         race_courses::name_of);

}  // namespace
