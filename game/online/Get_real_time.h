#pragma once
// The menu's clock and its three chained gift countdowns (daily gift, then daily reward, then
// gold gift). The clock starts as the device's local time and takes the web time service's
// answer when one arrives; each countdown shows hours, minutes and seconds left on its label
// and, when it runs out, makes its gift button pressable and moves the chain on in the store.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

class Get_real_time : public engine::Component {
  ENGINE_COMPONENT(Get_real_time)

  // The shape of the time service's answer.
  struct TimeData {
    std::string date_time;
  };

  static inline engine::Ref<Get_real_time> instance;
  float g_hour = 0, g_min = 0, g_sec = 0;
  float Dr_hour = 0, Dr_min = 0, Dr_sec = 0;
  float dg_hour = 0, dg_min = 0, dg_sec = 0;
  // 1: daily reward, 2: daily gift, 3: gold gift; 4 to 7 are not used.
  engine::Ref<ui::Button> daily_rward1, daily_rward2, daily_rward3, daily_rward4, daily_rward5, daily_rward6,
      daily_rward7;
  // 1: daily gift countdown, 2: daily reward countdown, 3: gold gift countdown; 4 to 7 unused.
  engine::Ref<ui::Label> Day1Text, Day2Text, Day3Text, Day4Text, Day5Text, Day6Text, Day7Text;
  const std::string api_url;
  bool istimeloaded = false;
  engine::DateTime current_datetime;

  Get_real_time();

  void on_created() override;
  void on_start() override;
  void on_frame() override;

  engine::Routine getrealtime_from_api();
  // The service's date and time from the answer's "date_time" text; null when it is not one.
  std::optional<engine::DateTime> ParseDateTime(const std::string& datetime);
  void Set_daily_gifttime();
  void Set_dailrewardtime();
  void Set_goldtime();
  int gethours();
  int getmin();
  int getsec();
  engine::DateTime getcurrenttime();
  static Get_real_time* Instance() { return instance.get(); }

 private:
  template <class RunOut>
  void tick(float& h, float& m, float& s, ui::Label* label, RunOut run_out);
};
