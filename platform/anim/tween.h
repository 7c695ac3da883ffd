#pragma once
// Value tweens: move, rotate or scale a scene object towards a target over a duration. Tweens
// advance in the world's tween phase, after the frame's logic, on game time (they stand still
// while the time scale is 0). A tween started during a frame makes its first step in the next
// frame, so it runs for its whole duration of frame time from then on.
//
//   anim::scale_z(panel, 0, 0.3f, [] { ... });   // completion callback, optional
//
// A tween whose object is destroyed is dropped without calling its callback. Several tweens
// may drive the same object at once; each writes its own channel in the order they started.
#include <cstddef>
#include <functional>

#include "platform/engine/math.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace anim {

// An object's local position as the tweens see it. Interface controls are placed by their
// widget, so theirs is the widget's anchored position (x, y) with the transform's z.
engine::Vec3 local_position(const engine::SceneObject& o);
void set_local_position(engine::SceneObject& o, engine::Vec3 p);

enum class Ease { linear, in_quad, out_quad, in_out_quad, out_cubic, in_out_sine };
// The easing every tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::out_quad;
// Eased progress for linear progress t in 0..1.
float ease(Ease e, float t);

using Done = std::function<void()>;
using TweenId = std::size_t;

TweenId move_local_x(engine::SceneObject& o, float x, float seconds, Done done = {}, Ease e = kDefaultEase);
TweenId move_local_y(engine::SceneObject& o, float y, float seconds, Done done = {}, Ease e = kDefaultEase);
TweenId move_local_z(engine::SceneObject& o, float z, float seconds, Done done = {}, Ease e = kDefaultEase);
TweenId move_local(engine::SceneObject& o, engine::Vec3 to, float seconds, Done done = {},
                   Ease e = kDefaultEase);
// World position.
TweenId move(engine::SceneObject& o, engine::Vec3 to, float seconds, Done done = {}, Ease e = kDefaultEase);
// Local rotation to Euler angles in degrees, the shortest way round.
TweenId rotate_local(engine::SceneObject& o, engine::Vec3 euler_degrees, float seconds, Done done = {},
                     Ease e = kDefaultEase);
TweenId scale_x(engine::SceneObject& o, float x, float seconds, Done done = {}, Ease e = kDefaultEase);
TweenId scale_y(engine::SceneObject& o, float y, float seconds, Done done = {}, Ease e = kDefaultEase);
TweenId scale_z(engine::SceneObject& o, float z, float seconds, Done done = {}, Ease e = kDefaultEase);
TweenId scale(engine::SceneObject& o, engine::Vec3 to, float seconds, Done done = {}, Ease e = kDefaultEase);

// Stops a tween where it is, without its callback. Unknown or finished ids are ignored.
void cancel(engine::World& world, TweenId id);
// Stops every tween of an object.
void cancel_all(engine::SceneObject& o);
bool is_tweening(const engine::SceneObject& o);
std::size_t running_tweens(engine::World& world);

}  // namespace anim
