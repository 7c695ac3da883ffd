#include "game/race/lap.h"
#include "scenes/race_scenes.h"
