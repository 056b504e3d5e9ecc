/*
 * A single 64-bit Mersenne Twister, seeded from the system's random device on first use, feeds
 * both the integer ranges and the identifier text, so a draw for either one moves the sequence on
 * for the other.
 */
#include "engine/random.h"

#include <cstdio>

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

void Random::seed(std::uint64_t s) { generator().seed(s); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(generator());
}

std::string Guid::newText() {
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(byte(Random::generator()));
    // Forces the high four bits to 4 and keeps the rest: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    // Forces the top two bits to 10, so this digit is 8, 9, a or b.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

}  // namespace engine
