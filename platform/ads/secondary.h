#pragma once
// The secondary ad network: set up once with a game identifier, then asked by placement
// whether a video is ready and told to show it. After set-up the network keeps the default
// placement and "rewardedVideo" loaded by itself, trying again after a miss and loading again
// after each show. Listener events run on the frame loop.
//
//   auto& net = ads::secondary(world);
//   net.Initialize(gameId);
//   if (net.IsReady("rewardedVideo")) net.Show("rewardedVideo");
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/event.h"

namespace engine {
class World;
}

namespace ads {

enum class ShowResult { Failed, Skipped, Finished };

class SecondaryNetwork {
 public:
  static constexpr const char* kDefaultPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  explicit SecondaryNetwork(engine::World& world) : world_(world) {}

  // Later calls (with any identifier) change nothing: the network is set up once a process.
  void Initialize(const std::string& gameId);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return game_id_; }

  // Ready: loaded, the device online and the network filling.
  bool IsReady() const { return IsReady(kDefaultPlacement); }
  bool IsReady(std::string_view placementId) const;
  // A placement that is not ready shows nothing and reports Failed.
  void Show() { Show(kDefaultPlacement); }
  void Show(std::string_view placementId);

  engine::EventOf<std::string> onReady, onStart;
  engine::EventOf<std::string, ShowResult> onFinish;
  engine::EventOf<std::string, std::string> onError;

 private:
  enum class State { loading, ready, showing };
  struct Placement {
    State state = State::loading;
    unsigned attempt = 0;
  };
  void load(const std::string& placement, double delay);

  engine::World& world_;
  bool initialized_ = false;
  std::string game_id_;
  std::map<std::string, Placement, std::less<>> placements_;
};

SecondaryNetwork& secondary(engine::World& world);

}  // namespace ads
