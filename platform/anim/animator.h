#pragma once
// Animation controllers as data: named triggers and bools that the game sets, and the state
// being played. The window's renderer and the tween phase read them.
#include <map>
#include <string>

#include "platform/anim/particles.h"
#include "platform/engine/component.h"

namespace anim {

class Animator : public engine::Component {
  ENGINE_COMPONENT(Animator)
  std::string state;  // the state playing now
  int plays = 0;      // how many times a state was started from its beginning

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // How many times a trigger was set since the scene began.
  int trigger_count(const std::string& name) const;
  bool trigger_pending(const std::string& name) const;
  void Play(const std::string& state_name);

  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }
  const std::map<std::string, int, std::less<>>& triggers() const { return triggers_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, int, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> pending_;
};

}  // namespace anim
