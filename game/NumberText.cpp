// How the game writes a number as text: plain decimal, "." as the point, whatever the user's locale.
#include "game/NumberText.h"

#include <charconv>

namespace zelqorin {

// std::to_chars never consults the C or C++ locale, unlike printf and iostreams.
std::string numberText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return {buffer, result.ptr};
}

std::string numberText(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

} // namespace zelqorin
