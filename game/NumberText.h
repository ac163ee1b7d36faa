// How the game writes a number as text: plain decimal, "." as the point, whatever the user's locale.
#pragma once

#include <string>

namespace zelqorin {

// At most seven significant digits, no trailing zeros, no point for whole values: 13.57, 13.5, 13, 0.07.
std::string numberText(float value);
std::string numberText(int value);

} // namespace zelqorin
