#pragma once
// Named text resources from the assets folder: "<root>/text/<name>.json",
// ".xml" or ".txt". A missing one yields nothing and a log line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    static std::optional<std::string> loadText(std::string_view name);
    // Reads any file below the root; nothing for a path that leaves it.
    static std::optional<std::string> readFile(std::string_view relative);
};

}  // namespace engine
