#include "language_tool.h"

#include <pugixml.hpp>

#include "engine/log.h"
#include "engine/resources.h"

namespace langtool {

namespace {
constexpr unsigned kParse = pugi::parse_default | pugi::parse_comments | pugi::parse_declaration;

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

std::optional<std::filesystem::path> save(const pugi::xml_document& doc, const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!doc.save_file(file.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
        engine::Log::error("langtool: could not write " + file.string());
        return std::nullopt;
    }
    engine::Log::info("langtool: wrote " + file.string());
    return file;
}
}  // namespace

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

std::string LanguageTool::trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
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
    // The file must land directly in the folder, also through links.
    std::error_code ec;
    auto folder = std::filesystem::weakly_canonical(path, ec);
    if (ec) folder = std::filesystem::absolute(path).lexically_normal();
    auto file = std::filesystem::weakly_canonical(folder / (name + ".xml"), ec);
    // A link in the folder (even a dangling one) would be written through.
    const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(folder / (name + ".xml")));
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
    for (auto n = resources.first_child(); n; n = n.next_sibling()) ++nodes;

    engine::Log::info(*lineText);
    engine::Log::info(std::to_string(lines.size()));
    engine::Log::info("...........");
    engine::Log::info(std::to_string(nodes));
    std::size_t k = 0;
    for (auto n = resources.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || std::string(n.name()) != "string") continue;
        engine::Log::info("......." + std::to_string(k));
        if (k < lines.size()) {
            // A blank line (white space only, a lone carriage return) keeps the entry.
            const std::string line = trim(lines[k]);
            if (!line.empty()) n.text().set(line.c_str());
        }
        ++k;
    }
    engine::Log::info("......................" + std::to_string(k));
    return save(doc, *out);
}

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
        if (match) t.text().set(match.text().get());
    }
    return save(target, *out);
}

}  // namespace langtool
