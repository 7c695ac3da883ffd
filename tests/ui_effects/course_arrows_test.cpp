// The scrolling arrow markings of the race courses as the race scenes build them: every
// course has some, the first in sight of the grid and clear of it, and the shown course's
// arrows scroll their texture on the renderer over the frames.
#include <cmath>
#include <map>
#include <vector>

#include "game/ui_effects/animatedArrow.h"
#include "platform/render/mesh.h"
#include "scenes/build_list.h"
#include "tests/support/fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class CourseArrows : public testing_support::WorldTest, public testing::WithParamInterface<int> {
 protected:
  CourseArrows() { scenes::add_build_list(world().scenes()); }
};

// A course's root holds its track and the player's place on the grid.
bool is_course(const SceneObject& o) {
  return o.child("Track") && o.child("Start");
}

const SceneObject* course_of(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (is_course(*p)) return p;
  return nullptr;
}

TEST_P(CourseArrows, EveryCourseHasArrowsAheadOfTheGridThatScroll) {
  ASSERT_TRUE(world().change_scene_now(GetParam()));
  frames(1);
  std::map<const SceneObject*, std::vector<SceneObject*>> strips;
  std::vector<const SceneObject*> courses;
  for (const auto& o : world().objects()) {
    if (is_course(*o)) courses.push_back(o.get());
    if (o->get_component<animatedArrow>()) strips[course_of(*o)].push_back(o.get());
  }
  EXPECT_EQ(strips.count(nullptr), 0u);  // every strip lies on a course
  ASSERT_FALSE(courses.empty());

  for (const SceneObject* course : courses) {
    SCOPED_TRACE(course->name());
    const auto& mine = strips[course];
    ASSERT_FALSE(mine.empty());
    for (auto* s : mine) {
      auto* r = s->get_component<render::MeshRenderer>();
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->mainTexture, "arrows");
    }
    // The strip nearest the player's place on the grid lies down the road ahead of it: its
    // near end clear of the front row, near, and inside the chase camera's view at the start
    // (60 degrees high on a wide screen: some 45 degrees either side of straight on, seen from
    // where the camera stands, 7 m behind the car and 2.5 m up).
    const SceneObject* start = course->child("Start");
    ASSERT_NE(start, nullptr);
    const Vec3 from = start->position(), ahead = start->forward();
    const SceneObject* first = mine.front();
    for (auto* s : mine)
      if (glm::length(s->position() - from) < glm::length(first->position() - from)) first = s;
    const Vec3 near_end = first->position() - first->forward() * (first->local_scale().z / 2);
    const Vec3 to = near_end - from;
    EXPECT_GT(glm::dot(to, ahead), 5);
    EXPECT_LT(glm::length(to), 40);
    const Vec3 eye = from - ahead * 7.0f + Vec3(0, 2.5f, 0);
    EXPECT_LT(glm::degrees(std::acos(glm::dot(glm::normalize(near_end - eye), ahead))), 40);
  }

  // The shown course's arrows scroll on the renderer, half a texture length a second.
  std::vector<std::pair<render::MeshRenderer*, float>> before;
  for (auto& [course, mine] : strips)
    if (course && course->active_in_hierarchy())
      for (auto* s : mine) before.emplace_back(s->get_component<render::MeshRenderer>(), 0.0f);
  ASSERT_FALSE(before.empty());
  for (auto& [r, v] : before) v = r->mainTextureOffset.y;
  wait(0.5);
  for (auto& [r, v] : before) {
    EXPECT_NEAR(r->mainTextureOffset.y - v, -0.25f, 1e-3);
    EXPECT_EQ(r->mainTextureOffset.x, 0);
    EXPECT_TRUE(r->mainTextureRepeat);
  }
}

// London, Shanghai, Cape Town, the two chapters, Winter and Desert.
INSTANTIATE_TEST_SUITE_P(RaceScenes, CourseArrows, testing::Values(2, 3, 4, 6, 7, 8, 9));

}  // namespace
