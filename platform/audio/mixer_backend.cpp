#include "platform/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/device.h"
#include "platform/audio/mix_shares.h"
#include "platform/engine/scene_object.h"

namespace audio {

namespace {

// A WAV file in memory, so the mixer converts the samples to whatever the device takes.
std::vector<std::uint8_t> wav(const std::vector<float>& mono, int rate) {
  const auto data_bytes = static_cast<std::uint32_t>(mono.size() * 2);
  // The header takes 44 bytes and each sample 2: 100 samples give 200 data bytes, a 244-byte
  // buffer and a RIFF size of 236, which leaves out the first 8 bytes.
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
  const float load = e->load.load(std::memory_order_relaxed);
  const int ch = std::max(e->channels, 1);
  if (e->format == AUDIO_S16SYS) {
    auto* out = static_cast<std::int16_t*>(stream);
    // 4096 bytes of 16-bit stereo hold 1024 frames. The oscillator advances once a frame, not once
    // a channel, or stereo would double the pitch.
    const int frames = len / static_cast<int>(sizeof(std::int16_t)) / ch;
    for (int i = 0; i < frames; ++i) {
      auto v =
          static_cast<std::int16_t>(std::clamp(e->oscillator.next(target, load), -1.0f, 1.0f) * 32767.0f);
      for (int c = 0; c < ch; ++c) out[i * ch + c] = v;
    }
  } else if (e->format == AUDIO_F32SYS) {
    auto* out = static_cast<float*>(stream);
    const int frames = len / static_cast<int>(sizeof(float)) / ch;
    for (int i = 0; i < frames; ++i) {
      float v = e->oscillator.next(target, load);
      for (int c = 0; c < ch; ++c) out[i * ch + c] = v;
    }
  }
}

template <typename T>
void ramp_samples(MixerBackend::Ramp& r, T* out, int frames, float scale) {
  const float target = r.target.load(std::memory_order_relaxed);
  const float left = r.ear_target[0].load(std::memory_order_relaxed);
  const float right = r.ear_target[1].load(std::memory_order_relaxed);
  const int ch = std::max(r.channels, 1);
  const float share = r.share;
  for (int i = 0; i < frames; ++i) {
    if (r.gain < target)
      r.gain = std::min(target, r.gain + r.step);
    else if (r.gain > target)
      r.gain = std::max(target, r.gain - r.step);
    r.ear[0] += (left - r.ear[0]) * r.ear_glide;
    r.ear[1] += (right - r.ear[1]) * r.ear_glide;
    for (int c = 0; c < ch; ++c) {
      // Front left and right take their ear's gain; a mono device hears both.
      const float ear = ch == 1 ? (r.ear[0] + r.ear[1]) / 2 : c < 2 ? r.ear[static_cast<std::size_t>(c)] : 1;
      float v = static_cast<float>(out[i * ch + c]) * r.gain * ear * share;
      out[i * ch + c] = static_cast<T>(scale == 1 ? v : std::clamp(v, -scale, scale));
    }
  }
  r.silent.store(target == 0 && r.gain == 0, std::memory_order_relaxed);
}

void ramp_effect(int /*channel*/, void* stream, int len, void* udata) {
  auto* r = static_cast<MixerBackend::Ramp*>(udata);
  const int ch = std::max(r->channels, 1);
  if (r->format == AUDIO_F32SYS)
    ramp_samples(*r, static_cast<float*>(stream), len / static_cast<int>(sizeof(float)) / ch, 1.0f);
  else if (r->format == AUDIO_S16SYS)
    ramp_samples(*r, static_cast<std::int16_t*>(stream), len / static_cast<int>(sizeof(std::int16_t)) / ch,
                 32767.0f);
}

// The whole mix, after every channel has been added in: headroom and the limiter.
void master_bus(void* udata, Uint8* stream, int len) {
  // The bus is hooked in only for float output, so the bytes can be read as floats.
  auto* bus = static_cast<MasterBus*>(udata);
  bus->process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / sizeof(float));
}

}  // namespace

