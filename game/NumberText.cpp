// Numbers to text through std::to_chars, which no locale reaches.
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
