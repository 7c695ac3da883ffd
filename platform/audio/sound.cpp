/*
 * Starts and stops scene sounds through one process-wide backend. A source keeps its own play
 * count and playing flag, then hands itself to whatever backend() returns, so the backend can read
 * its current parameters. With nothing installed, that is a recorder which keeps a bounded list of
 * what was played.
 */
#include "platform/audio/sound.h"

#include "platform/engine/reflect.h"
#include "platform/engine/scene_object.h"

namespace audio {

namespace {
Backend* installed = nullptr;
}

Backend& backend() {
  static RecordingBackend recording;
  return installed ? *installed : recording;
}

void install_backend(Backend* b) {
  // Only the pointer is kept, so the caller still owns the backend and must install null or
  // another before destroying it.
  installed = b;
}

void RecordingBackend::play(const SoundSource& source, const std::string& clip) {
  // Some sources start a sound every frame; keep the recent history only.
  constexpr std::size_t kKeep = 1024;
  // At 1024 records the oldest 512 go at once, so the cost of shifting the rest is paid once in
  // 512 plays rather than on every one.
  if (played.size() >= kKeep) played.erase(played.begin(), played.begin() + kKeep / 2);
  played.push_back({source.object().path(), clip, source.volume});
}

void SoundSource::Play() {
  if (!is_active_and_enabled()) return;
  ++plays;
  isPlaying = true;
  backend().play(*this, clip);
}

void SoundSource::Stop() {
  isPlaying = false;
  backend().stop(*this);
}

// Counts as a play but leaves `clip` and `isPlaying` alone, so a one-shot does not disturb the
// state of the source's main sound.
void SoundSource::PlayOneShot(const std::string& clip_name) {
  if (!is_active_and_enabled()) return;
  ++plays;
  backend().play(*this, clip_name);
}

void SoundSource::on_created() {
  if (playOnAwake) Play();
}

ENGINE_REFLECT(SoundSource) {
  t.field("clip", &SoundSource::clip)
      .field("volume", &SoundSource::volume)
      .field("pitch", &SoundSource::pitch)
      .field("rpm", &SoundSource::rpm)
      .field("load", &SoundSource::load)
      .field("design", &SoundSource::design)
      .field("spatial", &SoundSource::spatial)
      .field("reference_distance", &SoundSource::reference_distance)
      .field("slip", &SoundSource::slip)
      .field("skid", &SoundSource::skid)
      .field("theme", &SoundSource::theme)
      .field("rolling", &SoundSource::rolling)
      .field("surface", &SoundSource::surface)
      .field("impulse", &SoundSource::impulse)
      .field("scrape", &SoundSource::scrape)
      .field("bump", &SoundSource::bump)
      .field("burn", &SoundSource::burn)
      .field("loop", &SoundSource::loop)
      .field("mute", &SoundSource::mute)
      .field("plays", &SoundSource::plays)
      .field("isPlaying", &SoundSource::isPlaying)
      .op("Play", &SoundSource::Play)
      .op("Stop", &SoundSource::Stop);
}

}  // namespace audio