// Mute wins over volume, and a volume that is not finite is silent; 0.5 gives 64 of the mixer's
// 128.
int mixer_volume(const SoundSource& source) {
  if (source.mute) return 0;
  float v = std::isfinite(source.volume) ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

std::unique_ptr<MixerBackend> MixerBackend::open(std::string* error) {
  // Float samples, so the channels add up past full scale without wrapping or clipping and the
  // master bus brings the sum back; SDL converts to whatever the device plays.
  if (!open_device(44100, AUDIO_F32SYS, 2, 1024, error)) return nullptr;
  auto b = std::unique_ptr<MixerBackend>(new MixerBackend);
  Uint16 format = 0;
  Mix_QuerySpec(&b->rate_, &format, &b->device_channels_);
  b->format_ = format;
  Mix_AllocateChannels(kChannels);
  if (b->format_ == AUDIO_F32SYS) {
    b->bus_ = std::make_unique<MasterBus>(b->rate_, b->device_channels_);
    Mix_SetPostMix(master_bus, b->bus_.get());
  }
  for (Voice v : kAllVoices) b->chunk(v);
  return b;
}

MixerBackend::~MixerBackend() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [v, c] : chunks_) Mix_FreeChunk(c);
  for (auto& [t, c] : themes_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::chunk(Voice v) {
  if (v == Voice::music) return chunk(Theme::menu);
  auto it = chunks_.find(v);
  if (it != chunks_.end()) return it->second;
  std::vector<std::uint8_t> bytes = wav(synthesize(v, rate_), rate_);
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  chunks_[v] = c;
  return c;
}

Mix_Chunk* MixerBackend::chunk(Theme t) {
  auto it = themes_.find(t);
  if (it != themes_.end()) return it->second;
  std::vector<std::uint8_t> bytes = wav(render_theme(t, rate_), rate_);
  Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  themes_[t] = c;
  return c;
}

int MixerBackend::free_channel() const {
  for (int ch = 0; ch < kChannels; ++ch)
    if (!Mix_Playing(ch)) return ch;
  return -1;
}

void MixerBackend::play(const SoundSource& source, const std::string& clip) {
  const bool main = clip == source.clip;
  if (main) stop(source);
  const Voice v = voice_for(clip);
  const Theme theme = theme_for(main && !source.theme.empty() ? source.theme : clip);
  Mix_Chunk* c = v == Voice::music ? chunk(theme) : chunk(v);
  if (!c) return;
  const int ch = free_channel();
  if (ch < 0) return;  // every channel busy: the sound is dropped
  fading_[ch] = false;
  // The audio thread last read this channel's voice state while the channel was still playing,
  // under the device's lock; taking that lock (which unregistering does) before the state is
  // written again orders the two, and the free channel has no effects left to drop.
  Mix_UnregisterAllEffects(ch);
  // The channel's effects go on before it plays, so no buffer is heard without them. A channel
  // that stops drops its effects, so each new sound registers them again.
  const bool engine = v == Voice::engine;
  const bool effects = format_ == AUDIO_S16SYS || format_ == AUDIO_F32SYS;
  if (engine && effects) {
    if (!engines_[ch]) engines_[ch] = std::make_unique<EngineVoice>();
    EngineVoice& e = *engines_[ch];
    e.oscillator = EngineOscillator(rate_, source.design);
    e.format = format_;
    e.channels = device_channels_;
    e.load = source.load;
    Mix_RegisterEffect(ch, engine_effect, nullptr, &e);
  }
  // A one-shot plays the clip as it was made: only a source's own sound follows its parameters.
  const bool shaped = is_shaped(v) && effects && main;
  if (shaped) {
    shaped_[ch] = std::make_unique<ShapedVoice>(v, rate_, format_, device_channels_);
    shaped_[ch]->follow(source);
    Mix_RegisterEffect(ch, shaped_effect, nullptr, shaped_[ch].get());
  }
  if (effects) {
    if (!ramps_[ch]) ramps_[ch] = std::make_unique<Ramp>();
    Ramp& r = *ramps_[ch];
    r.format = format_;
    r.channels = device_channels_;
    r.step = 1.0f / (kFadeSeconds * static_cast<float>(rate_));
    // A source's own sound (an engine, a skid) fades in; a one-shot keeps its attack.
    r.gain = main ? 0.0f : 1.0f;
    r.target = 1;
    r.silent = false;
    r.ear_glide = 1 - std::exp(-1 / (0.03f * static_cast<float>(rate_)));
    r.share = mix_share(v);
    Mix_RegisterEffect(ch, ramp_effect, nullptr, &r);
  }
  channels_[ch] = {engine::Ref<const SoundSource>(&source), main, engine && effects, shaped,
                   v == Voice::music && main ? static_cast<int>(theme) : -1};
  motion_[ch] = {};
  place(ch, source, true);
  Mix_Volume(ch, mixer_volume(source));
  // The nitro's burn is held for as long as the boost lasts, whatever its clip's length.
  const bool held = main && (source.loop || (shaped && v == Voice::nitro));
  if (Mix_PlayChannel(ch, c, held ? -1 : 0) != ch) channels_[ch] = {};
}

void MixerBackend::place(int ch, const SoundSource& source, bool at_once) {
  Placement where;
  float pitch = 1;
  if (source.spatial && listener_.placed) {
    where = audio::place(listener_, source.object().position(), source.reference_distance);
    Motion& m = motion_[ch];
    const double now = source.time().time;
    if (at_once || m.distance < 0) {
      m = {where.distance, now, 0};
    } else if (now > m.time) {
      const float moved = m.distance - where.distance;
      // A jump is the listener cutting to another camera, not motion.
      if (std::fabs(moved) < 30) m.closing += (moved / static_cast<float>(now - m.time) - m.closing) * 0.3f;
      m.distance = where.distance;
      m.time = now;
    }
    pitch = doppler_ratio(m.closing);
  }
  if (Ramp* r = ramps_[ch].get()) {
    r->ear_target[0] = where.left;
    r->ear_target[1] = where.right;
    if (at_once) r->ear = {where.left, where.right};
  }
  if (channels_[ch].engine && engines_[ch])
    engines_[ch]->target = engine_firing_frequency(source.rpm, source.pitch, source.design) * pitch;
}

// Drops the channel's tie to its source at once, so update no longer changes its volume, and
// leaves the sound to fade; a channel without a ramp halts here.
void MixerBackend::fade_out(int ch) {
  channels_[ch] = {};
  if (!ramps_[ch]) {
    Mix_HaltChannel(ch);
    return;
  }
  ramps_[ch]->target = 0;
  fading_[ch] = true;
}

void MixerBackend::stop(const SoundSource& source) {
  for (int ch = 0; ch < kChannels; ++ch)
    if (channels_[ch].main && channels_[ch].source.get() == &source) fade_out(ch);
}

void MixerBackend::update() {
  std::vector<const SoundSource*> retuned;  // music whose theme changed, started again after the walk
  for (int ch = 0; ch < kChannels; ++ch) {
    if (fading_[ch] && (!Mix_Playing(ch) || ramps_[ch]->silent)) {
      Mix_HaltChannel(ch);
      fading_[ch] = false;
    }
    Playing& p = channels_[ch];
    if (!p.source.was_set()) continue;
    if (!Mix_Playing(ch)) {
      p = {};
      continue;
    }
    const SoundSource* s = p.source.get();
    if (!s || !s->is_active_and_enabled()) {
      fade_out(ch);
      continue;
    }
    Mix_Volume(ch, mixer_volume(*s));
    if (p.engine && engines_[ch]) engines_[ch]->load = s->load;
    place(ch, *s, false);
    if (p.shaped && shaped_[ch]) shaped_[ch]->follow(*s);
    if (p.theme >= 0 && static_cast<int>(theme_for(s->theme.empty() ? s->clip : s->theme)) != p.theme)
      retuned.push_back(s);
  }
  for (const SoundSource* s : retuned) play(*s, s->clip);
}

int MixerBackend::voices_playing() const {
  int n = 0;
  for (int ch = 0; ch < kChannels; ++ch)
    if (Mix_Playing(ch) && !fading_[ch]) ++n;
  return n;
}

}  // namespace audio
