#pragma once
// Easing curves shared by transitions, gear tweens and position tweens.
#include <optional>
#include <string_view>

namespace ui {

enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, SineIn, SineOut, SineInOut };

// t in 0..1 (clamped) -> eased progress.
double applyEase(Ease ease, double t);
// "linear", "quadIn", "quadOut", "quadInOut", "cubicIn", ... "sineInOut"; nothing when unknown.
std::optional<Ease> parseEase(std::string_view name);
std::string_view easeName(Ease ease);

}  // namespace ui
