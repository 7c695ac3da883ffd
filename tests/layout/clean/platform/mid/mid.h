#pragma once
#include "platform/low/low.h"
#include "platform/mid/other.h"
