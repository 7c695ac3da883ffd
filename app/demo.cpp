#include "app/demo.h"

namespace app {

const char* const kDemoScript = R"(# A classic chapter race from start to result.
setpref int coin 0
setpref int selectedcar 2
setpref int c1 1
setpref int l1 1
scene Chapter1
print "Racing in " 
print scene
print GameManager.player.name
frames 30
call LEVEL.Levelcomplete()
print "Level complete; the result panel opens a second later"
wait 1
print UIManager.comp_pannel.active
print pref coin
press Canvas/"Complete Panel"/"Double Reward"
print "After the double reward:"
print pref coin
print "Chapter 1 progress (selected level, unlocked level):"
print pref c1
print pref l1
expect pref coin == 1500
expect pref c1 == 2
expect pref l1 == 2
)";

}  // namespace app
