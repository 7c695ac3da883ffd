/*
 * Parses a reference into a RefSyntax and then walks it through the scene to a Place. Parsing
 * consults the type registry but not the world, so a parsed reference can be resolved again later.
 * resolve() finds the starting object, component or static field, and apply() takes one step at a
 * time, each working on the Place before it. The setter inside a Place is built along the way,
 * which is how a write to a list element reaches the field that holds the list. Missing things
 * become absent values, while unknown names throw ScriptError.
 */
#include "platform/console/reference.h"

#include <limits>

#include "platform/console/lexer.h"
#include "platform/engine/component.h"
#include "platform/engine/format.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/world.h"

namespace console {

using engine::Component;
using engine::SceneObject;
using engine::TypeInfo;
using engine::Value;

namespace {

// '#' is not a delimiter: segment() cuts the sibling number off itself, because a bare '#' may
// belong to a name.
bool is_delimiter(char c) {
  return is_blank(c) || c == '/' || c == ':' || c == '.' || c == '[' || c == ']' || c == '(' || c == ')' ||
         c == '"';
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Digits as a count that saturates: a sibling or index that large simply does not exist.
std::uint64_t saturating(std::string_view digits) {
  std::uint64_t v = 0;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (char c : digits) {
    auto d = static_cast<std::uint64_t>(c - '0');
    // Tests v * 10 + d against the limit without computing it. For 18446744073709551616 the last
    // step has v = 1844674407370955161 and d = 6, and (kMax - 6) / 10 is one less than v, so the
    // result is kMax.
    if (v > (kMax - d) / 10) return kMax;
    v = v * 10 + d;
  }
  return v;
}

// A recursive-descent parser over one text, with pos_ at the next unread character. It takes the
// path first, then an optional class, then the steps: `UI/Menu:Button.items[2]` has two path
// segments, one class name and two steps.
class RefParser {
 public:
  explicit RefParser(std::string_view s) : s_(s) {}

  RefSyntax parse() {
    RefSyntax r;
    if (s_.empty()) throw ScriptError("a reference is missing");
    r.path.push_back(segment());
    while (peek() == '/') {
      ++pos_;
      r.path.push_back(segment());
    }
    if (peek() == ':') {
      ++pos_;
      std::size_t start = pos_;
      while (pos_ < s_.size() && !is_delimiter(s_[pos_])) ++pos_;
      r.class_name = std::string(s_.substr(start, pos_ - start));
      if (r.class_name.empty()) fail("a class name is missing after ':'");
      // Checking the class now lets resolve() use the registry's answer without a null test.
      const TypeInfo* t = engine::registry().find(r.class_name);
      if (!t || !t->is_component) fail("no component class is named " + r.class_name);
    }
    while (pos_ < s_.size()) {
      Step step;
      if (peek() == '.') {
        ++pos_;
        step.member = segment();
      } else if (peek() == '[') {
        ++pos_;
        step.is_index = true;
        step.index = index();
      } else {
        fail(std::string("unexpected '") + peek() + "'");
      }
      r.steps.push_back(std::move(step));
    }
    // Quotes or a sibling number force the object reading, so `"Player"` and `Player#0` name an
    // object even when a type is called Player. Types that are not components are accepted too,
    // for their static fields.
    if (r.path.size() == 1 && r.class_name.empty() && r.path[0].plain())
      r.head_class = engine::registry().find(r.path[0].name);
    return r;
  }

 private:
  // The zero returned at the end matches none of the characters the parser tests for, so callers
  // need no separate end check.
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

  [[noreturn]] void fail(const std::string& what) const {
    throw ScriptError("bad reference " + std::string(s_) + ": " + what);
  }

  Segment segment() {
    Segment seg;
    if (peek() == '"') {
      seg.name = read_quoted(s_, pos_);
      seg.quoted = true;
      // After a closing quote '#' cannot be part of the name, so digits are required here, unlike
      // in the unquoted form below.
      if (peek() == '#') {
        ++pos_;
        std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        if (pos_ == start) fail("a number must follow '#'");
        seg.sibling = saturating(s_.substr(start, pos_ - start));
      }
      return seg;
    }
    std::size_t start = pos_;
    while (pos_ < s_.size() && !is_delimiter(s_[pos_])) ++pos_;
    std::string_view raw = s_.substr(start, pos_ - start);
    if (raw.empty()) {
      if (pos_ >= s_.size()) fail("a name is missing at the end");
      fail(std::string("a name is missing before '") + peek() + "'");
    }
    // `name#k` picks a sibling; a '#' not followed by digits alone is part of the name.
    std::size_t hash = raw.rfind('#');
    // The last '#' counts: `A#1#2` is the name `A#1` with sibling 2, and `Item#x` is a name as a
    // whole.
    if (hash != std::string_view::npos && all_digits(raw.substr(hash + 1))) {
      if (hash == 0) fail("a name is missing before '#'");
      seg.sibling = saturating(raw.substr(hash + 1));
      raw = raw.substr(0, hash);
    }
    seg.name = std::string(raw);
    return seg;
  }

  // Starts just past '[' and consumes the ']'. `[-1]` is valid syntax but yields null, which
  // apply() reads as absent instead of failing.
  std::optional<std::size_t> index() {
    bool negative = peek() == '-';
    if (negative) ++pos_;
    std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    if (pos_ == start) fail("an index must be a whole number");
    std::uint64_t v = saturating(s_.substr(start, pos_ - start));
    if (peek() != ']') fail("']' is missing");
    ++pos_;
    if (negative || v > std::numeric_limits<std::size_t>::max()) return std::nullopt;
    return static_cast<std::size_t>(v);
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// Marks a step taken after the value was already absent. A default Place is absent without the
// mark, which tells "the last step found nothing" from "an earlier step found nothing".
Place absent_after_absent() {
  Place p;
  p.through_absent = true;
  return p;
}

// self is null for static fields. The setter keeps raw pointers to the field and to self, so it
// must not be called once the owner is gone. Without a setter in the field, Place::set stays
// empty, which means read-only.
Place field_place(const engine::FieldInfo& f, void* self) {
  Place p;
  p.value = live(f.get(self));
  p.kind = f.kind;
  if (f.set) {
    const engine::FieldInfo* field = &f;
    p.set = [field, self](const Value& v) { return field->set(self, v); };
  }
  return p;
}

std::optional<Place> dynamic_member(Component& c, const std::string& name) {
  void* self = &c;
  // The search goes from the most derived type to its bases, and the first type whose getter knows
  // the name wins. That same type also receives the write.
  for (const TypeInfo* t = &c.type_info(); t; t = t->base) {
    if (!t->dynamic.get) continue;
    auto v = t->dynamic.get(self, name);
    if (!v) continue;
    Place p;
    p.value = live(*v);
    p.kind = engine::kind_name(v->kind);
    if (t->dynamic.set) p.set = [t, self, name](const Value& nv) { return t->dynamic.set(self, name, nv); };
    return p;
  }
  return std::nullopt;
}

// The k-th of the same-named objects in `list`, counted the way paths print them.
SceneObject* pick(const std::vector<SceneObject*>& list, const Segment& seg) {
  // No sibling number means 0, the first match. Objects being destroyed are still counted so that
  // the numbers agree with printed paths; object_value() then turns such a find into absent.
  std::uint64_t want = seg.sibling.value_or(0), seen = 0;
  for (SceneObject* o : list) {
    if (o->name() != seg.name) continue;
    if (seen == want) return o;
    ++seen;
  }
  return nullptr;
}

Value object_value(SceneObject* o) {
  return o && !o->being_destroyed() ? Value::of_object(o) : Value::absent();
}

// A plain name is looked up as a field of the object, then a child, then a component class, then a
// member of one of the components, and the first hit wins. A quoted or numbered name skips to the
// children, which reaches a child hidden by a field of the same name. `via` is the component the
// step came from and serves only to word the error.
Place object_member(SceneObject& obj, const Segment& seg, const Component* via) {
  if (seg.plain())
    if (const auto* f = SceneObject::static_type().find_field(seg.name)) return field_place(*f, &obj);
  if (SceneObject* child = pick(obj.children(), seg)) return Place{object_value(child), "object", {}, false};
  if (!seg.plain()) return Place{};  // plainly a child's name: a missing child is absent
  if (const TypeInfo* t = engine::registry().find(seg.name); t && t->is_component)
    return Place{Value::of_component(component_of(obj, *t)), "component", {}, false};
  // The fields of the object's components, so `button.interactable` works on the button's object.
  for (const auto& c : obj.components()) {
    if (!c->alive() || c->being_destroyed()) continue;
    // Stops before Component's own fields: every component has those, so the first one on the
    // object would answer for the whole object.
    for (const TypeInfo* t = &c->type_info(); t && t != &Component::static_type(); t = t->base)
      for (const auto& f : t->fields)
        if (f.name == seg.name) return field_place(f, c.get());
    if (auto p = dynamic_member(*c, seg.name)) return *p;
  }
  std::string owner = via ? engine::component_path(*via) : obj.path();
  throw ScriptError(owner + " has no member or child named " + seg.name);
}

// The component's own members hide those of its object; whatever it does not define is looked up
// on the object.
Place component_member(Component& c, const Segment& seg) {
  if (seg.plain()) {
    if (const auto* f = c.type_info().find_field(seg.name)) return field_place(*f, &c);
    if (auto p = dynamic_member(c, seg.name)) return *p;
  }
  return object_member(c.object(), seg, &c);
}

std::string element_kind(const std::string& list_kind) {
  // For `list<int>`, 9 characters long, this takes 3 from position 5, giving `int`. Other kinds,
  // and `list<>` with nothing inside, give an empty string.
  if (list_kind.size() > 6 && list_kind.compare(0, 5, "list<") == 0 && list_kind.back() == '>')
    return list_kind.substr(5, list_kind.size() - 6);
  return {};
}

Place apply(const Place& p, const Step& step) {
  using K = Value::Kind;
  const Value& v = p.value;
  // Tested before the kind of step, so after an absent value even an unknown member name does not
  // throw.
  if (v.is_absent()) return absent_after_absent();
  if (step.is_index) {
    if ((v.kind != K::list && v.kind != K::event) || !v.list)
      throw ScriptError("[i] needs a list, and this is a " + std::string(engine::kind_name(v.kind)));
    // An index out of range, or one the parser made null, is a missing thing and not an error.
    if (!step.index || *step.index >= v.list->size()) return Place{};
    std::size_t i = *step.index;
    Place q;
    q.value = live((*v.list)[i]);
    q.kind = element_kind(p.kind);
    // An element cannot be written alone, so its setter copies the list, changes one entry and
    // gives the whole to the parent's setter. This nests: writing `grid[1][2]` rebuilds the inner
    // list, then the outer one, then sets the field. Events and read-only lists get no setter.
    if (p.set && v.kind == K::list)
      q.set = [parent = p.set, items = v.list, i](const Value& nv) {
        std::vector<Value> copy = *items;
        copy[i] = nv;
        return parent(Value::of_list(std::move(copy)));
      };
    return q;
  }
  const Segment& seg = step.member;
  switch (v.kind) {
    case K::object:
      return object_member(*v.object, seg, nullptr);
    case K::component:
      return component_member(*v.component, seg);
    case K::record:
      if (seg.plain())
        if (const auto* f = v.type->find_field(seg.name)) return field_place(*f, v.record);
      throw ScriptError("a " + v.type->name + " has no field named " + seg.name);
    case K::list:
    case K::event:
      // count is computed, so its Place has no setter. A quoted or numbered `count` is refused.
      if (seg.plain() && seg.name == "count")
        return Place{
            Value::integer(static_cast<std::int64_t>(v.list ? v.list->size() : 0)), "int", {}, false};
      throw ScriptError("a list has only .count and [i], not ." + seg.name);
    default:
      throw ScriptError("a " + std::string(engine::kind_name(v.kind)) + " has no members (asked for ." +
                        seg.name + ")");
  }
}

SceneObject* find_path(engine::World& world, const std::vector<Segment>& path) {
  // parse() puts at least one segment in every path, so path[0] exists. Each level settles on one
  // match without going back: with two roots named A, `A/B` fails when only the second has a B,
  // and `A#1/B` is needed.
  SceneObject* cur = pick(world.roots(), path[0]);
  for (std::size_t k = 1; cur && k < path.size(); ++k) cur = pick(cur->children(), path[k]);
  return cur;
}

std::string list_paths(const std::vector<Component*>& cs) {
  std::string out;
  std::size_t shown = 0;
  for (Component* c : cs) {
    // The dots appear only when a fourth component is reached, so exactly three are listed without
    // them.
    if (shown == 3) return out + ", ...";
    if (shown++) out += ", ";
    out += engine::component_path(*c);
  }
  return out;
}

}  // namespace

Value live(Value v) {
  // Each null test comes first so that the destroyed test after it has something to call.
  if (v.kind == Value::Kind::object && (!v.object || v.object->being_destroyed())) return Value::absent();
  if (v.kind == Value::Kind::component &&
      (!v.component || v.component->being_destroyed() || v.component->object().being_destroyed()))
    return Value::absent();
  return v;
}

RefSyntax parse_ref(std::string_view text) {
  return RefParser(text).parse();
}

// The first match in component order wins when the object holds several of the type.
Component* component_of(const SceneObject& obj, const TypeInfo& type) {
  for (const auto& c : obj.components())
    if (c->alive() && !c->being_destroyed() && c->type_info().is_a(type)) return c.get();
  return nullptr;
}

Component& find_single(engine::World& world, const TypeInfo& type) {
  // Both lists are kept because one active match wins however many inactive ones exist: one active
  // and two inactive give the active one, while two inactive and none active are ambiguous and
  // throw.
  std::vector<Component*> active, all;
  for (const auto& o : world.objects()) {
    if (!o->alive() || o->being_destroyed()) continue;
    for (const auto& c : o->components()) {
      if (!c->alive() || c->being_destroyed() || !c->type_info().is_a(type)) continue;
      all.push_back(c.get());
      if (o->active_in_hierarchy()) active.push_back(c.get());
    }
  }
  if (active.size() == 1) return *active[0];
  if (active.empty() && all.size() == 1) return *all[0];
  if (all.empty()) throw ScriptError("no " + type.name + " exists");
  // Both errors list paths, so the script can be changed to the PATH:Class form, which skips this
  // search.
  if (!active.empty())
    throw ScriptError(std::to_string(active.size()) + " " + type.name +
                      " components are on active objects (" + list_paths(active) +
                      "): name one as PATH:" + type.name);
  throw ScriptError(std::to_string(all.size()) + " " + type.name +
                    " components exist, none on an active object (" + list_paths(all) +
                    "): name one as PATH:" + type.name);
}

// A smaller count stops early, for example to get the owner of the last member; a larger one is
// cut to the number of steps.
Place resolve(engine::World& world, const RefSyntax& r, std::optional<std::size_t> count) {
  std::size_t n = count.value_or(r.steps.size());
  if (n > r.steps.size()) n = r.steps.size();
  std::size_t k = 0;
  Place p;
  if (r.head_class) {
    const TypeInfo& t = *r.head_class;
    const engine::FieldInfo* f = nullptr;
    if (n > 0 && !r.steps[0].is_index && r.steps[0].member.plain()) f = t.find_field(r.steps[0].member.name);
    if (f && f->is_static) {
      // Static members need no instance, and there may well be none.
      p = field_place(*f, nullptr);
      // The static field has used up the first step, so the loop below starts at the second.
      k = 1;
    } else if (!t.is_component) {
      throw ScriptError(t.name + " is not a component class: only its static members can be read");
    } else {
      p.value = Value::of_component(&find_single(world, t));
    }
  } else if (SceneObject* o = find_path(world, r.path); o && !o->being_destroyed()) {
    // When the path finds no live object, p keeps its default and the steps below run on an absent
    // value.
    if (r.class_name.empty())
      p.value = object_value(o);
    else
      p.value = Value::of_component(component_of(*o, *engine::registry().find(r.class_name)));
  }
  for (; k < n; ++k) p = apply(p, r.steps[k]);
  return p;
}

Place resolve(engine::World& world, std::string_view text) {
  return resolve(world, parse_ref(text));
}

}  // namespace console
