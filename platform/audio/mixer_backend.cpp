#include "platform/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/engine/scene_object.h"

namespace audio {

namespace {

// A WAV file in memory, so the mixer converts the samples to whatever the device takes.
std::vector<std::uint8_t> wav(const std::vector<float>& mono, int rate) {
  const auto data_bytes = static_cast<std::uint32_t>(mono.size() * 2);
  std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(data_bytes));
  std::size_t at = 0;
  auto put = [&](std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) out[at++] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  auto tag = [&](const char* t) {
    for (int k = 0; k < 4; ++k) out[at++] = static_cast<std::uint8_t>(t[k]);
  };
  tag("RIFF");
  put(36 + data_bytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate * 2), 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(data_bytes, 4);
  for (float s : mono) {
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    put(static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

// Replaces the engine voice's samples with the oscillator's, at the pitch the car asks for.
// The mixer applies the channel's volume afterwards.
void engine_effect(int /*channel*/, void* stream, int len, void* udata) {
  auto* e = static_cast<MixerBackend::EngineVoice*>(udata);
  const float target = e->target.load(std::memory_order_relaxed);
  const int ch = std::max(e->channels, 1);
  if (e->format == AUDIO_S16SYS) {
    auto* out = static_cast<std::int16_t*>(stream);
    const int frames = len / static_cast<int>(sizeof(std::int16_t)) / ch;
    for (int i = 0; i < frames; ++i) {
      auto v = static_cast<std::int16_t>(std::clamp(e->oscillator.next(target), -1.0f, 1.0f) * 32767.0f);
      for (int c = 0; c < ch; ++c) out[i * ch + c] = v;
    }
  } else if (e->format == AUDIO_F32SYS) {
    auto* out = static_cast<float*>(stream);
    const int frames = len / static_cast<int>(sizeof(float)) / ch;
    for (int i = 0; i < frames; ++i) {
      float v = e->oscillator.next(target);
      for (int c = 0; c < ch; ++c) out[i * ch + c] = v;
    }
  }
}

}  // namespace

int mixer_volume(const SoundSource& source) {
  if (source.mute) return 0;
  float v = std::isfinite(source.volume) ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

std::unique_ptr<MixerBackend> MixerBackend::open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto b = std::unique_ptr<MixerBackend>(new MixerBackend);
  Uint16 format = 0;
  Mix_QuerySpec(&b->rate_, &format, &b->device_channels_);
  b->format_ = format;
  Mix_AllocateChannels(kChannels);
  for (Voice v :
       {Voice::engine, Voice::skid, Voice::click, Voice::success, Voice::fail, Voice::music, Voice::tone})
    b->chunk(v);
  return b;
}

MixerBackend::~MixerBackend() {
  Mix_HaltChannel(-1);
  for (auto& [v, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::chunk(Voice v) {
  auto it = chunks_.find(v);
  if (it != chunks_.end()) return it->second;
  std::vector<std::uint8_t> bytes = wav(synthesize(v, rate_), rate_);
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  chunks_[v] = c;
  return c;
}

void MixerBackend::play(const SoundSource& source, const std::string& clip) {
  const bool main = clip == source.clip;
  if (main) stop(source);
  const Voice v = voice_for(clip);
  Mix_Chunk* c = chunk(v);
  if (!c) return;
  const int ch = Mix_PlayChannel(-1, c, main && source.loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return;  // every channel busy: the sound is dropped
  Mix_Volume(ch, mixer_volume(source));
  const bool engine = v == Voice::engine;
  channels_[ch] = {engine::Ref<const SoundSource>(&source), main, engine};
  if (engine && (format_ == AUDIO_S16SYS || format_ == AUDIO_F32SYS)) {
    if (!engines_[ch]) engines_[ch] = std::make_unique<EngineVoice>();
    EngineVoice& e = *engines_[ch];
    e.oscillator = EngineOscillator(rate_);
    e.format = format_;
    e.channels = device_channels_;
    e.target = engine_frequency(source.pitch);
    // A channel that stops drops its effects, so each new engine sound registers again.
    Mix_RegisterEffect(ch, engine_effect, nullptr, &e);
  }
}

void MixerBackend::stop(const SoundSource& source) {
  for (int ch = 0; ch < kChannels; ++ch)
    if (channels_[ch].main && channels_[ch].source.get() == &source) {
      Mix_HaltChannel(ch);
      channels_[ch] = {};
    }
}

void MixerBackend::update() {
  for (int ch = 0; ch < kChannels; ++ch) {
    Playing& p = channels_[ch];
    if (!p.source.was_set()) continue;
    if (!Mix_Playing(ch)) {
      p = {};
      continue;
    }
    const SoundSource* s = p.source.get();
    if (!s || !s->is_active_and_enabled()) {
      Mix_HaltChannel(ch);
      p = {};
      continue;
    }
    Mix_Volume(ch, mixer_volume(*s));
    if (p.engine && engines_[ch]) engines_[ch]->target = engine_frequency(s->pitch);
  }
}

int MixerBackend::voices_playing() const {
  return Mix_Playing(-1);
}

}  // namespace audio
