#pragma once
// What the scene binds to the lap line's trigger for one car. The trigger's enter and exit for
// that car's tag come here, and OnLap fires only for a crossing in the course direction that
// takes the car further round than it has been: a car that crosses the line backwards, or noses
// in and backs out again, owes the line that crossing, and its next forward crossing pays it
// back without counting. A forward crossing counts the moment the car enters the line, as the
// trigger's own event would.
#include "game/race/GameManager.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class LapLineCrossing : public engine::Component {
  ENGINE_COMPONENT(LapLineCrossing)
  engine::Ref<engine::SceneObject> line;  // the lap line; its forward is the course direction
  engine::Ref<engine::SceneObject> car;   // the car the trigger's tag stands for
  engine::Ref<GameManager> obj;           // when `car` is empty: the player's car
  engine::Event OnLap;

  int crossings = 0;  // forward crossings less backward ones since the start
  int laps = 0;       // crossings that fired OnLap: the most `crossings` has been

  void Enter();
  void Exit();

 private:
  engine::SceneObject* the_car() const;
  // Metres past the line in the course direction (negative: short of it).
  float past_line(const engine::SceneObject& c) const;

  bool inside_ = false;
  bool entered_short_ = false;  // came in from the side short of the line, driving forwards
};
