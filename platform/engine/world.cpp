#include "platform/engine/world.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <iterator>

#include "platform/engine/format.h"
#include "platform/engine/log.h"

namespace engine {

World::World() = default;

World::~World() {
  in_teardown_ = true;
  for (auto& o : objects_) mark_destroy(*o);
  flush_destroys();
  // A service may use the ones made before it (often while it was being made) up to its end.
  while (!services_.empty()) services_.pop_back();
}

SceneObject& World::create_object(std::string name, SceneObject* parent) {
  int id = parent ? parent->scene_id() : scene_id_;
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), id));
  SceneObject& obj = *objects_.back();
  if (parent) obj.set_parent(parent);
  return obj;
}

// A pointer kept past its target's end gets here only while the world is still tearing the
// target down; a moment later it would dangle.
void World::destroy(SceneObject& obj) {
  assert(obj.alive() &&
         "destroy of an object that is already gone: keep it in a Ref, which reads null once its object is "
         "gone, and destroy only what the Ref still holds");
  if (!obj.alive()) {
    log_error("object \"" + obj.name() + "\" is already gone", "destroy");
    return;
  }
  mark_destroy(obj);
}

void World::mark_destroy(SceneObject& obj) {
  if (obj.destroy_pending_) return;
  obj.destroy_pending_ = true;
  population_changed();
  destroys_pending_ = true;
  for (auto& c : obj.components_) c->destroy_pending_ = true;
  for (auto* ch : obj.children_) mark_destroy(*ch);
}

void World::destroy(Component& c) {
  assert(c.alive() &&
         "destroy of a component that is already gone: keep it in a Ref, which reads null once its component "
         "is gone, and destroy only what the Ref still holds");
  if (!c.alive()) {
    log_error("a component of \"" + c.object().name() + "\" is already gone", "destroy");
    return;
  }
  if (c.destroy_pending_) return;
  c.destroy_pending_ = true;
  destroys_pending_ = true;
  population_changed();
}

void World::keep_across_scenes(SceneObject& obj) {
  if (obj.parent()) obj.set_parent(nullptr);
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.scene_id_ = -1;
    for (auto* ch : o.children_) mark(*ch);
  };
  mark(obj);
}

SceneObject* World::find_object(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroy_pending_ && o->name() == name && o->active_in_hierarchy()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::find_objects_with_tag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (!o->destroy_pending_ && o->tag() == tag && o->active_in_hierarchy()) out.push_back(o.get());
  return out;
}

SceneObject* World::find_object_with_tag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (!o->destroy_pending_ && o->tag() == tag && o->active_in_hierarchy()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> scene, kept;
  for (const auto& o : objects_) {
    if (o->parent() || o->destroy_pending_) continue;
    if (o->scene_id() == -1)
      kept.push_back(o.get());
    else if (o->scene_id() == scene_id_)
      scene.push_back(o.get());
  }
  scene.insert(scene.end(), kept.begin(), kept.end());
  return scene;
}

// --- components and activation ---------------------------------------------------------

void World::register_component(Component& c) {
  c.serial_ = next_serial_++;
  components_.push_back(&c);
  if (!c.no_frame_) frame_list_.push_back(&c);
  if (!c.no_late_frame_) late_list_.push_back(&c);
  population_changed();
  if (building_ > 0) {
    pending_creation_.push_back(&c);
  } else {
    activation_changed(c.object());
  }
}

void World::activation_changed(SceneObject& obj) {
  population_changed();
  // While a scene is being built nothing is delivered: fields are still being filled in.
  if (building_ > 0) return;
  bool active = obj.active_in_hierarchy() && !obj.destroy_pending_;
  // Index loops: callbacks may add components or children while we walk.
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (c->destroy_pending_) continue;
    if (active && !c->created_) {
      c->created_ = true;
      c->on_created();
    }
    bool live = active && c->enabled_ && !c->destroy_pending_ && c->created_;
    if (live && !c->live_enabled_) {
      c->live_enabled_ = true;
      c->on_enabled();
      if (!c->started_ && !c->start_queued_) {
        c->start_queued_ = true;
        start_queue_.push_back(c);
      }
    } else if (!live && c->live_enabled_) {
      c->live_enabled_ = false;
      c->on_disabled();
    }
  }
  for (std::size_t i = 0; i < obj.children_.size(); ++i) {
    SceneObject* ch = obj.children_[i];
    if (ch->active_self_) activation_changed(*ch);
  }
}

