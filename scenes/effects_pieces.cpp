/*
 * Attaches effect components to scene objects and fills in their fields, mostly handing the
 * component back so that the caller can tune it. The motion is left to those components, except in
 * the swipe list, where a handler bound here moves the list. There the scrollbar is the link:
 * swipeMenu is given its object, and a change of its value shifts the list.
 */
#include "scenes/effects_pieces.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"

namespace scenes {

ButtonAnimate& slide_in(SceneObject& element, ButtonAnimate::Direction from, float seconds, Vec3 offset) {
  auto& a = element.add_component<ButtonAnimate>();
  a.DirectionType = from;
  a.Time = seconds;
  a.offset = offset;
  return a;
}

// The panel travels as the bound argument, so one PanelAnimate can be bound to several events with
// a different panel for each.
void pop_in_on(engine::Event& event, PanelAnimate& animate, SceneObject& panel) {
  bind(event, animate, "AnimateIn", {engine::Value::of_object(&panel)});
}

Rotator& spin(SceneObject& target, float speed, Vec3 direction) {
  auto& r = target.add_component<Rotator>();
  r.speed = speed;
  r.direction = direction;
  return r;
}

rotate& turn(SceneObject& host, SceneObject& target, float speed, bool check) {
  auto& r = host.add_component<rotate>();
  r.speed = speed;
  r.check = check;
  r.obj = &target;
  return r;
}

rotate& spinner(World& w, SceneObject& overlay, Vec2 at, float size, engine::Color color) {
  auto& centre = object(w, "Spinner", &overlay);
  auto& bar = centre.add_component<ui::Image>();
  bar.anchored_position = at;
  bar.size = Vec2(size, size * 0.16f);
  bar.color = color;
  bar.raycast_target = false;
  // The second bar is a child of the first, a quarter turn from it, so turning the centre carries
  // the whole cross round.
  auto& across = object(w, "Bar", &centre);
  across.set_local_rotation(engine::quat_from_euler(Vec3(0, 0, 90)));
  auto& img = across.add_component<ui::Image>();
  img.size = bar.size;
  img.color = color;
  img.raycast_target = false;
  return turn(overlay, centre, 240, false);
}

SceneObject& track_arrows(World& w, SceneObject* parent, Vec3 at, float heading, float length, float width) {
  auto& strip = object(w, "Arrow Markings", parent, at);
  strip.set_local_rotation(engine::quat_from_euler(Vec3(0, heading, 0)));
  // Length goes on z because headings are measured from the z axis towards x, as heading_of in
  // course_arrows.cpp does; with the two swapped, the strip would lie across the road.
  strip.set_local_scale(Vec3(width, 0.02f, length));
  auto& r = strip.add_component<render::MeshRenderer>();
  r.shape = render::Shape::plane;
  r.color = {1, 0.85f, 0.1f, 1};
  r.unlit = true;
  r.castShadows = false;
  r.mainTexture = "arrows";
  // One chevron every four metres or so along the strip.
  r.mainTextureScale = Vec2(1, std::max(1.0f, std::round(length / 4)));
  strip.add_component<animatedArrow>();
  return strip;
}

AllPanels& panel_grid(SceneObject& host, SceneObject* main, SceneObject* car, SceneObject* chap,
                      SceneObject* level) {
  auto& g = host.add_component<AllPanels>();
  g.MainPanel = main;
  g.CarPanel = car;
  g.ChapPanel = chap;
  g.LevelPanel = level;
  return g;
}

SwipeList build_swipe_list(World& w, SceneObject& parent, std::string name, float spacing, bool level_list,
                           float max_time, float min_swipe_dist) {
  SwipeList s;
  auto& list = object(w, std::move(name), &parent);
  // The widget has no size of its own; it is there for its anchored position, which the
  // scrollbar's handler below moves and without which the list would stay still.
  list.add_component<ui::Widget>().size = Vec2(0);
  auto& bar_obj = object(w, "Scrollbar", &parent);
  auto& bar = bar_obj.add_component<ui::Scrollbar>();
  bar.anchored_position = Vec2(0, -460);
  bar.size = Vec2(1200, 24);
  bar.handle_size = 0.15f;
  bar.color = {0.95f, 0.6f, 0.1f, 1};
  auto& menu = list.add_component<swipeMenu>();
  menu.scrollbar = &bar_obj;
  menu.IsLevelSelection = level_list;
  menu.maxTime = max_time;
  menu.minSwipeDist = min_swipe_dist;
  // The scroll view's part: item i sits at i × spacing, so value v (0 first, 1 last) brings
  // the item at v × (n - 1) × spacing to the middle.
  engine::Ref<SceneObject> list_ref = &list;
  // The handler looks the list up through the Ref on each call and does nothing when it finds
  // none.
  bar.onValueChanged.bind(list, "scroll view", [list_ref, spacing](float v) {
    auto* l = list_ref.get();
    if (!l) return;
    auto* widget = l->get_component<ui::Widget>();
    // Counted at each change, so items put under the list after this function returns are taken
    // in.
    float n = static_cast<float>(l->children().size());
    // Four items 300 apart at v = 0.5 put the list at x = -450, halfway between the second and the
    // third. With fewer than two items there is nowhere to scroll.
    if (widget && n >= 2) widget->anchored_position.x = -v * (n - 1) * spacing;
  });
  s.menu = &menu;
  s.items = &list;
  s.scrollbar = &bar;
  return s;
}

}  // namespace scenes
