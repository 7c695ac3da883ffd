#pragma once
// The engine's note as the car drives: it climbs through each gear and drops at the change.
// The car sets its engine sound's parameters from it; the sound layer only plays them.
namespace audio {
class SoundSource;
}

namespace vehicle {

inline constexpr float kIdleRpm = 900;

// The engine's revolutions over idle at a speed (km/h, either way): 1 at a standstill.
float engine_pitch(float speed_kmh);

// Gives the engine sound its pitch, revolutions and load (the throttle, 0 to 1) for this frame.
void tune_engine_sound(audio::SoundSource& sound, float speed_kmh, float throttle);

}  // namespace vehicle
