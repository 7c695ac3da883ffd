#pragma once
// Scene objects: a name, a tag, a place in the hierarchy, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_info.h"

namespace engine {

class World;

class SceneObject : public Living {
 public:
  SceneObject(World& world, std::string name, int scene_id);
  ~SceneObject() override;

  static const TypeInfo& static_type();
  static void reflect(TypeBuilder<SceneObject>& t);

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  // Which loaded scene the object belongs to; -1 for objects kept across scene changes.
  int scene_id() const { return scene_id_; }

  // Hierarchy. Reparenting keeps the local transform.
  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  void set_parent(SceneObject* parent);
  SceneObject* child(std::string_view name) const;            // first direct child of that name
  SceneObject* find_descendant(std::string_view name) const;  // depth first, inactive too
  SceneObject& root();
  // '/'-separated names from a root object, `name#k` where siblings share a name.
  std::string path() const;

  // Activation. Enable and disable callbacks follow changes of this object and its parents.
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);
  bool being_destroyed() const { return destroy_pending_; }

  // Transform.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    moved();
  }
  void set_local_rotation(Quat q) {
    local_rotation_ = glm::normalize(q);
    moved();
  }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    moved();
  }
  Vec3 position() const;
  Quat rotation() const;
  void set_position(Vec3 p);
  void set_rotation(Quat q);
  Vec3 euler_angles() const { return euler_from_quat(rotation()); }
  Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
  glm::mat4 local_matrix() const;
  glm::mat4 world_matrix() const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  // Components. Adding one to an active object outside scene building runs its created and
  // enabled callbacks at once; inside a scene build they wait until the build is done.
  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    // Known now rather than at the first call: a component that waits inactive would
    // otherwise be looked at every frame until it first runs.
    if constexpr (requires { &T::on_frame; })
      c->no_frame_ = std::is_same_v<decltype(&T::on_frame), void (Component::*)()>;
    if constexpr (requires { &T::on_late_frame; })
      c->no_late_frame_ = std::is_same_v<decltype(&T::on_late_frame), void (Component::*)()>;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (!c->destroy_pending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* get_component_in_children() const;  // this object first, then descendants, active ones only
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending_) out.push_back(t);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Component;

  void attach(std::unique_ptr<Component> c);
  void refresh_activation();  // delivers enable/disable after an activation change
  // Forgets the kept world matrix of this object and everything under it. A kept matrix
  // implies kept ones all the way up, so a subtree already forgotten needs no walk.
  void moved() {
    if (world_stale_) return;
    world_stale_ = true;
    for (SceneObject* c : children_) c->moved();
  }
  // Brings the kept activity in the hierarchy of this object, and of what lies under it, up to
  // date after its own flag or its parent changed.
  void refresh_hierarchy_activity();
  void end();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int scene_id_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  bool active_self_ = true;
  // Its own flag and every parent's, kept rather than walked up for: look-ups, the frame loop and
  // placing a deep hierarchy ask it of every object.
  bool active_in_hierarchy_ = true;
  bool destroy_pending_ = false;
  Vec3 local_position_{0};
  Quat local_rotation_{1, 0, 0, 0};
  Vec3 local_scale_{1};
  mutable glm::mat4 world_matrix_{1};  // parent's world matrix times the local one, while fresh
  mutable bool world_stale_ = true;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::get_component_in_children() const {
  if (!active_in_hierarchy()) return nullptr;
  if (auto* c = get_component<T>()) return c;
  for (auto* ch : children_)
    if (auto* c = ch->get_component_in_children<T>()) return c;
  return nullptr;
}

}  // namespace engine
