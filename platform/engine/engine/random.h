#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace engine {

// The game's random source; seedable so a run can be replayed.
class Random {
public:
    static void seed(std::uint64_t s);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    static std::mt19937_64& generator();
};

struct Guid {
    // Lower-case 8-4-4-4-12 hexadecimal, version 4.
    static std::string newText();
};

}  // namespace engine
