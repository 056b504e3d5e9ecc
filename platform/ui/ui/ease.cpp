/*
 * Maps progress from 0 to 1 onto easing curves that start at 0 and end at 1, and converts between
 * curves and their names through one table.
 */
#include "ui/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace ui {

namespace {
constexpr std::array<std::pair<Ease, std::string_view>, 10> kNames{{
    {Ease::Linear, "linear"},
    {Ease::QuadIn, "quadIn"},
    {Ease::QuadOut, "quadOut"},
    {Ease::QuadInOut, "quadInOut"},
    {Ease::CubicIn, "cubicIn"},
    {Ease::CubicOut, "cubicOut"},
    {Ease::CubicInOut, "cubicInOut"},
    {Ease::SineIn, "sineIn"},
    {Ease::SineOut, "sineOut"},
    {Ease::SineInOut, "sineInOut"},
}};
}  // namespace

double applyEase(Ease ease, double t) {
    // Progress beyond the ends is held there, so an overshooting time gives exactly the start or
    // end input.
    t = std::clamp(t, 0.0, 1.0);
    constexpr double pi = std::numbers::pi;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return t * t;
        case Ease::QuadOut: return t * (2 - t);
        // Both halves meet at 0.5; at 0.75 the second gives -1 + 2.5 * 0.75 = 0.875.
        case Ease::QuadInOut: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::CubicIn: return t * t * t;
        case Ease::CubicOut: {
            double u = t - 1;
            return u * u * u + 1;
        }
        case Ease::CubicInOut: return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::SineIn: return 1 - std::cos(t * pi / 2);
        case Ease::SineOut: return std::sin(t * pi / 2);
        case Ease::SineInOut: return -(std::cos(pi * t) - 1) / 2;
    }
    return t;
}

// The match is exact, including case; an unknown name gives nullopt, leaving the fallback to the
// caller.
std::optional<Ease> parseEase(std::string_view name) {
    for (auto& [e, n] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

std::string_view easeName(Ease ease) {
    for (auto& [e, n] : kNames)
        if (e == ease) return n;
    return "linear";
}

}  // namespace ui
