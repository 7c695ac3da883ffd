#include "app/screen.h"
#include "game/race/lap.h"
