/*
 * Keeps an animation's flags and current state in plain members that others read. Setting a
 * trigger raises both a lasting count and a pending flag, and resetting it lowers only the flag.
 * The reflection hooks at the end look names up in the same maps, so each bool or trigger reads
 * like a field.
 */
#include "platform/anim/animator.h"

#include "platform/engine/reflect.h"

namespace anim {

void Animator::SetTrigger(const std::string& name) {
  ++triggers_[name];
  pending_[name] = true;
}
void Animator::ResetTrigger(const std::string& name) {
  pending_[name] = false;
}
void Animator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
}
bool Animator::GetBool(const std::string& name) const {
  // Looked up with find, so asking about an unknown name gives false without adding it to the
  // names listed.
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
int Animator::trigger_count(const std::string& name) const {
  auto it = triggers_.find(name);
  return it == triggers_.end() ? 0 : it->second;
}
bool Animator::trigger_pending(const std::string& name) const {
  auto it = pending_.find(name);
  return it != pending_.end() && it->second;
}
void Animator::Play(const std::string& state_name) {
  // Playing the state already in place changes only the count, which is how a restart shows.
  state = state_name;
  ++plays;
}

ENGINE_REFLECT(Animator) {
  t.field("state", &Animator::state)
      .field("plays", &Animator::plays)
      .op("SetTrigger", &Animator::SetTrigger)
      .op("SetBool", &Animator::SetBool)
      .op("Play", &Animator::Play);
  // Bools read as their value, triggers as how many times they were set.
  t.dynamic({
      [](void* self, std::string_view name) -> std::optional<engine::Value> {
        // The void pointer goes back through Component first, since a direct cast would skip any
        // base offset.
        auto* a = static_cast<Animator*>(static_cast<engine::Component*>(self));
        // Bools are searched first, so a name used for both reads as the bool.
        if (auto it = a->bools().find(name); it != a->bools().end())
          return engine::Value::boolean(it->second);
        if (auto it = a->triggers().find(name); it != a->triggers().end())
          return engine::Value::integer(it->second);
        return std::nullopt;
      },
      [](void* self, std::string_view name, const engine::Value& v) {
        auto* a = static_cast<Animator*>(static_cast<engine::Component*>(self));
        if (v.kind != engine::Value::Kind::boolean) return false;
        a->SetBool(std::string(name), v.b);
        return true;
      },
      [](void* self) {
        auto* a = static_cast<Animator*>(static_cast<engine::Component*>(self));
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [k, _] : a->bools()) out.emplace_back(k, "bool");
        for (const auto& [k, _] : a->triggers()) out.emplace_back(k, "trigger count");
        return out;
      },
  });
}

}  // namespace anim
