#pragma once
// The developer's language tool: fills the string entries of a UI strings
// document (<resources><string name=...>) line by line from a plain text of
// translations, or copies entries by name from one language to another, and
// saves the result into its output folder, never anywhere else.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace langtool {

class LanguageTool {
public:
    // The output folder (the setting "languageToolPath" by default).
    std::filesystem::path path;
    // Text resources: the UI strings document to fill, and the lines (or, for
    // SetLanguage, the target document).
    std::string file_1 = "Chinese";
    std::string file_2 = "Japan";

    // Writes path/<file_1>.xml: entry k of the "string" elements takes line k
    // (trimmed) unless that line is blank. Returns the file written.
    std::optional<std::filesystem::path> TxtAddXml();
    // Logs the text of every "string" entry of file_1, one per line; returns it.
    std::string ReadText();
    // Copies each entry of file_2 from the entry of file_1 with the same name
    // (the last one when several match) and writes path/<file_2>.xml.
    std::optional<std::filesystem::path> SetLanguage();

    // The output file for a resource name; nothing (and a log line) when the
    // name could leave the output folder.
    std::optional<std::filesystem::path> outputFile(const std::string& name) const;

    static std::vector<std::string> splitLines(const std::string& text);
    static std::string trim(const std::string& s);
};

}  // namespace langtool
