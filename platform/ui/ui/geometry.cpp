/*
 * Converts colours between their hex text form and four bytes, and gives the length of a vector.
 * Text that formatColor writes can be read back by parseColor to the same colour.
 */
#include "ui/geometry.h"

#include <cmath>
#include <cstdio>

namespace ui {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> parseColor(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    // Alpha starts at 255, so the forms without an alpha part come out opaque.
    std::uint8_t v[4] = {255, 255, 255, 255};
    if (text.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            int d = hexDigit(text[i]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 repeats the digit: 8 becomes 136, which is hex 88, and f becomes
            // 255.
            v[i] = static_cast<std::uint8_t>(d * 17);
        }
    } else if (text.size() == 6 || text.size() == 8) {
        for (std::size_t i = 0; i < text.size() / 2; ++i) {
            int hi = hexDigit(text[2 * i]);
            int lo = hexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    } else {
        return std::nullopt;
    }
    return Color{v[0], v[1], v[2], v[3]};
}

std::string formatColor(Color c) {
    // The longest text is nine characters plus the terminator.
    char buf[16];
    if (c.a == 255)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace ui
