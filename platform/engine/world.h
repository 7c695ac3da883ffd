#pragma once
// The world: every scene object, the loaded scene, time, input and the frame loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_list.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

namespace engine {

// What the game can ask about the device it runs on; the console and tests set it.
struct Device {
  bool network_reachable = true;
  std::string persistent_data_path;
  // Whether a window draws this world. Scene builders leave out what is only ever seen (the
  // scenery's buildings and skylines) when nothing draws it, and keep everything that collides.
  bool drawn = false;
};

// Points in the frame where platform subsystems (physics, tweens, interface) do their work.
enum class Phase { input, physics, tweens, end_of_frame, count };

// The platform services that work in the frame, one hook each. The hook table beside
// World::step gives each its phase and its place in the phase.
enum class Hook {
  interface,
  driving,
  http,
  ads,
  recording,
  simulation,
  recovery,
  tweens,
  effects,
  notifications,
  links,
  count
};
const char* hook_name(Hook hook);

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects. New objects belong to the active scene (or to the scene being built).
  SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
  // Destroying waits for the end of the frame: callbacks and look-ups ignore the target at
  // once, but nothing is freed while a list of it may be walked. Destroying again before then
  // does nothing; destroying what is already gone is a misuse (hold it through a Ref).
  void destroy(SceneObject& obj);
  void destroy(Component& c);
  // The object (moved to the root) stays alive through every later scene change.
  void keep_across_scenes(SceneObject& obj);

  // Look-ups see objects active in the hierarchy only, in creation order.
  SceneObject* find_object(std::string_view name) const;
  std::vector<SceneObject*> find_objects_with_tag(std::string_view tag) const;
  SceneObject* find_object_with_tag(std::string_view tag) const;
  // Both answer from a list kept per type until a component is added or destroyed or an
  // object's activity changes: components that look for others every frame stay cheap.
  template <class T>
  T* find_component() const {
    const auto& found = found_of<T>();
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }
  template <class T>
  std::vector<T*> find_components() const {
    const auto& found = found_of<T>();
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* c : found) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Every live object, active or not, in creation order.
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  // Root objects of the active scene, then the objects kept across scenes.
  std::vector<SceneObject*> roots() const;

  // Scenes.
  SceneList& scenes() { return scenes_; }
  const SceneList& scenes() const { return scenes_; }
  // Takes effect after the current frame. False (with a log line) when no such scene exists.
  bool load_scene(int index);
  bool load_scene(std::string_view name);
  std::shared_ptr<const SceneLoad> load_scene_async(int index);
  std::shared_ptr<const SceneLoad> load_scene_async(std::string_view name);
  // Between frames only: unloads the active scene and builds the new one now. Called from a
  // callback (a misuse that asserts) it waits for the end of the frame, as load_scene does.
  bool change_scene_now(int index);
  int active_scene_index() const { return active_index_; }
  const std::string& active_scene_name() const { return active_name_; }
  bool building_scene() const { return building_ > 0; }
  // Wraps object creation so that created callbacks wait until all fields are filled in, as
  // they do for a scene build (used when a component makes a copy of a template at run time).
  void build(const std::function<void()>& make);

  // Time, input, the device clock.
  const Time& time() const { return time_; }
  void set_time_scale(double s) { time_.scale = s < 0 ? 0 : s; }
  double time_scale() const { return time_.scale; }
  Input& input() { return input_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Device& device() { return device_; }

  // The frame loop: see step() for the order of a frame. Never from inside a frame (a misuse
  // that asserts; release builds ignore the call). An exception from a component's start,
  // frame or late callback is logged with the component's path and disables that component;
  // the frame goes on.
  void step(double dt);
  // The service's hook runs in every frame at its place in the hook table, whatever order the
  // services were first used in. One hook a service.
  void add_hook(Hook which, std::function<void(World&)> hook);
  // Told just before (`done` false) and just after each hook runs: benches time them with it.
  void watch_hooks(std::function<void(Hook, bool done)> watcher) { hook_watcher_ = std::move(watcher); }
  // Platform services attached to this world (physics, interface) keep their state here.
  template <class T>
  T& service();

  // Application events.
  void app_pause(bool paused);
  // Delivers the quit callbacks once; later calls do nothing.
  void app_quit();
  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  friend class SceneObject;
  friend class Component;

  void register_component(Component& c);
  void deliver_pending_creation();
  void activation_changed(SceneObject& obj);
  void run_starts();
  void flush_destroys();
  void advance_scene_loads();
  void unload_scene();
  void switch_scene(const SceneEntry& e);
  void teardown(SceneObject& obj);
  void mark_destroy(SceneObject& obj);
  void run_hooks(Phase p);
  void population_changed() { ++population_; }
  // Components with delayed calls or routines waiting, kept in creation order.
  void wants_timed_steps(Component& c);
  void run_timed_steps();

  struct Found {
    std::uint64_t population = ~std::uint64_t{0};
    std::vector<void*> items;  // each one a T*
  };
  template <class T>
  const std::vector<void*>& found_of() const {
    Found& f = found_[std::type_index(typeid(T))];
    if (f.population != population_) {
      f.items.clear();
      for (const auto& o : objects_)
        if (!o->destroy_pending_ && o->active_in_hierarchy())
          for (auto* c : o->get_components<T>()) f.items.push_back(c);
      f.population = population_;
    }
    return f.items;
  }

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order; walked by index
  // The ones whose class has (or may have) a frame or late callback, in creation order.
  std::vector<Component*> frame_list_, late_list_;
  std::vector<Component*> timed_list_;
  std::size_t timed_cursor_ = SIZE_MAX;  // where the timed steps pass is, while it runs
  std::uint64_t next_serial_ = 0;
  std::uint64_t population_ = 0;
  mutable std::unordered_map<std::type_index, Found> found_;
  std::vector<Component*> pending_creation_;  // waiting for the scene build to finish
  std::vector<Component*> start_queue_;
  bool destroys_pending_ = false;
  SceneList scenes_;
  int active_index_ = -1;
  std::string active_name_;
  int scene_id_ = 0;  // id of the loaded scene, for its objects
  int next_scene_id_ = 1;
  int building_ = 0;
  int pending_index_ = -1;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  Time time_;
  Input input_;
  Clock clock_;
  Device device_;
  std::function<void(World&)> hooks_[static_cast<int>(Hook::count)];
  std::function<void(Hook, bool)> hook_watcher_;
  std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;
  bool quit_requested_ = false;
  bool quit_delivered_ = false;
  bool in_teardown_ = false;
  bool stepping_ = false;

  template <class T>
  static const void* service_key() {
    static const char key = 0;
    return &key;
  }
};

template <class T>
T& World::service() {
  const void* key = service_key<T>();
  for (auto& [k, s] : services_)
    if (k == key) return *static_cast<T*>(s.get());
  auto s = std::make_shared<T>(*this);
  T& ref = *s;
  services_.emplace_back(key, std::move(s));
  return ref;
}

}  // namespace engine