void World::build(const std::function<void()>& make) {
  ++building_;
  make();
  --building_;
  if (building_ == 0) deliver_pending_creation();
}

void World::deliver_pending_creation() {
  // All components of the build are created in the order they were added; then each one
  // that is active gets its enable callback in the same order.
  auto pending = std::move(pending_creation_);
  pending_creation_.clear();
  for (Component* c : pending) {
    if (c->destroy_pending_ || c->created_) continue;
    if (c->object().active_in_hierarchy()) {
      c->created_ = true;
      c->on_created();
    }
  }
  for (Component* c : pending) {
    if (c->destroy_pending_ || !c->created_) continue;
    bool live = c->enabled_ && c->object().active_in_hierarchy() && !c->object().destroy_pending_;
    if (live && !c->live_enabled_) {
      c->live_enabled_ = true;
      c->on_enabled();
      if (!c->started_ && !c->start_queued_) {
        c->start_queued_ = true;
        start_queue_.push_back(c);
      }
    }
  }
}

// --- the frame ----------------------------------------------------------------------------

namespace {

struct HookRow {
  Hook hook;
  Phase phase;
  const char* name;
};

// The hook table: step() runs each phase's hooks in this order, top to bottom.
constexpr HookRow kHookTable[] = {
    // The interface has the pointer and the keys first: a press on a button, or a key the menus'
    // focus takes, is the interface's and does not also drive.
    {Hook::interface, Phase::input, "interface"},
    // Driving reads the keys, the gamepad and the on-screen controls the interface left alone.
    {Hook::driving, Phase::input, "driving"},
    // Web answers that came in meanwhile are published before any callback of the frame looks.
    {Hook::http, Phase::input, "http"},
    // The advert sandbox's due answers and events come after the player's input, so that an
    // advert closed by a press this frame tells the game this frame.
    {Hook::ads, Phase::input, "ads"},
    // Last of the input: what came from outside the game's code before this frame's callbacks
    // (the player's controls, clicks and keys, the frame's time) is taken down for replays.
    {Hook::recording, Phase::input, "recording"},
    {Hook::simulation, Phase::physics, "simulation"},
    // After the simulation's step, so that a car put back on the course is where the frame's
    // callbacks (the cameras, the standings) first see it.
    {Hook::recovery, Phase::physics, "recovery"},
    {Hook::tweens, Phase::tweens, "tweens"},
    // What the cars throw off follows where the frame left them, tweens and cameras included.
    {Hook::effects, Phase::tweens, "effects"},
    // Reminders fall due on the clock this frame advanced, after the frame's logic asked for them.
    {Hook::notifications, Phase::end_of_frame, "notifications"},
    // Browsers the player has closed are reaped.
    {Hook::links, Phase::end_of_frame, "links"},
};

constexpr bool every_hook_once() {
  int seen[static_cast<int>(Hook::count)] = {};
  for (const HookRow& row : kHookTable) ++seen[static_cast<int>(row.hook)];
  for (int n : seen)
    if (n != 1) return false;
  return true;
}
static_assert(every_hook_once(), "every Hook has exactly one row in the hook table");

constexpr bool phases_in_frame_order() {
  for (std::size_t i = 1; i < std::size(kHookTable); ++i)
    if (kHookTable[i].phase < kHookTable[i - 1].phase) return false;
  return true;
}
static_assert(phases_in_frame_order(), "the hook table lists its rows phase by phase, in the frame's order");

}  // namespace

