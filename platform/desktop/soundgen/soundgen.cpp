// Writes short placeholder clips, one per sound name of the game, and two
// gentle music loops, as 16-bit mono WAV files into the folder given.
// Every clip is different from the others (note and pattern come from the
// name's position in the list), so a player can tell the sounds apart.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

const char* const kEffects[] = {
    "UFOEffect", "bianda", "catsmoke", "clockDi", "daqieffect", "dianliu", "dog1", "dog2", "dogzhongdu", "door1",
    "door2", "eatapple", "end", "gua", "guangchangwu", "itemClicked", "jianxiaosheng", "jiao", "jiejiexiao",
    "kouxiangtang", "liefengStone", "luan", "mat", "over", "penwu", "pia", "qiangqiang", "qiqiu", "shache",
    "shaozi", "shit", "shuibei", "takepicture", "weiboluOK", "win", "wolf", "x"};

double noteHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Soft attack and release, no clicks at the ends.
double envelope(double t, double length, double attack, double release) {
    if (t < 0 || t >= length) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1;
    double r = release > 0 ? std::min(1.0, (length - t) / release) : 1;
    return a * r;
}

double wave(int shape, double phase) {
    double s = std::sin(phase);
    switch (shape) {
        case 1: return (2 / std::numbers::pi) * std::asin(s);                  // triangle
        case 2: return std::tanh(3 * s) * 0.7;                                  // soft square
        default: return s + 0.25 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);  // warm sine
    }
}

// One voice into the buffer: a tone from f0 to f1 (a chirp when they differ).
void voice(std::vector<double>& out, double start, double length, double f0, double f1, int shape, double gain,
           double vibrato = 0) {
    double phase = 0;
    auto first = static_cast<std::size_t>(start * kRate);
    auto count = static_cast<std::size_t>(length * kRate);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double k = t / length;
        double f = f0 * std::pow(f1 / f0, k) * (1 + vibrato * std::sin(kTau * 7 * t));
        phase += kTau * f / kRate;
        out[first + i] += gain * envelope(t, length, 0.008, std::min(0.08, length * 0.5)) * wave(shape, phase);
    }
}

std::vector<double> effect(int index) {
    // A pentatonic scale over two octaves; ten notes, then four patterns.
    static const int scale[] = {-9, -7, -5, -2, 0, 3, 5, 7, 10, 12};
    const double f = noteHz(scale[index % 10]);
    const int pattern = index / 10;
    const int shape = index % 3;
    std::vector<double> out;
    switch (pattern) {
        case 0:  // a single blip
            voice(out, 0, 0.16, f, f, shape, 0.5);
            break;
        case 1:  // a rising chirp
            voice(out, 0, 0.28, f * 0.75, f * 1.5, shape, 0.45);
            break;
        case 2:  // two notes up
            voice(out, 0, 0.12, f, f, shape, 0.45);
            voice(out, 0.12, 0.2, f * 1.5, f * 1.5, shape, 0.45);
            break;
        default:  // a falling chirp with a wobble
            voice(out, 0, 0.36, f * 1.6, f * 0.7, shape, 0.45, 0.02);
            break;
    }
    return out;
}

// A gentle loop of four chords; every note ends inside the loop so it joins seamlessly.
std::vector<double> music(const std::vector<std::vector<int>>& chords, double bpm, int melodyShift) {
    const double beat = 60.0 / bpm;
    const double bar = 4 * beat;
    std::vector<double> out(static_cast<std::size_t>(bar * static_cast<double>(chords.size()) * kRate), 0.0);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double t0 = static_cast<double>(c) * bar;
        for (int n : chords[c]) voice(out, t0, bar * 0.98, noteHz(n - 12), noteHz(n - 12), 1, 0.07);
        // An arpeggio over the chord, eighth notes.
        for (int e = 0; e < 8; ++e) {
            int n = chords[c][static_cast<std::size_t>(e % 3)] + (e >= 4 ? 12 : 0) + melodyShift;
            voice(out, t0 + e * beat / 2, beat / 2 * 0.9, noteHz(n), noteHz(n), 0, 0.09);
        }
    }
    return out;
}

bool writeWav(const std::filesystem::path& file, const std::vector<double>& samples) {
    std::ofstream o(file, std::ios::binary);
    if (!o) return false;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        o.put(static_cast<char>(v & 0xff));
        o.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    u32(36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    o.write("data", 4);
    u32(bytes);
    for (double s : samples) {
        double v = std::clamp(s, -1.0, 1.0) * 32767.0;
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))));
    }
    return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tailwag_soundgen OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int index = 0;
    bool ok = true;
    for (const char* name : kEffects) ok &= writeWav(dir / (std::string(name) + ".wav"), effect(index++));
    // Semitones from A4: C major I-vi-IV-V for the game, a slower minor turn for the end.
    ok &= writeWav(dir / "bgm.wav", music({{-9, -5, -2}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}}, 84, 12));
    ok &= writeWav(dir / "bgm2.wav", music({{0, 3, 7}, {-4, 0, 3}, {-9, -5, -2}, {-2, 2, 5}}, 66, 0));
    if (!ok) {
        std::cerr << "tailwag_soundgen: cannot write into " << dir.string() << "\n";
        return 1;
    }
    return 0;
}
