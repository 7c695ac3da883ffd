#pragma once
// How values print, wherever a person reads them (the console's `print`, the inspector): the
// same text `print` shows is what `expect` compares non-numbers with, so a value printed once
// can be pasted into an expectation.
#include <string>

#include "platform/engine/value.h"

namespace engine {

// Fixed notation, at most 6 decimals, trailing zeros dropped, never "-0".
std::string format_number(double d);
std::string format_value(const Value& v);
// A component prints as its object's path, a colon and its class, which reads back as a REF.
std::string component_path(const Component& c);

}  // namespace engine