const char* hook_name(Hook hook) {
  for (const HookRow& row : kHookTable)
    if (row.hook == hook) return row.name;
  return "?";
}

namespace {

// A component whose callback throws is switched off, the way a failing routine stops: one
// broken component must not end the game.
template <class Callback>
void guarded(Component& c, const char* what, Callback&& callback) {
  auto stop = [&](const char* error) {
    log_error(std::string(what) + " callback stopped by an error: " + error + "; the component is disabled",
              component_path(c));
    try {
      c.set_enabled(false);
    } catch (const std::exception& e) {
      log_error(std::string("disabling it stopped by an error too: ") + e.what(), component_path(c));
    } catch (...) {
      log_error("disabling it stopped by an unknown error too", component_path(c));
    }
  };
  try {
    callback();
  } catch (const std::exception& e) {
    stop(e.what());
  } catch (...) {
    stop("an unknown error");
  }
}

}  // namespace

void World::step(double dt) {
  // A frame inside a frame would change the lists the outer one is walking.
  assert(!stepping_ &&
         "World::step inside a frame: a callback or hook may not step the world; leave the work for a later "
         "frame (invoke_later or a routine)");
  if (stepping_) {
    log_error("a step called inside a frame is ignored", "step");
    return;
  }
  struct Stepping {  // cleared however the frame ends
    bool& on;
    explicit Stepping(bool& b) : on(b) { on = true; }
    ~Stepping() { on = false; }
  } stepping(stepping_);
  if (dt < 0) dt = 0;
  time_.frame += 1;
  time_.unscaled_delta = dt;
  time_.delta = dt * time_.scale;
  time_.unscaled_time += dt;
  time_.time += time_.delta;
  clock_.advance(dt);

  // 1. Input first, so every callback of this frame sees the same keys and pointer. Each
  //    phase runs its hooks in the order of the hook table above.
  input_.begin_frame();
  run_hooks(Phase::input);
  // 2. Physics at its fixed rate; trigger enter and exit are delivered after the step,
  //    never from inside it.
  run_hooks(Phase::physics);
  // 3. Components that became active since the last frame start now, before their first
  //    every-frame callback.
  run_starts();
  // 4. Every-frame callbacks, in creation order. Components added meanwhile wait for their
  //    start next frame; destroyed ones are skipped but stay in the list until step 8.
  bool idle = false;
  for (std::size_t i = 0, n = frame_list_.size(); i < n; ++i) {
    Component* c = frame_list_[i];
    if (c->started_ && !c->no_frame_ && c->is_active_and_enabled())
      guarded(*c, "frame", [c] { c->on_frame(); });
    idle = idle || c->no_frame_;
  }
  if (idle) std::erase_if(frame_list_, [](Component* c) { return c->no_frame_; });
  // 5. Timed steps and delayed calls, after the frame callbacks so that a routine waiting a
  //    frame sees what this frame changed.
  run_timed_steps();
  // 6. Late callbacks: cameras and followers see where everything ended up this frame.
  idle = false;
  for (std::size_t i = 0, n = late_list_.size(); i < n; ++i) {
    Component* c = late_list_[i];
    if (c->started_ && !c->no_late_frame_ && c->is_active_and_enabled())
      guarded(*c, "late frame", [c] { c->on_late_frame(); });
    idle = idle || c->no_late_frame_;
  }
  if (idle) std::erase_if(late_list_, [](Component* c) { return c->no_late_frame_; });
  // 7. Tweens move what the frame's logic asked to move.
  run_hooks(Phase::tweens);
  // 8. Deferred destroys. This comes after everything that might still expect a destroyed
  //    object to exist in the frame it was destroyed.
  flush_destroys();
  // 9. A pending scene change last, so that the whole frame ran in the scene it began in.
  advance_scene_loads();
  // 10. End-of-frame hooks see the frame whole. The program draws it once step() returns.
  run_hooks(Phase::end_of_frame);
}

