/*
 * Keeps a tree of named objects with transforms, components and kept activity flags. A change of
 * flag or parent pushes activity down through refresh_hierarchy_activity, while moved marks world
 * matrices stale and world_matrix rebuilds them when next read. The world hears of an activation
 * change only when the object's effective activity flips, not at each set_active.
 */
#include "platform/engine/scene_object.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, int scene_id)
    : world_(&world), name_(std::move(name)), scene_id_(scene_id) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_parent(SceneObject* parent) {
  if (parent == parent_) return;
  // Only an object with children can be above its new parent: a fresh one needs no walk.
  assert(parent != this && "an object cannot become its own descendant");
  if (!children_.empty())
    for (SceneObject* p = parent; p; p = p->parent_)
      assert(p != this && "an object cannot become its own descendant");
  bool was_active = active_in_hierarchy_;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    // Detaching leaves scene_id_ as it was; keep_across_scenes sets it to -1 itself.
    scene_id_ = parent_->scene_id_;
  }
  refresh_hierarchy_activity();
  moved();
  // Told last, since callbacks run from here may read the new parent, activity and position.
  if (was_active != active_in_hierarchy_) world_->activation_changed(*this);
}

SceneObject* SceneObject::child(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name && !c->destroy_pending_) return c;
  return nullptr;
}

SceneObject* SceneObject::find_descendant(std::string_view name) const {
  for (auto* c : children_) {
    // Passing over a dying child passes over its whole subtree too.
    if (c->destroy_pending_) continue;
    if (c->name_ == name) return c;
    if (auto* d = c->find_descendant(name)) return d;
  }
  return nullptr;
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

std::string SceneObject::path() const {
  auto segment = [](const SceneObject& o, const std::vector<SceneObject*>& siblings) {
    std::string name = o.name_;
    bool quote = name.empty() || name.find_first_of(" /:.[]()\"#") != std::string::npos;
    if (quote) {
      std::string q = "\"";
      for (char ch : name) {
        if (ch == '"' || ch == '\\') q += '\\';
        q += ch;
      }
      name = q + "\"";
    }
    int same = 0, k = 0;
    for (auto* s : siblings) {
      if (s->name_ != o.name_) continue;
      if (s == &o) k = same;
      ++same;
    }
    // The index counts same-named siblings from 0 and follows the quotes: the second of two
    // objects named front wheel gives "front wheel"#1, a lone one just "front wheel".
    if (same > 1) name += "#" + std::to_string(k);
    return name;
  };
  std::vector<SceneObject*> siblings = parent_ ? parent_->children_ : world_->roots();
  std::string seg = segment(*this, siblings);
  return parent_ ? parent_->path() + "/" + seg : seg;
}

void SceneObject::refresh_hierarchy_activity() {
  bool now = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
  // Unchanged here means unchanged all the way down.
  if (now == active_in_hierarchy_) return;
  // Set before the recursion, because each child reads this flag through its parent.
  active_in_hierarchy_ = now;
  for (SceneObject* c : children_) c->refresh_hierarchy_activity();
}

void SceneObject::set_active(bool on) {
  if (active_self_ == on) return;
  bool was = active_in_hierarchy_;
  active_self_ = on;
  refresh_hierarchy_activity();
  if (was != active_in_hierarchy_) world_->activation_changed(*this);
}

glm::mat4 SceneObject::local_matrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1), local_position_);
  m *= glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

// Objects are read far more often than they move (every car's parts, every frame), so the
// world matrix is kept until this object or one above it moves.
glm::mat4 SceneObject::world_matrix() const {
  if (world_stale_) {
    // Asking the parent first freshens every ancestor, which is what lets moved() stop at an
    // object already stale.
    world_matrix_ = parent_ ? parent_->world_matrix() * local_matrix() : local_matrix();
    world_stale_ = false;
  }
  return world_matrix_;
}

Vec3 SceneObject::position() const {
  // An object's own rotation and scale do not shift its origin, so the parent's matrix is enough.
  return parent_ ? Vec3(parent_->world_matrix() * glm::vec4(local_position_, 1)) : local_position_;
}

Quat SceneObject::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void SceneObject::set_position(Vec3 p) {
  // With an unrotated, unscaled parent at x = 10, a world x of 12 is stored as 2.
  local_position_ = parent_ ? Vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(p, 1)) : p;
  moved();
}

void SceneObject::set_rotation(Quat q) {
  local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  moved();
}

void SceneObject::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  // Comes after the owner is set and the component stored, because registering may run its created
  // and enabled callbacks at once.
  world_->register_component(ref);
}

}  // namespace engine
