// The window's sound backend, on SDL's silent audio driver: one voice per source's own clip,
// one-shots that overlap, and sounds that end with their source.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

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

}  // namespace
