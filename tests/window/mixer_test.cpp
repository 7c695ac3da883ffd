// The window's sound backend, on SDL's silent audio driver: one voice per source's own clip,
// one-shots that overlap, and sounds that end with their source.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/audio/levels.h"
#include "platform/audio/mixer_backend.h"
#include "tests/support/fixture.h"

namespace {

class Mixer : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    mixer = audio::MixerBackend::open(&error);
    if (!mixer) GTEST_SKIP() << "no audio device: " << error;
    audio::install_backend(mixer.get());
  }
  void TearDown() override {
    audio::install_backend(nullptr);
    mixer.reset();
    SDL_Quit();
  }
  audio::SoundSource& source(const std::string& clip, bool loop = false) {
    auto& s = world().create_object("Source").add_component<audio::SoundSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
  }
  std::unique_ptr<audio::MixerBackend> mixer;
};

TEST_F(Mixer, PlayRestartsTheSourcesVoiceAndOneShotsOverlap) {
  auto& music = source("menu music", true);
  music.Play();
  music.Play();
  EXPECT_EQ(mixer->voices_playing(), 1);
  music.PlayOneShot("click");
  music.PlayOneShot("click");
  EXPECT_EQ(mixer->voices_playing(), 3);
  music.Stop();  // stops the loop, not the one-shots
  EXPECT_EQ(mixer->voices_playing(), 2);
}

TEST_F(Mixer, VolumeAndMuteFollowTheSource) {
  auto& hum = source("engine", true);
  hum.volume = 0.5f;
  hum.Play();
  int ch = -1;
  for (int k = 0; k < audio::MixerBackend::kChannels; ++k)
    if (Mix_Playing(k)) ch = k;
  ASSERT_GE(ch, 0);
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
  hum.mute = true;
  mixer->update();
  EXPECT_EQ(Mix_Volume(ch, -1), 0);
  hum.mute = false;
  hum.volume = 7;  // out of range: as loud as it goes, no louder
  mixer->update();
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME);
}

TEST_F(Mixer, ASourceThatGoesAwayFallsSilent) {
  auto& skid = source("skid", true);
  auto& other = source("engine", true);
  skid.Play();
  other.Play();
  EXPECT_EQ(mixer->voices_playing(), 2);
  world().destroy(skid.object());
  frames(1);
  other.object().set_active(false);
  mixer->update();
  EXPECT_EQ(mixer->voices_playing(), 0);
}

TEST_F(Mixer, TooManySoundsAreDroppedNotQueued) {
  auto& s = source("click");
  for (int k = 0; k < audio::MixerBackend::kChannels + 8; ++k) s.PlayOneShot("tone " + std::to_string(k));
  EXPECT_EQ(mixer->voices_playing(), audio::MixerBackend::kChannels);
}

// The same backend on the disk driver, which writes what the device would play to a file at
// the pace a device plays it.
class Recording : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    file = std::filesystem::temp_directory_path() / ("mixer_test_" + std::to_string(getpid()) + ".raw");
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    mixer = audio::MixerBackend::open(&error);
    if (!mixer) GTEST_SKIP() << "no disk audio: " << error;
    Mix_QuerySpec(&rate, &format, &channels);
    audio::install_backend(mixer.get());
  }
  void TearDown() override {
    audio::install_backend(nullptr);
    mixer.reset();
    SDL_Quit();
    std::filesystem::remove(file);
  }
  audio::SoundSource& source(const std::string& clip, bool loop = true) {
    auto& s = world().create_object("Source").add_component<audio::SoundSource>();
    s.clip = clip;
    s.loop = loop;
    return s;
  }
  // Lets the device play on for a while, the backend updated each frame as the window does.
  void play_for(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      mixer->update();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  // Closes the device and reads back what it played.
  std::vector<float> recorded() {
    audio::install_backend(nullptr);
    mixer.reset();
    SDL_Quit();
    return audio::read_recording(file.string(), format);
  }
  std::filesystem::path file;
  std::unique_ptr<audio::MixerBackend> mixer;
  int rate = 0, channels = 0;
  Uint16 format = 0;
};

TEST_F(Recording, EverySoundAtOnceAtFullVolumeStaysUnderMinusOneDecibel) {
  for (int car = 0; car < 4; ++car) {
    auto& engine = source("engine");
    engine.pitch = 1.5f + car;
    engine.Play();
    source("skid").Play();
  }
  source("race music").Play();
  auto& effects = source("nitro", false);
  for (int k = 0; k < 6; ++k) {
    effects.PlayOneShot("nitro");
    effects.PlayOneShot("crash");
    play_for(0.05);
  }
  play_for(0.2);
  audio::Levels l = audio::measure_levels(recorded());
  ASSERT_GT(l.samples, static_cast<std::size_t>(rate / 4));
  EXPECT_LE(l.peak_dbfs(), -1.0);
  EXPECT_EQ(l.clipped_share, 0);
  EXPECT_GT(l.peak, 0.3f);  // and it is not silence
}

TEST_F(Recording, HiddenSourcesFadeToSilenceAndComeBackWithoutAJump) {
  // Engines, whose wave is smooth enough that a jump in it can only be an edge of the sound.
  auto& engine = source("engine");
  auto& skid = source("engine");
  skid.pitch = 2.5f;
  engine.Play();
  skid.Play();
  play_for(0.25);
  engine.object().set_active(false);  // as a pause hides the car's sounds
  skid.object().set_active(false);
  play_for(0.4);
  EXPECT_EQ(mixer->voices_playing(), 0);
  engine.object().set_active(true);
  skid.object().set_active(true);
  engine.Play();
  skid.Play();
  play_for(0.25);
  std::vector<float> s = recorded();
  ASSERT_GT(s.size(), static_cast<std::size_t>(rate / 2 * channels));
  // Somewhere in the middle there was a stretch of silence, well past the fade (a loaded
  // machine may run the device behind the clock, so not all of the pause).
  std::size_t longest = 0, run = 0;
  float largest_step = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    run = s[i] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
    if (i >= static_cast<std::size_t>(channels))
      largest_step = std::max(largest_step, std::fabs(s[i] - s[i - channels]));
  }
  EXPECT_GT(longest, static_cast<std::size_t>(rate / 20 * channels));
  // Cut off or started at once, a voice jumps by its whole level from one sample to the next.
  EXPECT_LT(largest_step, 0.08f);
}

}  // namespace