void World::wants_timed_steps(Component& c) {
  if (c.in_timed_list_) return;
  c.in_timed_list_ = true;
  auto at = std::upper_bound(timed_list_.begin(), timed_list_.end(), c.serial_,
                             [](std::uint64_t s, const Component* o) { return s < o->serial_; });
  // Inserted at or before the running pass's place: the pass keeps to the component it is on.
  if (timed_cursor_ != SIZE_MAX && static_cast<std::size_t>(at - timed_list_.begin()) <= timed_cursor_)
    ++timed_cursor_;
  timed_list_.insert(at, &c);
}

void World::run_timed_steps() {
  // Components that came this frame wait for the next one.
  const std::uint64_t newer = next_serial_;
  for (timed_cursor_ = 0; timed_cursor_ < timed_list_.size(); ++timed_cursor_) {
    Component* c = timed_list_[timed_cursor_];
    if (c->serial_ < newer && !c->destroy_pending_ && (!c->delayed_.empty() || !c->routines_.empty()))
      c->run_timed_steps(time_);
  }
  timed_cursor_ = SIZE_MAX;
  std::erase_if(timed_list_, [](Component* c) {
    bool waiting = !c->delayed_.empty() || !c->routines_.empty();
    if (!waiting) c->in_timed_list_ = false;
    return !waiting;
  });
}

void World::add_hook(Hook which, std::function<void(World&)> hook) {
  auto& slot = hooks_[static_cast<int>(which)];
  assert(!slot && "World::add_hook: this hook is taken; a service adds its hook once, from its constructor");
  if (slot) {
    log_error(std::string("a second ") + hook_name(which) + " hook refused; the first one stays",
              "frame hooks");
    return;
  }
  slot = std::move(hook);
}

void World::run_hooks(Phase p) {
  // A hook may make a service that adds a hook: one later in the table runs this frame.
  for (const HookRow& row : kHookTable) {
    if (row.phase != p) continue;
    auto& hook = hooks_[static_cast<int>(row.hook)];
    if (!hook) continue;
    if (hook_watcher_) hook_watcher_(row.hook, false);
    hook(*this);
    if (hook_watcher_) hook_watcher_(row.hook, true);
  }
}

void World::run_starts() {
  while (!start_queue_.empty()) {
    auto queue = std::move(start_queue_);
    start_queue_.clear();
    for (Component* c : queue) {
      c->start_queued_ = false;
      if (c->started_ || !c->is_active_and_enabled()) continue;
      c->started_ = true;
      guarded(*c, "start", [c] { c->on_start(); });
    }
  }
}

void World::flush_destroys() {
  while (destroys_pending_) {
    destroys_pending_ = false;
    // Components destroyed on their own, on objects that stay. By index: their callbacks may
    // create objects.
    for (std::size_t k = 0; k < objects_.size(); ++k) {
      SceneObject* o = objects_[k].get();
      if (o->destroy_pending_) continue;
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->destroy_pending_ || !c->alive()) continue;
        if (c->live_enabled_) {
          c->live_enabled_ = false;
          c->on_disabled();
        }
        if (c->created_) c->on_destroyed();
        c->end();
      }
    }
    // Whole objects.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      SceneObject* o = objects_[i].get();
      if (o->destroy_pending_ && o->alive()) teardown(*o);
    }
    // Free what died; callbacks above may have marked more, hence the loop.
    std::erase_if(components_, [](Component* c) { return !c || !c->alive(); });
    for (auto* list : {&frame_list_, &late_list_, &timed_list_})
      std::erase_if(*list, [](Component* c) { return !c->alive(); });
    population_changed();
    std::erase_if(start_queue_, [](Component* c) { return !c->alive(); });
    std::erase_if(pending_creation_, [](Component* c) { return !c->alive(); });
    for (auto& o : objects_) {
      if (!o->alive()) continue;
      std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
    }
    for (auto& o : objects_) {
      if (o->alive()) continue;
      if (o->parent_ && o->parent_->alive()) {
        auto& sib = o->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
      }
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o->alive(); });
  }
}

