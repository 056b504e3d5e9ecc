/*
 * Changes the entries of a UI strings document in memory and stores the result as one XML file in
 * the output folder. TxtAddXml and SetLanguage take the same path: outputFile settles the target
 * before anything is loaded, resource and parse bring in the texts, and save writes the changed
 * tree. A step that fails logs the reason and ends the run with an empty result. The target is
 * touched only by the rename at the end of save, so a failed run leaves an existing file as it
 * was. ReadText uses just the loading half.
 */
#include "language_tool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include <pugixml.hpp>

#include "engine/log.h"
#include "engine/resources.h"

namespace langtool {

namespace {
// The default flags drop comments and the XML declaration; with these two added, both are still
// there when the document is saved again.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration;

// Accepts a single path component only. A NUL is refused too, since it would cut the name short in
// the system calls that take a C string.
bool safeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::optional<std::string> resource(const std::string& name) {
    auto text = engine::Resources::loadText(name);
    if (!text) engine::Log::error("langtool: no text resource \"" + name + "\"");
    return text;
}

// Also makes sure of the "resources" root, so callers can walk it without a check of their own.
bool parse(pugi::xml_document& doc, const std::string& text, const std::string& name) {
    auto r = doc.load_string(text.c_str(), kParse);
    if (!r) {
        engine::Log::error("langtool: \"" + name + "\" is not XML: " + r.description());
        return false;
    }
    if (!doc.child("resources")) {
        engine::Log::error("langtool: \"" + name + "\" has no \"resources\" element");
        return false;
    }
    return true;
}

// Written to a temp file in the output folder, then renamed over the target:
// a reader sees the old or the new file, and a link (hard or symbolic, even one
// that appears meanwhile) at the target's name is replaced, never written through.
std::optional<std::filesystem::path> save(const pugi::xml_document& doc, const std::filesystem::path& file) {
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        engine::Log::error("langtool: cannot create " + file.parent_path().string() + ": " + ec.message());
        return std::nullopt;
    }
    std::ostringstream bytes;
    doc.save(bytes, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string data = bytes.str();
    // In the target's own folder, because a rename works only within one file system. mkostemp
    // replaces the X characters in place, so tmp holds the real name afterwards.
    std::string tmp = (file.parent_path() / ".langtool-XXXXXX").string();
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        engine::Log::error("langtool: cannot create a temporary file in " + file.parent_path().string() + ": " +
                           std::strerror(errno));
        return std::nullopt;
    }
    std::size_t done = 0;
    bool ok = true;
    // write may take only part of the data, so done moves on by what was accepted. A call
    // interrupted by a signal is simply repeated.
    while (ok && done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that the new name does not appear while its data is still
    // unwritten.
    ok = ok && ::fsync(fd) == 0;
    // close stands on the left so that it runs even after an earlier failure; otherwise the
    // descriptor would leak.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) {
        // Copied before unlink, which may overwrite errno.
        const std::string why = std::strerror(errno);
        ::unlink(tmp.c_str());
        engine::Log::error("langtool: could not write " + file.string() + ": " + why);
        return std::nullopt;
    }
    engine::Log::info("langtool: wrote " + file.string());
    return file;
}

// The longest file name most file systems take, in bytes.
constexpr std::size_t kMaxName = 255;

// A UTF-8 white-space character at i (ASCII, U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000, and the byte-order mark U+FEFF): its length, else 0.
std::size_t spaceAt(const std::string& s, std::size_t i) {
    // Reads as 0 past the end, so the tests below can look ahead near the end of the text without
    // bounds checks. The cast keeps bytes from 0x80 up from turning negative where char is signed.
    const auto b = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = b(i);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c == 0xC2 && (b(i + 1) == 0x85 || b(i + 1) == 0xA0)) return 2;
    if (c == 0xE1 && b(i + 1) == 0x9A && b(i + 2) == 0x80) return 3;
    if (c == 0xE2 && b(i + 1) == 0x80) {
        // After E2 80 the third byte minus 0x80 is the offset from U+2000: 0x8A is U+200A and 0xA8
        // is U+2028.
        const unsigned d = b(i + 2);
        if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
    }
    if (c == 0xE2 && b(i + 1) == 0x81 && b(i + 2) == 0x9F) return 3;
    if (c == 0xE3 && b(i + 1) == 0x80 && b(i + 2) == 0x80) return 3;
    if (c == 0xEF && b(i + 1) == 0xBB && b(i + 2) == 0xBF) return 3;
    return 0;
}
}  // namespace

// Gives one line more than there are newlines, so "a\nb\n" becomes "a", "b" and an empty line, and
// an empty text one empty line. Carriage returns stay in the lines; TxtAddXml trims them off.
std::vector<std::string> LanguageTool::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        auto nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Both ends are found by scanning forwards, since spaceAt recognises a character only from its
// first byte. For " a b " the start is 1 and the end 4, which leaves "a b". When all is white
// space, the end stays at the start and the result is empty.
std::string LanguageTool::trim(const std::string& s) {
    std::size_t b = 0;
    while (b < s.size())
        if (std::size_t n = spaceAt(s, b)) b += n;
        else break;
    // From the end: find the last character that is not white space.
    std::size_t e = b, i = b;
    while (i < s.size()) {
        if (std::size_t n = spaceAt(s, i)) {
            i += n;
            continue;
        }
        // Steps over a whole character, the first byte and then its continuation bytes (10xxxxxx),
        // so that spaceAt is never asked in the middle of one.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        e = i;
    }
    return s.substr(b, e - b);
}

