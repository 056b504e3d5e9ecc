#pragma once
// What every fuzz target shares: a scratch folder that lives as long as the
// process, and a quiet log whose history does not grow from input to input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace fuzz {

// A private folder under /dev/shm where there is one (the targets write files
// at every input), else under the system's temporary folder.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "tailwag-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        std::filesystem::path made = tmpl;
        static const std::string keep = made.string();
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(keep, e);
        });
        return made;
    }();
    return dir;
}

// Empties a folder below the scratch folder (made if missing) and returns it.
inline std::filesystem::path freshFolder(std::string_view name) {
    auto dir = scratch() / std::string(name);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A broken promise of the code under test: says which, then stops like a crash.
inline void check(bool ok, std::string_view what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// The runner keeps its stores in the system's temporary folder; there, every
// write is synced to disk. Point it at the scratch folder.
inline void tempInScratch() { ::setenv("TMPDIR", scratch().c_str(), 1); }

// The runner reports on std::cout and std::cerr; a fuzz run reads none of it.
inline void silenceStreams() {
    std::cout.rdbuf(nullptr);
    std::cerr.rdbuf(nullptr);
}

inline void quietLog() {
    engine::Log::setEcho(false);
    engine::Log::clearHistory();
}

}  // namespace fuzz
