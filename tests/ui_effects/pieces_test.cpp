// The builders other scenes call to place the effects: what each one wires.
#include "scenes/effects_pieces.h"
#include "tests/support/fixture.h"

namespace {

class Pieces : public testing_support::WorldTest {};

TEST_F(Pieces, SwipeListFollowsItsScrollbarAsAScrollView) {
  scenes::SwipeList list;
  world().build([&] {
    auto& canvas = scenes::canvas(world(), "Canvas");
    list = scenes::build_swipe_list(world(), canvas, "Cars", 400, false);
    // The cars are parented to list.items, the object whose anchored position the checks below
    // read.
    for (int i = 0; i < 3; ++i) scenes::object(world(), "Car " + std::to_string(i), list.items);
  });
  frames(1);
  list.scrollbar->slide(1);
  // Three items 400 apart leave two steps of travel, so a bar at 1 puts the list at -(3 - 1) * 400
  // = -800, with no frame run after the slide.
  EXPECT_FLOAT_EQ(list.items->get_component<ui::Widget>()->anchored_position.x, -800);
  list.menu->MoveLeft();  // from the first item round to the last, eased onto by the menu
  frames(120);
  EXPECT_NEAR(list.scrollbar->value, 1, 1e-3);
  // An error of 0.5 over 800 of travel is about 0.0006 of the bar's range, so this is tighter than
  // the check on the bar.
  EXPECT_NEAR(list.items->get_component<ui::Widget>()->anchored_position.x, -800, 0.5);
}

TEST_F(Pieces, ABindingPopsAPanel) {
  ui::Button* open = nullptr;
  engine::SceneObject* panel = nullptr;
  PanelAnimate* pop = nullptr;
  world().build([&] {
    auto& canvas = scenes::canvas(world(), "Canvas");
    auto& menu = scenes::panel(world(), canvas, "Menu", true);
    open = &scenes::button(world(), menu, "Open", "OPEN", engine::Vec2(0, 100));
    panel = &scenes::panel(world(), canvas, "Popup", true);
    pop = &scenes::object(world(), "Effects").add_component<PanelAnimate>();
    scenes::pop_in_on(open->onClick, *pop, *panel);
  });
  open->click();
  // No frame runs after the click, so the binding itself must set the small starting scale.
  EXPECT_FLOAT_EQ(panel->local_scale().x, 0.1f);
}

}  // namespace