void World::teardown(SceneObject& obj) {
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (!c->alive()) continue;
    if (c->live_enabled_) {
      c->live_enabled_ = false;
      c->on_disabled();
    }
    if (c->created_) c->on_destroyed();
  }
  for (auto& c : obj.components_) c->end();
  obj.end();
}

void SceneObject::end() {
  end_life();
}

// --- scenes -------------------------------------------------------------------------------

bool World::load_scene(int index) {
  if (!scenes_.by_index(index)) {
    log_error("no scene at build index " + std::to_string(index), "scene load");
    return false;
  }
  pending_index_ = index;
  return true;
}

bool World::load_scene(std::string_view name) {
  const SceneEntry* e = scenes_.by_name(name);
  if (!e) {
    log_error("no scene named \"" + std::string(name) + "\" in the build list", "scene load");
    return false;
  }
  pending_index_ = e->index;
  return true;
}

std::shared_ptr<const SceneLoad> World::load_scene_async(int index) {
  auto load = std::make_shared<SceneLoad>();
  if (!scenes_.by_index(index)) {
    log_error("no scene at build index " + std::to_string(index), "scene load");
    load->done = true;
    return load;
  }
  load->target_index = index;
  loads_.push_back(load);
  return load;
}

std::shared_ptr<const SceneLoad> World::load_scene_async(std::string_view name) {
  const SceneEntry* e = scenes_.by_name(name);
  if (!e) {
    log_error("no scene named \"" + std::string(name) + "\" in the build list", "scene load");
    auto load = std::make_shared<SceneLoad>();
    load->done = true;
    return load;
  }
  return load_scene_async(e->index);
}

void World::advance_scene_loads() {
  for (auto& l : loads_) {
    if (l->frames_left > 0) --l->frames_left;
    l->progress = l->frames_left > 0 ? 0.45f : 0.9f;
    if (l->frames_left == 0 && pending_index_ < 0) pending_index_ = l->target_index;
  }
  if (pending_index_ < 0) return;
  int target = pending_index_;
  pending_index_ = -1;
  // Finished (and superseded) loads are done once the switch happens.
  for (auto& l : loads_) {
    l->done = true;
    l->progress = 1;
  }
  loads_.clear();
  if (const SceneEntry* e = scenes_.by_index(target)) switch_scene(*e);
}

void World::unload_scene() {
  for (auto& o : objects_)
    if (o->scene_id() == scene_id_ && !o->parent()) mark_destroy(*o);
  flush_destroys();
}

bool World::change_scene_now(int index) {
  const SceneEntry* e = scenes_.by_index(index);
  if (!e) {
    log_error("no scene at build index " + std::to_string(index), "scene load");
    return false;
  }
  // Unloading now would free objects whose callbacks the frame (or the build) is still in.
  assert(!stepping_ && building_ == 0 &&
         "change_scene_now runs between frames only: from a callback call load_scene, which switches at the "
         "end of the frame");
  if (stepping_ || building_ > 0) {
    pending_index_ = index;
    return true;
  }
  switch_scene(*e);
  return true;
}

void World::switch_scene(const SceneEntry& e) {
  unload_scene();
  scene_id_ = next_scene_id_++;
  active_index_ = e.index;
  active_name_ = e.name;
  auto build_fn = e.build;  // the list may not change, but keep the builder alive regardless
  build([&] {
    if (build_fn) build_fn(*this);
  });
}

// --- application --------------------------------------------------------------------------

void World::app_pause(bool paused) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->created_ && c->is_active_and_enabled()) c->on_app_pause(paused);
  }
}

void World::app_quit() {
  if (quit_delivered_) return;
  quit_delivered_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->created_ && c->is_active_and_enabled()) c->on_app_quit();
  }
  quit_requested_ = true;
}

}  // namespace engine
