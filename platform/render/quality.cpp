#include "platform/render/quality.h"

#include <algorithm>
#include <atomic>

namespace render {

namespace {

constexpr QualitySettings kLevels[kQualityLevels] = {
    {4, 2048, 1.0f, true, 1.0f, 2, true, {1.0f, 1.0f}},
    {2, 1024, 1.0f, true, 1.0f, 1, false, {1.0f, 1.0f}},
    {1, 512, 0.75f, false, 0.6f, 1, false, {0.6f, 0.3f}},
    {1, 0, 0.6f, false, 0.0f, 1, false, {0.4f, 0.3f}},
};
constexpr const char* kNames[kQualityLevels] = {"very high", "high", "medium", "low"};

// Atomic, so threads may set and read it concurrently. It stays within 0..3: setting 7 stores 3.
std::atomic<int> current{kDefaultQuality};

int clamp_level(int level) {
  return std::clamp(level, 0, kQualityLevels - 1);
}

}  // namespace

void set_quality(int level) {
  current = clamp_level(level);
}

int quality() {
  return current;
}

QualitySettings quality_settings(int level) {
  return kLevels[clamp_level(level)];
}

const char* quality_name(int level) {
  return kNames[clamp_level(level)];
}

}  // namespace render
