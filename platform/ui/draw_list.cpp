#include "platform/ui/draw_list.h"

#include <algorithm>

namespace ui {

namespace {

struct Walk {
  struct Seen {
    DrawList::Entry entry;
    std::size_t seq;
  };
  std::vector<Seen> seen;
  std::size_t seq = 0;
  const Modal* modal = nullptr;
  int modal_order = 0;
  std::size_t modal_begin = 0, modal_end = 0;  // the pop-up's subtree: objects seq begin to end

  // `inherited`: the nearest canvas above `o`, handed down rather than looked up from each
  // object, which made a walk over a race's objects and their parts cost as much as its physics.
  void visit(engine::SceneObject& o, const Canvas* inherited) {
    if (!o.active_in_hierarchy() || o.being_destroyed()) return;
    const std::size_t here = seq++;
    const Canvas* own = o.get_component<Canvas>();
    const Canvas* canvas = own ? own : inherited;
    const bool drawn = canvas && canvas->enabled();
    if (drawn)
      for (auto* w : o.get_components<Widget>())
        if (w->enabled()) seen.push_back({{w, canvas}, here});
    for (auto* ch : o.children()) visit(*ch, canvas);
    // Later in the same order is in front; a pop-up inside another comes later.
    if (drawn)
      if (auto* m = o.get_component<Modal>(); m && m->enabled())
        if (!modal || canvas->sortingOrder > modal_order ||
            (canvas->sortingOrder == modal_order && here > modal_begin)) {
          modal = m;
          modal_order = canvas->sortingOrder;
          modal_begin = here;
          modal_end = seq;
        }
  }
  bool in_modal(const Seen& s) const { return modal && s.seq >= modal_begin && s.seq < modal_end; }
};

}  // namespace

const Canvas* canvas_of(const engine::SceneObject& obj) {
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    if (auto* c = o->get_component<Canvas>()) return c;
  return nullptr;
}

bool DrawList::live(std::size_t i) const {
  return !modal || i >= modal_start || modal->keeps_live(entries[i].widget->object());
}

DrawList draw_list(const engine::World& world) {
  Walk walk;
  for (auto* root : world.roots()) walk.visit(*root, nullptr);
  // A pop-up is in front of everything on its canvas, also of what comes after it in the
  // hierarchy (a top bar made after the panel that holds a message).
  std::stable_sort(walk.seen.begin(), walk.seen.end(), [&](const Walk::Seen& a, const Walk::Seen& b) {
    if (a.entry.canvas->sortingOrder != b.entry.canvas->sortingOrder)
      return a.entry.canvas->sortingOrder < b.entry.canvas->sortingOrder;
    return !walk.in_modal(a) && walk.in_modal(b);
  });
  DrawList list;
  list.entries.reserve(walk.seen.size());
  list.modal = walk.modal;
  list.modal_start = walk.seen.size();
  for (std::size_t i = 0; i < walk.seen.size(); ++i) {
    const Walk::Seen& s = walk.seen[i];
    list.entries.push_back(s.entry);
    const int order = s.entry.canvas->sortingOrder;
    if (walk.modal && list.modal_start == walk.seen.size() &&
        (order > walk.modal_order || (order == walk.modal_order && walk.in_modal(s))))
      list.modal_start = i;
  }
  return list;
}

}  // namespace ui
