#pragma once
// The seven-day reward calendar. The first start of a cycle is remembered under "PlayDate";
// each start enables the claim button of the whole days passed since then, and the day's label
// counts down what is left of a 23:59:59 day measured from that first start. When the game is
// paused, seven daily reminders are asked of the local notification service.
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

class DailyRewardNew : public engine::Component {
  ENGINE_COMPONENT(DailyRewardNew)
  // 23:59:59, the length of a calendar day here.
  static constexpr double kDay = 23 * 3600 + 59 * 60 + 59;

  engine::DateTime startTime;
  engine::DateTime currentTime;
  double timer = kDay;    // time span, seconds
  double difference = 0;  // time span, seconds: now minus oldDate at start
  engine::DateTime oldDate;
  std::string stringDate;
  std::vector<engine::Ref<ui::Label>> ShowTime;   // 7: label k counts down on day k
  std::vector<engine::Ref<ui::Button>> ClaimBtn;  // 7: claim buttons of days 1 to 7
  engine::Ref<engine::SceneObject> DailyRewardPanel;

  void on_created() override;
  void on_start() override;
  void on_frame() override;
  void on_app_pause(bool pause) override;
  void on_app_quit() override;

  void Claim();

  // Whole days since the cycle's start, truncated toward zero; set at start.
  int day() const { return day_; }

 private:
  int day_ = 0;
};
