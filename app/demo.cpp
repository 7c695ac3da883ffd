/*
 * Holds the console script that a headless run plays when no script is given: it sets known coins
 * and progress, completes a race, doubles the reward and checks the stored values.
 */
#include "app/demo.h"

namespace app {

// The expect lines depend on the setpref lines: coins go from 0 to 1500, c1 and l1 from 1 to 2.
const char* const kDemoScript = R"(# A classic chapter race from start to result, played headless.
setpref int coin 0
setpref int selectedcar 2
setpref int c1 1
setpref int l1 1
print "cityracer headless demo: a classic chapter 1 race, level 2, with car 3"
scene Chapter1
print "scene:"
print scene
print "player's car:"
print GameManager.player.name
print "coins before the race:"
print pref coin
frames 30
call LEVEL.Levelcomplete()
print "level complete; the result panel opens a second later..."
wait 1
print "complete panel shown:"
print UIManager.comp_pannel.active
print "coins after the reward:"
print pref coin
press Canvas/"Complete Panel"/"Double Reward"
print "coins after the double reward:"
print pref coin
print "chapter 1 selected level and unlocked level (from 1 and 1):"
print pref c1
print pref l1
expect pref coin == 1500
expect pref c1 == 2
expect pref l1 == 2
print "demo finished: every check held"
)";

}  // namespace app
