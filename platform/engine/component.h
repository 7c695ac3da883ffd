#pragma once
// Behaviour components: the game's code lives in these, and the world calls them at fixed
// moments of the frame (see World::step for the order).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/engine/type_info.h"

namespace engine {

class SceneObject;
class World;

class Component : public Living {
 public:
  Component() = default;
  ~Component() override;

  static const TypeInfo& static_type();
  virtual const TypeInfo& type_info() const { return static_type(); }
  static void reflect(TypeBuilder<Component>& t);

  SceneObject& object() const { return *object_; }
  World& world() const;
  const Time& time() const;

  // A disabled component gets no frame callbacks; its object stays as it is.
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled, on an object that is active in the hierarchy, and not being destroyed.
  bool is_active_and_enabled() const;
  bool being_destroyed() const { return destroy_pending_; }

  // Timed steps owned by this component: they end when it is destroyed.
  void start_routine(Routine routine);
  void stop_routines();
  std::size_t running_routines() const;

  // Calls the registered operation `op` of this component after `delay` game seconds.
  void invoke(std::string_view op, double delay);
  void invoke_later(double delay, std::function<void()> call, std::string label = {});
  void cancel_invokes();
  bool is_invoking(std::string_view op = {}) const;

  // Callbacks, all optional.
  virtual void on_created() {}
  virtual void on_enabled() {}
  virtual void on_start() {}
  // The base versions note that the class has none of its own, and the frame loop stops
  // calling them: most components of a scene have no every-frame work.
  virtual void on_frame() { no_frame_ = true; }
  virtual void on_late_frame() { no_late_frame_ = true; }
  virtual void on_trigger_enter(SceneObject& /*other*/) {}
  virtual void on_trigger_exit(SceneObject& /*other*/) {}
  virtual void on_disabled() {}
  virtual void on_destroyed() {}
  virtual void on_app_pause(bool /*paused*/) {}
  virtual void on_app_quit() {}

 private:
  friend class SceneObject;
  friend class World;

  struct DelayedCall {
    double due_at;  // game time
    std::string label;
    std::function<void()> call;
  };

  void run_timed_steps(const Time& t);
  void end();  // final teardown, life token cut

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_enabled_ = false;  // whether on_enabled was the last of enable/disable delivered
  bool destroy_pending_ = false;
  bool start_queued_ = false;
  bool no_frame_ = false;
  bool no_late_frame_ = false;
  bool in_timed_list_ = false;
  std::uint64_t serial_ = 0;  // creation order across the world
  std::vector<Routine> routines_;
  std::vector<DelayedCall> delayed_;
};

}  // namespace engine
