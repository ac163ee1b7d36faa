// Numbers to text from the exact decimal value of the float, with no library formatting that a locale could reach.
#include "game/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zelqorin {

namespace {

constexpr int kSignificant = 7;

// The exact value of a finite, positive float as decimal digits: value = digits × 10^-scale.
// A float is m × 2^e with m below 2^24 and e from -149 to 104, so at most 113 digits.
struct ExactDecimal {
    std::array<std::uint8_t, 128> digits{}; // least significant first
    int count = 0;
    int scale = 0;

    explicit ExactDecimal(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const int biased = static_cast<int>((bits >> 23) & 0xffu);
        std::uint32_t mantissa = bits & 0x7fffffu;
        int exponent = -149;
        if (biased != 0) {
            mantissa |= 0x800000u;
            exponent = biased - 150;
        }
        for (; mantissa != 0; mantissa /= 10) {
            digits[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(mantissa % 10);
        }
        // m × 2^e is m × 2^e exactly for e ≥ 0, and m × 5^-e × 10^e otherwise.
        const int factor = exponent >= 0 ? 2 : 5;
        for (int i = 0; i < std::abs(exponent); ++i) {
            multiplyBy(factor);
        }
        scale = exponent >= 0 ? 0 : -exponent;
    }

    void multiplyBy(int factor)
    {
        int carry = 0;
        for (int i = 0; i < count; ++i) {
            const int product = digits[static_cast<std::size_t>(i)] * factor + carry;
            digits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(product % 10);
            carry = product / 10;
        }
        for (; carry != 0; carry /= 10) {
            digits[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(carry % 10);
        }
    }

    // The i-th digit from the most significant one, 0 past the end.
    int leading(int i) const { return i < count ? digits[static_cast<std::size_t>(count - 1 - i)] : 0; }
};

} // namespace

// As printf's "%.7g" writes it in the C locale, and as std::to_chars does with
// chars_format::general and precision 7: rounded to seven significant digits, ties to even.
std::string numberText(float value)
{
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) {
        return text + "inf";
    }
    if (value == 0.0f) {
        return text + "0";
    }
    const ExactDecimal exact(std::fabs(value));

    std::array<int, kSignificant> kept{};
    for (int i = 0; i < kSignificant; ++i) {
        kept[static_cast<std::size_t>(i)] = exact.leading(i);
    }
    int power = exact.count - 1 - exact.scale; // of the leading digit
    const int next = exact.leading(kSignificant);
    bool beyond = false;
    for (int i = kSignificant + 1; i < exact.count && !beyond; ++i) {
        beyond = exact.leading(i) != 0;
    }
    if (next > 5 || (next == 5 && (beyond || kept.back() % 2 != 0))) {
        int i = kSignificant - 1;
        for (; i >= 0 && kept[static_cast<std::size_t>(i)] == 9; --i) {
            kept[static_cast<std::size_t>(i)] = 0;
        }
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            kept.front() = 1; // 9999999.5 and the like carry into a new leading digit
            ++power;
        }
    }
    int used = kSignificant;
    while (used > 1 && kept[static_cast<std::size_t>(used - 1)] == 0) {
        --used;
    }
    // The kept digits from one place to another, with 0s past the last one kept.
    const auto append = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            text += static_cast<char>('0' + (i < used ? kept[static_cast<std::size_t>(i)] : 0));
        }
    };

    const bool fixed = power >= -4 && power < kSignificant;
    if (fixed && power < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-power - 1), '0');
        append(0, used);
        return text;
    }
    // As many digits before the point as the leading digit's power says, or one before an exponent.
    const int point = fixed ? power + 1 : 1;
    append(0, point);
    if (used > point) {
        text += '.';
        append(point, used);
    }
    if (fixed) {
        return text;
    }
    text += power < 0 ? "e-" : "e+";
    const int magnitude = std::abs(power);
    if (magnitude < 10) {
        text += '0';
    }
    return text + numberText(magnitude);
}

std::string numberText(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

} // namespace zelqorin
