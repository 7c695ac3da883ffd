#include "platform/low/low.h"
#include "platform/mid/mid.h"
