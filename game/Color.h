// A 24-bit colour, as the game asks the window to paint text.
#pragma once

#include <cstdint>

namespace zelqorin {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kRed{255, 0, 0};

} // namespace zelqorin
