/*
 * Makes Values out of scene objects and components, reads object references back out of them, and
 * registers the members Component and SceneObject offer by name. Both factories return an empty
 * Value for a null or dead target, and the pointer conversions in the header go through them. The
 * two registrations run during static initialisation, on first demand, so a component defined in
 * another file can ask for Component as its base before this file's own turn comes.
 */
#include "platform/engine/reflect.h"

#include "platform/engine/world.h"

namespace engine {

// Liveness is checked only at this moment. The Value then carries the plain pointer, so whoever
// must remember the target for longer should keep a Ref.
Value Value::of_object(SceneObject* o) {
  if (!o || !o->alive()) return {};
  Value r;
  r.kind = Kind::object;
  r.object = o;
  return r;
}

Value Value::of_component(Component* c) {
  if (!c || !c->alive()) return {};
  Value r;
  r.kind = Kind::component;
  r.component = c;
  return r;
}

const char* kind_name(Value::Kind k) {
  switch (k) {
    case Value::Kind::absent:
      return "absent";
    case Value::Kind::boolean:
      return "bool";
    case Value::Kind::integer:
      return "int";
    case Value::Kind::real:
      return "float";
    case Value::Kind::real64:
      return "double";
    case Value::Kind::text:
      return "string";
    case Value::Kind::vec2:
      return "vector2";
    case Value::Kind::vec3:
      return "vector3";
    case Value::Kind::color:
      return "color";
    case Value::Kind::object:
      return "object";
    case Value::Kind::component:
      return "component";
    case Value::Kind::record:
      return "record";
    case Value::Kind::list:
      return "list";
    case Value::Kind::enumeration:
      return "enum";
    case Value::Kind::datetime:
      return "datetime";
    case Value::Kind::event:
      return "event";
  }
  // Reached only when `k` matches none of the cases above.
  return "?";
}

bool ValueTraits<SceneObject*>::from(const Value& v, SceneObject*& out) {
  switch (v.kind) {
    case Value::Kind::absent:
      out = nullptr;
      return true;
    case Value::Kind::object:
      out = v.object;
      return true;
    case Value::Kind::component:
      // A component stands for the object it sits on, so either can be given where an object is
      // expected.
      out = &v.component->object();
      return true;
    default:
      return false;
  }
}

ENGINE_REFLECT(Component) {
  t.property(
      "enabled", [](Component& c) { return c.enabled(); }, [](Component& c, bool on) { c.set_enabled(on); });
}

// "active" has no setter: the flag is written through "activeSelf" or the SetActive op, which both
// end in set_active. The two angle properties take degrees and go through quat_from_euler, so its
// order of z, then x, then y holds for them too.
ENGINE_REFLECT(SceneObject) {
  t.property("active", [](SceneObject& o) { return o.active_in_hierarchy(); })
      .property(
          "activeSelf", [](SceneObject& o) { return o.active_self(); },
          [](SceneObject& o, bool on) { o.set_active(on); })
      .property(
          "name", [](SceneObject& o) { return o.name(); },
          [](SceneObject& o, std::string n) { o.set_name(n); })
      .property(
          "tag", [](SceneObject& o) { return o.tag(); }, [](SceneObject& o, std::string n) { o.set_tag(n); })
      .property(
          "position", [](SceneObject& o) { return o.position(); },
          [](SceneObject& o, Vec3 p) { o.set_position(p); })
      .property(
          "localPosition", [](SceneObject& o) { return o.local_position(); },
          [](SceneObject& o, Vec3 p) { o.set_local_position(p); })
      .property(
          "localScale", [](SceneObject& o) { return o.local_scale(); },
          [](SceneObject& o, Vec3 p) { o.set_local_scale(p); })
      .property(
          "eulerAngles", [](SceneObject& o) { return o.euler_angles(); },
          [](SceneObject& o, Vec3 e) { o.set_rotation(quat_from_euler(e)); })
      .property(
          "localEulerAngles", [](SceneObject& o) { return o.local_euler_angles(); },
          [](SceneObject& o, Vec3 e) { o.set_local_rotation(quat_from_euler(e)); })
      .property("childCount", [](SceneObject& o) { return static_cast<int>(o.children().size()); })
      .op("SetActive", &SceneObject::set_active);
}

}  // namespace engine
