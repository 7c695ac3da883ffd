#pragma once
// The sounds of a car's tyres and body: how the car sets the parameters of its skid, ground
// and impact sounds from what its wheels and body met. The sound layer only plays them.
#include <array>

#include "platform/vehicle/vehicle.h"

class btDispatcher;
class btRigidBody;

namespace audio {
class SoundSource;
}

namespace vehicle {

// Adds to `so_far` what `body` met in the step that just ran: the impulses of its contacts and
// how fast it slid along what it touched. The wheels' raycasts are no contacts and do not count.
void read_contacts(const btDispatcher& dispatcher, const btRigidBody& body, ContactReading& so_far);

// The skid sound's slip and skid: the most any tyre on the ground slides sideways, and lengthways.
void tune_skid_sound(audio::SoundSource& sound, const std::array<WheelState, 4>& wheels);

// The ground sound's rolling speed and surface: what most of the wheels on the ground stand on
// (`surfaces` 0 paved, 1 gravel, 2 snow, one per wheel, -1 for one in the air). True when some
// wheel rolls off the paved road at more than a walk.
bool tune_ground_sound(audio::SoundSource& sound, float speed_ms, const std::array<int, 4>& surfaces);

// The impact sound's knock and bump (the blows of fixed things and of other cars, over the car's
// mass: the change of speed they gave) and scrape. True when the body touched something hard
// enough to hear.
bool tune_impact_sound(audio::SoundSource& sound, const ContactReading& contact, float mass);

}  // namespace vehicle
