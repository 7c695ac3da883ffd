#pragma once
// Handles that know when their target died. Every scene object and component carries a life
// token; a Ref holds the raw pointer beside a weak view of that token, so "is it still alive?"
// is one cheap check and a destroyed target reads as null instead of dangling.
#include <memory>
#include <type_traits>

namespace engine {

class Living {
 public:
  Living() : life_(std::make_shared<char>(0)) {}
  Living(const Living&) = delete;
  Living& operator=(const Living&) = delete;
  virtual ~Living() = default;

  std::weak_ptr<char> life_token() const { return life_; }
  bool alive() const { return life_ != nullptr; }

 protected:
  // Called when the target is destroyed for good; every Ref to it reads null from then on.
  void end_life() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Living*>(target)->life_token();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The target, or null when it was never set or has been destroyed.
  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool alive() const { return get() != nullptr; }
  // True when a target was set, even if it has died since (a "missing" versus a "dead" target).
  bool was_set() const { return ptr_ != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
