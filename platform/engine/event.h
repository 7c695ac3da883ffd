#pragma once
// Editor-bound events: lists of callbacks that the scene builder fills and a component fires.
// Firing an empty event does nothing. A binding made against a target object or component
// is skipped once that target has died, so a stale binding never calls into freed memory.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"

namespace engine {

template <class... Args>
class EventOf {
 public:
  struct Binding {
    std::string label;           // what the binding calls, e.g. "UIManager.Success"
    std::weak_ptr<char> target;  // empty when the binding has no target
    bool has_target = false;
    std::function<void(Args...)> call;
  };

  // Binds `call` for as long as `target` lives.
  void bind(const Living& target, std::string label, std::function<void(Args...)> call) {
    bindings_.push_back({std::move(label), target.life_token(), true, std::move(call)});
  }
  void bind(std::string label, std::function<void(Args...)> call) {
    bindings_.push_back({std::move(label), {}, false, std::move(call)});
  }
  void clear() { bindings_.clear(); }
  bool empty() const { return bindings_.empty(); }
  const std::vector<Binding>& bindings() const { return bindings_; }

  void fire(Args... args) const {
    // A callback may bind or clear this very event; walk a copy.
    auto snapshot = bindings_;
    for (const auto& b : snapshot) {
      if (b.has_target && b.target.expired()) continue;
      if (b.call) b.call(args...);
    }
  }

 private:
  std::vector<Binding> bindings_;
};

using Event = EventOf<>;

}  // namespace engine
