// Panel transitions, the back chain and the small generic operations of the garage.
#include "game/ads/AdsManagerNew.h"
#include "game/garage/CanvasManager.h"
#include "game/online/FileLoader.h"
#include "game/online/GernalFuntions.h"
#include "platform/anim/tween.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/net/links.h"
#include "platform/prefs/store.h"

using garage::active;
using garage::play;
using garage::show;

void CanvasManager::Play() {
  show(Mainpanel, false);
  show(CarSelectionpanel, true);
  show(Levelpanel, false);
  play("Play");
}

// Only the choice is stored here, as a position in Cars; the race scene is loaded later, from the
// chapter panel that opens now.
void CanvasManager::CarSelect() {
  prefs::set_int("selectedcar", CarIndex);
  show(CarSelectionpanel, false);
  show(ChapterPanel, true);
  play("CarSelect");
}

// Like the five openers after it, this hides the car selection panel while its own panel is up.
// Back depends on that: it tests CarSelectionpanel before the part panels, so if both were active,
// Back would go to the main panel and leave the part panel open.
void CanvasManager::Engine() {
  show(Enginepanel, true);
  show(CarSelectionpanel, false);
  play("ButtonClick");
}
void CanvasManager::Chamber() {
  show(Chamberpanel, true);
  show(CarSelectionpanel, false);
  play("ButtonClick");
}
void CanvasManager::Suspension() {
  show(Suspensionpanel, true);
  show(CarSelectionpanel, false);
  play("ButtonClick");
}
void CanvasManager::Rims() {
  show(Rimpanel, true);
  show(CarSelectionpanel, false);
  play("ButtonClick");
}
void CanvasManager::Paint() {
  show(Paintpanel, true);
  show(CarSelectionpanel, false);
  play("ButtonClick");
}
void CanvasManager::Neon() {
  show(Neonpanel, true);
  show(CarSelectionpanel, false);
  play("ButtonClick");
}

// One press closes one layer, and the order of the tests decides which one: level lists, daily
// reward, settings, chapters, car selection, part panels. With none of them active the player is
// on the main panel, and the press asks about quitting. BuyEngine and SaveSettings also end here,
// so their panel closes by the same tests.
void CanvasManager::Back() {
  for (const auto& p : LevelSelectionpanel)
    if (active(p)) {
      Back1();
      return;
    }
  if (active(DailyRewardPanel)) {
    show(DailyRewardPanel, false);
    return;
  }
  if (active(SettingPanel)) {
    show(SettingPanel, false);
    return;
  }
  if (active(ChapterPanel)) {
    show(ChapterPanel, false);
    // SelectChapter flattens this panel to zero z scale, so it is put back to full size even while
    // hidden; the next CarSelect only activates it.
    restore_chapter_panel();
    show(CarSelectionpanel, true);
    return;
  }
  if (active(CarSelectionpanel)) {
    show(CarSelectionpanel, false);
    show(Mainpanel, true);
    return;
  }
  for (const Object* p : {&Enginepanel, &Suspensionpanel, &Neonpanel, &Chamberpanel, &Paintpanel, &Rimpanel})
    if (active(*p)) {
      show(*p, false);
      show(CarSelectionpanel, true);
      return;
    }
  engine::log("Quit");
  show(ExitPanel, true);
  if (auto* ads = AdsManagerNew::instance.get()) ads->ShowIntersialOrvex();
}

// Full size again; a shrink still running from a recent SelectChapter would otherwise finish
// afterwards and hide the panel that Back just brought back.
void CanvasManager::restore_chapter_panel() {
  if (!ChapterPanel) return;
  // Cancelled before the scale is set, as a shrink still running would overwrite the new value.
  anim::cancel_all(*ChapterPanel);
  ChapterPanel->set_local_scale(engine::Vec3(1));
}

// Hides every level list, whichever was open, and brings the chapters back. With no lists assigned
// nothing changes, since the chapter panel is shown inside the loop.
void CanvasManager::Back1() {
  for (const auto& p : LevelSelectionpanel) {
    show(ChapterPanel, true);
    restore_chapter_panel();
    show(p, false);
  }
}

void CanvasManager::Exitno() {
  show(ExitPanel, false);
  if (auto* ads = AdsManagerNew::instance.get()) ads->Hide();
}

void CanvasManager::Exityes() {
  world().request_quit();
}

void CanvasManager::OpenPanel(engine::SceneObject* panel) {
  if (panel) panel->set_active(true);
}

void CanvasManager::ClosePanel(engine::SceneObject* panel) {
  if (panel) panel->set_active(false);
}

void CanvasManager::OpenURL(const std::string& url) {
  net::open_url(world(), url);
  play("ButtonClick");
}

void CanvasManager::Redirect() {
  if (!GernalFuntions::RequestUpdate) FileLoader::start_for(*this);
  // The garage leaves the permission set: every press while it holds shows the popup again.
  if (GernalFuntions::PopupPermission && croosspromo) {
    engine::World& w = world();
    w.build([&] { croosspromo.make(w, nullptr); });
  }
}

// Loads the same build index as SetEnvironmentCapetown, but without starting the waitload screen.
void CanvasManager::sceneload() {
  world().load_scene(4);
}

// An empty field leaves the panel open and the stored name untouched.
void CanvasManager::PanelForPlayerName() {
  if (!PlayerNameInputField || PlayerNameInputField->text.empty()) return;
  // The name is kept as the player typed it; it is only ever shown, never interpreted.
  prefs::set_string("PlayerName", PlayerNameInputField->text);
  PlayerName = prefs::get_string("PlayerName", "");
  show(NamePanel, false);
}
