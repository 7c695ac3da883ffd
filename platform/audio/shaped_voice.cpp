/*
 * Carries a sound source's parameters from the main thread to a generator on the audio thread.
 * follow() stores them in atomics, and shaped_effect() fills a channel buffer through next(),
 * which reads the levels afresh for each sample. Slides and speeds are levels that the newest
 * value replaces, while blows are events that wait until an impact buffer takes them.
 */
#include "platform/audio/shaped_voice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/sound.h"

namespace audio {

bool is_shaped(Voice v) {
  return v == Voice::skid || v == Voice::ground || v == Voice::impact || v == Voice::nitro;
}

// At least one channel, because shaped_effect() divides the buffer length by this count.
ShapedVoice::ShapedVoice(Voice k, int sample_rate, int f, int ch)
    : kind(k),
      format(f),
      channels(std::max(ch, 1)),
      tyre(sample_rate),
      ground(sample_rate),
      impact(sample_rate),
      nitro(sample_rate) {}

void ShapedVoice::follow(const SoundSource& s) {
  auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
  slip.store(finite(s.slip), std::memory_order_relaxed);
  skid.store(finite(s.skid), std::memory_order_relaxed);
  rolling.store(finite(s.rolling), std::memory_order_relaxed);
  scrape.store(finite(s.scrape), std::memory_order_relaxed);
  surface.store(std::clamp(s.surface, 0, 2), std::memory_order_relaxed);
  burn.store(finite(s.burn), std::memory_order_relaxed);
  // Two knocks in one buffer are one knock, the harder.
  auto pass_on = [](std::atomic<float>& pending, float k) {
    if (!(k > 0)) return;
    float was = pending.load(std::memory_order_relaxed);
    // A failed exchange reloads `was`, so the test runs again on the current value: a 2 after a
    // waiting 3 changes nothing, but is stored if the audio thread has just taken the 3.
    while (k > was && !pending.compare_exchange_weak(was, k, std::memory_order_relaxed)) {
    }
  };
  pass_on(knock, finite(s.impulse));
  pass_on(bump, finite(s.bump));
}

float ShapedVoice::next() {
  switch (kind) {
    case Voice::skid:
      return tyre.next(slip.load(std::memory_order_relaxed), skid.load(std::memory_order_relaxed));
    case Voice::ground:
      return ground.next(rolling.load(std::memory_order_relaxed),
                         static_cast<Surface>(surface.load(std::memory_order_relaxed)));
    case Voice::impact:
      return impact.next(scrape.load(std::memory_order_relaxed));
    case Voice::nitro:
      return nitro.next(burn.load(std::memory_order_relaxed));
    default:
      return 0;
  }
}

void shaped_effect(int /*channel*/, void* stream, int len, void* udata) {
  auto* v = static_cast<ShapedVoice*>(udata);
  if (v->kind == Voice::impact) {
    // Swapping in 0 reads and clears the blow in one step, so each is struck once and none
    // arriving in between is lost.
    v->impact.strike(v->knock.exchange(0, std::memory_order_relaxed));
    v->impact.bump(v->bump.exchange(0, std::memory_order_relaxed));
  }
  const int ch = v->channels;
  if (v->format == AUDIO_S16SYS) {
    auto* out = static_cast<std::int16_t*>(stream);
    // `len` is in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
    const int frames = len / static_cast<int>(sizeof(std::int16_t)) / ch;
    for (int i = 0; i < frames; ++i) {
      // Clamped first, since a float outside the 16-bit range has no defined conversion.
      auto s = static_cast<std::int16_t>(std::clamp(v->next(), -1.0f, 1.0f) * 32767.0f);
      for (int c = 0; c < ch; ++c) out[i * ch + c] = s;
    }
  } else if (v->format == AUDIO_F32SYS) {
    auto* out = static_cast<float*>(stream);
    const int frames = len / static_cast<int>(sizeof(float)) / ch;
    for (int i = 0; i < frames; ++i) {
      const float s = v->next();
      for (int c = 0; c < ch; ++c) out[i * ch + c] = s;
    }
  }
}

}  // namespace audio