std::optional<std::filesystem::path> LanguageTool::outputFile(const std::string& name) const {
    if (!safeName(name)) {
        engine::Log::error("langtool: \"" + name + "\" is not a plain file name; nothing is written");
        return std::nullopt;
    }
    if (path.empty()) {
        engine::Log::error("langtool: no output folder is set (setting \"languageToolPath\")");
        return std::nullopt;
    }
    // The 4 is for ".xml", which leaves 251 bytes for the name.
    if (name.size() + 4 > kMaxName) {
        engine::Log::error("langtool: the file name for \"" + name.substr(0, 40) + "...\" is longer than " +
                           std::to_string(kMaxName) + " bytes; nothing is written");
        return std::nullopt;
    }
    // The file must land directly in the folder, also through links.
    std::error_code ec;
    // Resolves links in the part that exists and accepts a folder that is still to be created. If
    // that fails, the absolute path, tidied as text, is used instead.
    auto folder = std::filesystem::weakly_canonical(path, ec);
    if (ec) folder = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) {
        engine::Log::error("langtool: the output folder " + path.string() + " cannot be used: " + ec.message());
        return std::nullopt;
    }
    // Resolved in the same way as the folder, so that comparing its parent with the folder is
    // meaningful.
    auto file = std::filesystem::weakly_canonical(folder / (name + ".xml"), ec);
    // A link in the folder (even a dangling one) is refused; the write replaces the name anyway.
    std::error_code linkEc;
    // Looks at the link itself and not at its target: a link to another file in the same folder
    // would pass the parent check. It has its own error code so as not to overwrite the one from
    // the line above.
    const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(folder / (name + ".xml"), linkEc));
    if (ec || link || file.parent_path() != folder) {
        engine::Log::error("langtool: " + (folder / (name + ".xml")).string() + " leaves the output folder; nothing is written");
        return std::nullopt;
    }
    return file;
}

std::optional<std::filesystem::path> LanguageTool::TxtAddXml() {
    // Computed afresh on every run: the folder setting itself never changes.
    auto out = outputFile(file_1);
    if (!out) return std::nullopt;
    auto lineText = resource(file_2);
    auto xmlText = resource(file_1);
    if (!lineText || !xmlText) return std::nullopt;
    const auto lines = splitLines(*lineText);
    pugi::xml_document doc;
    if (!parse(doc, *xmlText, file_1)) return std::nullopt;
    auto resources = doc.child("resources");
    std::size_t nodes = 0;
    // Counts comments and other nodes as well as the "string" elements, and serves only the log;
    // it may be larger than the final k.
    for (auto n = resources.first_child(); n; n = n.next_sibling()) ++nodes;

    engine::Log::info(*lineText);
    engine::Log::info(std::to_string(lines.size()));
    engine::Log::info("...........");
    engine::Log::info(std::to_string(nodes));
    std::size_t k = 0;
    for (auto n = resources.first_child(); n; n = n.next_sibling()) {
        // Other nodes are skipped without using up a line, so comments between the entries do not
        // shift the pairing.
        if (n.type() != pugi::node_element || std::string(n.name()) != "string") continue;
        engine::Log::info("......." + std::to_string(k));
        // Entries beyond the last line keep their text, and surplus lines are ignored. With the
        // lines "A", "", "C" and four entries, entries 0 and 2 change while 1 and 3 stay.
        if (k < lines.size()) {
            // A blank line (white space only, a lone carriage return) keeps the entry.
            const std::string line = trim(lines[k]);
            if (!line.empty()) n.text().set(line.c_str());
        }
        // Moves on for a blank line too, so that line k always belongs to entry k.
        ++k;
    }
    engine::Log::info("......................" + std::to_string(k));
    return save(doc, *out);
}

// A resource that cannot be loaded or parsed gives an empty text, the same as a document without
// entries; the log tells the cases apart.
std::string LanguageTool::ReadText() {
    auto xmlText = resource(file_1);
    if (!xmlText) return {};
    pugi::xml_document doc;
    if (!parse(doc, *xmlText, file_1)) return {};
    std::string all;
    for (auto s : doc.child("resources").children("string")) all += std::string(s.text().get()) + "\n";
    engine::Log::info(all);
    return all;
}

// file_2 names both the document that is changed and the file that is written, while file_1 is
// only read.
std::optional<std::filesystem::path> LanguageTool::SetLanguage() {
    auto out = outputFile(file_2);
    if (!out) return std::nullopt;
    auto sourceText = resource(file_1);
    auto targetText = resource(file_2);
    if (!sourceText || !targetText) return std::nullopt;
    pugi::xml_document source;
    pugi::xml_document target;
    if (!parse(source, *sourceText, file_1) || !parse(target, *targetText, file_2)) return std::nullopt;
    for (auto t : target.child("resources").children("string")) {
        pugi::xml_node match;
        for (auto s : source.child("resources").children("string"))
            if (std::string(s.attribute("name").value()) == t.attribute("name").value()) match = s;
        // An entry with no counterpart in the source keeps its own text, and source entries that
        // the target lacks are not added.
        if (match) t.text().set(match.text().get());
    }
    return save(target, *out);
}

}  // namespace langtool
