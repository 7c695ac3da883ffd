// The window's sound backend, on SDL's silent audio driver: one voice per source's own clip,
// one-shots that overlap, and sounds that end with their source.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/audio/levels.h"
#include "platform/audio/mixer_backend.h"
#include "platform/audio/themes.h"
#include "platform/vehicle/engine_note.h"
#include "tests/support/fixture.h"

namespace {

using engine::Vec3;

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

// How long the loops sounding on the mixer's channels are, in seconds.
std::vector<double> loops_sounding(int rate) {
  std::vector<double> out;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  const int sample = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  for (int ch = 0; ch < audio::MixerBackend::kChannels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch))
      out.push_back(static_cast<double>(Mix_GetChunk(ch)->alen) / sample / rate);
  return out;
}

TEST_F(Mixer, MusicPlaysTheThemeItsSourceAsksForAndChangesWhenItDoes) {
  auto& music = source("garage music", true);
  music.Play();
  const double menu = 8 * 4 * 60 / audio::song_of(audio::Theme::menu).bpm;
  const double london = 8 * 4 * 60 / audio::song_of(audio::Theme::london).bpm;
  ASSERT_EQ(loops_sounding(44100).size(), 1u);
  EXPECT_NEAR(loops_sounding(44100)[0], menu, 0.01);
  // A race asks the same source for its theme: the next update starts it in the music's stead.
  music.theme = "London";
  mixer->update();
  EXPECT_EQ(mixer->voices_playing(), 1);
  std::vector<double> loops = loops_sounding(44100);
  EXPECT_NE(std::find_if(loops.begin(), loops.end(), [&](double l) { return std::fabs(l - london) < 0.01; }),
            loops.end());
  music.theme.clear();
  mixer->update();
  loops = loops_sounding(44100);
  EXPECT_NE(std::find_if(loops.begin(), loops.end(), [&](double l) { return std::fabs(l - menu) < 0.01; }),
            loops.end());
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
  // Seconds of sound the device has written so far.
  double written() const {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    const double per_second = static_cast<double>(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return ec || per_second <= 0 ? 0 : static_cast<double>(bytes) / per_second;
  }
  // Lets the device play on for `seconds` of sound, the backend updated each frame as the window
  // does, `each_frame` first with the seconds played so far. Paced by what the device wrote, not
  // by the clock, so a loaded machine that runs the device behind hears the same.
  void play_for(double seconds, const std::function<void(double)>& each_frame = {}) {
    const double from = written();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(10 * seconds + 5);
    for (double played = 0; played < seconds && std::chrono::steady_clock::now() < give_up;
         played = written() - from) {
      if (each_frame) each_frame(played);
      mixer->update();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
  // Somewhere in the middle there was a stretch of silence: most of the pause, less the fade and
  // a buffer or two of the device's.
  std::size_t longest = 0, run = 0;
  float largest_step = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    run = s[i] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
    if (i >= static_cast<std::size_t>(channels))
      largest_step = std::max(largest_step, std::fabs(s[i] - s[i - channels]));
  }
  EXPECT_GT(longest, static_cast<std::size_t>(rate / 4 * channels));
  // Cut off or started at once, a voice jumps by its whole level from one sample to the next.
  EXPECT_LT(largest_step, 0.08f);
}

// One channel of interleaved samples.
std::vector<float> channel_of(const std::vector<float>& s, int channels, int c) {
  std::vector<float> out;
  for (std::size_t i = static_cast<std::size_t>(c); i < s.size(); i += static_cast<std::size_t>(channels))
    out.push_back(s[i]);
  return out;
}

// The power of `n` samples at one frequency (Goertzel's recurrence).
double power_at(const float* s, std::size_t n, double hz, int rate) {
  const double k = 2 * std::cos(6.283185307179586 * hz / rate);
  double a = 0, b = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double c = s[i] + k * a - b;
    b = a;
    a = c;
  }
  return a * a + b * b - k * a * b;
}

// The strongest frequency between `low` and `high` Hz in each stretch of `window` samples,
// a stretch every `hop` samples: for these engines, the firing frequency.
std::vector<double> pitch_track(const std::vector<float>& mono, int rate, double low, double high,
                                std::size_t window = 4096, std::size_t hop = 1024) {
  std::vector<double> track;
  for (std::size_t at = 0; at + window <= mono.size(); at += hop) {
    double best = 0, best_hz = 0, rms = 0;
    for (std::size_t i = at; i < at + window; ++i) rms += mono[i] * mono[i];
    if (rms < 1e-6 * static_cast<double>(window)) continue;  // the silence before the sound starts
    for (double hz = low; hz <= high; hz += 1.5) {
      const double p = power_at(mono.data() + at, window, hz, rate);
      if (p > best) best = p, best_hz = hz;
    }
    track.push_back(best_hz);
  }
  return track;
}

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST_F(Recording, TheEnginesNoteRisesWithTheSpeedAndDropsAtEachGearChange) {
  // A car pulling away at full throttle from a standstill to its top speed, its revolutions from
  // the gearbox of its design, the smooth six of the coupe.
  auto& engine = source("engine");
  engine.design = 1;
  const vehicle::Gearbox& box = vehicle::gearbox(1);
  vehicle::EngineNote note;
  const float top = 160;
  const double standing = 0.3, run = 3;
  note.tune(engine, 0, 1, top, 1.0f / 60);
  engine.Play();
  play_for(standing + run, [&](double t) {
    note.tune(engine, top * static_cast<float>(std::max(0.0, t - standing) / run), 1, top, 1.0f / 60);
  });
  std::vector<float> s = recorded();
  audio::Levels l = audio::measure_levels(s);
  EXPECT_EQ(l.clipped_share, 0);
  EXPECT_LE(l.peak_dbfs(), -1.0);
  const double idle_hz = box.idle_rpm / 60 * 3, redline_hz = box.redline / 60 * 3;  // six cylinders
  std::vector<double> f = pitch_track(channel_of(s, channels, 0), rate, 0.6 * idle_hz, 1.2 * redline_hz);
  ASSERT_GT(f.size(), 40u);
  // From idle at the start to near the redline in each gear.
  EXPECT_NEAR(f[2], idle_hz, 0.15 * idle_hz);
  EXPECT_GT(*std::max_element(f.begin(), f.end()), 0.85 * redline_hz);
  // Each change is a drop from a peak of the note by a fifteenth or more within a few stretches;
  // between the changes the note climbs.
  int drops = 0, rises = 0;
  for (std::size_t i = 3; i + 8 < f.size(); ++i) {
    const bool peak = f[i] == *std::max_element(f.begin() + static_cast<std::ptrdiff_t>(i - 3),
                                                f.begin() + static_cast<std::ptrdiff_t>(i + 4)) &&
                      f[i] > f[i - 1];
    if (peak && *std::min_element(f.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                  f.begin() + static_cast<std::ptrdiff_t>(i + 9)) < 0.935 * f[i])
      ++drops;
  }
  for (std::size_t i = 1; i < f.size(); ++i)
    if (f[i] > f[i - 1]) ++rises;
  EXPECT_GE(drops, box.gears - 2);
  EXPECT_LE(drops, box.gears - 1);
  EXPECT_GT(rises, static_cast<int>(f.size()) / 3);
}

TEST_F(Recording, APositionedEngineIsPannedFadedAndPitchedByHowItPasses) {
  // The listener at the origin facing +z: its right is +x. A car's engine on a steady note
  // drives past 5 m to the right at 40 m/s, from 60 m behind to 60 m ahead.
  mixer->set_listener({Vec3(0), Vec3(1, 0, 0), true});
  auto& engine = source("engine");
  engine.design = 1;
  engine.rpm = 3000;  // 150 Hz
  engine.spatial = true;
  engine.object().set_position(Vec3(5, 0, -60));
  engine.Play();
  play_for(3.0, [&](double t) {
    // The world's clock follows the sound's, so the car moves as fast as the sound says.
    const double behind = t - world().time().time;
    if (behind > 0) frames(1, behind);
    const float z = -60 + 40 * static_cast<float>(world().time().time);
    engine.object().set_position(Vec3(5, 0, std::min(z, 60.0f)));
  });
  std::vector<float> s = recorded();
  ASSERT_EQ(channels, 2);
  std::vector<float> left = channel_of(s, 2, 0), right = channel_of(s, 2, 1);
  // Loudest as it passes, and there on the right.
  const std::size_t window = 4096;
  double start = rms({right.begin(), right.begin() + static_cast<std::ptrdiff_t>(window)}), loudest = 0;
  std::size_t loudest_at = 0;
  for (std::size_t at = 0; at + window <= right.size(); at += window / 2) {
    const double r = rms({right.begin() + static_cast<std::ptrdiff_t>(at),
                          right.begin() + static_cast<std::ptrdiff_t>(at + window)});
    if (r > loudest) loudest = r, loudest_at = at;
  }
  EXPECT_GT(loudest, 4 * start);
  const double left_then = rms({left.begin() + static_cast<std::ptrdiff_t>(loudest_at),
                                left.begin() + static_cast<std::ptrdiff_t>(loudest_at + window)});
  EXPECT_GT(loudest, 2.5 * left_then);
  // Higher coming than going: the two sides of the pass lie a ratio of (343 + 40) / (343 - 40) apart.
  std::vector<double> f = pitch_track(right, rate, 100, 220);
  ASSERT_GT(f.size(), 20u);
  const double coming = f[f.size() / 6], going = f[f.size() - 1 - f.size() / 6];
  EXPECT_NEAR(coming / going, 383.0 / 303, 0.08) << coming << " Hz coming, " << going << " Hz going";
}

// The loudest sample of each 10 ms of a recording's first channel.
std::vector<float> peaks_per_10ms(const std::vector<float>& s, int rate, int channels) {
  const std::size_t window = static_cast<std::size_t>(rate / 100 * channels);
  std::vector<float> out;
  for (std::size_t at = 0; at + window <= s.size(); at += window) {
    float p = 0;
    for (std::size_t i = at; i < at + window; i += static_cast<std::size_t>(channels))
      p = std::max(p, std::fabs(s[i]));
    out.push_back(p);
  }
  return out;
}

TEST_F(Recording, AWallHitStandsOutOfTheEngineAsAShortKnock) {
  auto& engine = source("engine");
  engine.volume = 0.5f;
  auto& tyres = source("skid");
  tyres.slip = 6;  // a car sliding into the wall
  auto& body = source("impact");
  engine.Play();
  tyres.Play();
  body.Play();
  play_for(0.4);
  body.impulse = 8;  // the frame of the blow
  mixer->update();
  body.impulse = 0;
  play_for(0.6);
  std::vector<float> s = recorded();
  audio::Levels l = audio::measure_levels(s);
  EXPECT_EQ(l.clipped_share, 0);
  EXPECT_LE(l.peak_dbfs(), -1.0);
  std::vector<float> p = peaks_per_10ms(s, rate, channels);
  ASSERT_GT(p.size(), 60u);
  // The loudest 10 ms, after the sounds have faded in: the knock, well over the engine and the
  // tyres before it, reached from one window to the next, and gone again a third of a second on.
  const std::size_t hit = static_cast<std::size_t>(std::max_element(p.begin() + 10, p.end()) - p.begin());
  ASSERT_GT(hit, 12u);
  ASSERT_LT(hit + 30, p.size());
  float before = 0;
  for (std::size_t k = 10; k + 2 < hit; ++k) before = std::max(before, p[k]);
  EXPECT_GT(p[hit], 2 * before);  // 6 dB: the bed leaves the knock its room
  EXPECT_GT(p[hit], 2 * p[hit - 3]);
  EXPECT_LT(p[hit + 30], 1.2f * before);
}

}  // namespace
