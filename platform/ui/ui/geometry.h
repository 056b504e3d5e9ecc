#pragma once
// Plain value types of the toolkit: points, rectangles, colours.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float length() const;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the far edges, so two touching rectangles never both contain a point.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    friend bool operator==(const Rect& a, const Rect& b) = default;
};

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    friend bool operator==(Color, Color) = default;
};

// "#rgb", "#rrggbb" or "#rrggbbaa"; nothing for anything else.
std::optional<Color> parseColor(std::string_view text);
std::string formatColor(Color c);

}  // namespace ui
