#include "platform/audio/spatial.h"

#include <algorithm>
#include <cmath>

namespace audio {

Placement place(const Listener& listener, engine::Vec3 at, float reference) {
  Placement p;
  if (!listener.placed) return p;
  const engine::Vec3 to = at - listener.position;
  const float d = glm::length(to);
  if (!std::isfinite(d)) return {0, 0, 0};
  p.distance = d;
  const float ref = std::isfinite(reference) && reference > 0.1f ? reference : 6.0f;
  const float gain = kPositionalLevel * std::min(1.0f, ref / std::max(d, 1e-3f));
  // Sideways share of the direction: -1 hard left to 1 hard right, a little short of either.
  const float ear = glm::length(listener.right);
  float side = 0;
  if (d > 0.01f && std::isfinite(ear) && ear > 1e-6f) side = glm::dot(to / d, listener.right / ear);
  side = 0.8f * std::clamp(side, -1.0f, 1.0f);
  // Equal power across the pan, scaled so a source straight ahead is at full gain in both ears.
  const float angle = (side + 1) * 0.7853982f;
  p.left = gain * std::min(1.0f, 1.4142136f * std::cos(angle));
  p.right = gain * std::min(1.0f, 1.4142136f * std::sin(angle));
  return p;
}

float doppler_ratio(float closing) {
  if (!std::isfinite(closing)) return 1;
  // A fifth (3/2) either way is past anything two cars reach, and keeps the ratio sane.
  const float c = std::clamp(closing, -kSpeedOfSound / 2, kSpeedOfSound / 3);
  return kSpeedOfSound / (kSpeedOfSound - c);
}

}  // namespace audio
