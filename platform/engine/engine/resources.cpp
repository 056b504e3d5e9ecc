/*
 * Reads text files below one root folder that the whole process shares, so setRoot has to come
 * before the first read. Both loaders refuse names that could lead out of the root and then go
 * through slurp, which logs an unreadable file and strips a byte-order mark. A file that does not
 * exist is logged by loadText only; readFile just returns nothing.
 */
#include "engine/resources.h"

#include "engine/files.h"
#include "engine/log.h"

namespace engine {
namespace {
std::filesystem::path& rootPath() {
    static std::filesystem::path p;
    return p;
}

// Nothing when the file is missing; a file there that cannot be used is said by name.
std::optional<std::string> slurp(const std::filesystem::path& p, bool* present = nullptr) {
    FileRead r = readSmallFile(p);
    if (present) *present = r.status != ReadStatus::Missing;
    if (r.status != ReadStatus::Ok) {
        if (r.status != ReadStatus::Missing) Log::error(p.string() + ": cannot be read: " + r.reason);
        return std::nullopt;
    }
    std::string s = std::move(r.bytes);
    // A byte-order mark is not part of the text.
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    return s;
}

// Keeps a name to a single path element; "a..b" is refused too, since any double dot counts.
bool safeName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}
}  // namespace

void Resources::setRoot(std::filesystem::path root) { rootPath() = std::move(root); }
const std::filesystem::path& Resources::root() { return rootPath(); }

std::optional<std::string> Resources::loadText(std::string_view name) {
    if (safeName(name)) {
        // The order is the priority: "menu.json" hides "menu.xml". A file that exists but cannot
        // be read ends the search as well.
        for (const char* ext : {".json", ".xml", ".txt"}) {
            auto p = rootPath() / "text" / (std::string(name) + ext);
            bool present = false;
            if (auto s = slurp(p, &present)) return s;
            if (present) return std::nullopt;  // said already, by file
        }
    }
    Log::error("text resource not found: " + std::string(name));
    return std::nullopt;
}

std::optional<std::string> Resources::readFile(std::string_view relative) {
    std::filesystem::path rel(relative);
    if (rel.is_absolute()) return std::nullopt;
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    return slurp(rootPath() / rel);
}

}  // namespace engine
