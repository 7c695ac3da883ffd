#include "game/race/LEVEL.h"
