#pragma once
// Plain value types of the toolkit: points, rectangles, colours.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A picture of colour emoji glyphs in a frame of w x h units, drawn scaled to
// fit its object's box keeping the frame's aspect and centred, over an
// optional shape that fills the box.
struct PictureGlyph {
    std::string glyph;
    float x = 0.5f, y = 0.5f;  // centre, frame units
    float size = 1;            // cell height, frame units
    bool flip = false;
    float rotation = 0;  // degrees, clockwise
    float alpha = 1;
    friend bool operator==(const PictureGlyph&, const PictureGlyph&) = default;
};

struct Picture {
    enum class Shape { None, Rect, Round, Ellipse };
    float w = 1, h = 1;
    std::vector<PictureGlyph> glyphs;
    Shape shape = Shape::None;
    Color color{0, 0, 0, 0};
    friend bool operator==(const Picture&, const Picture&) = default;
};

// "#rgb", "#rrggbb" or "#rrggbbaa"; nothing for anything else.
std::optional<Color> parseColor(std::string_view text);
std::string formatColor(Color c);

}  // namespace ui
