#include <vector>

#include "platform/high/high.h"
#include "platform/low/low.h"
