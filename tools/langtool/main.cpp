// tailwag-langtool: the developer's language tool.
//
//   tailwag-langtool [--assets DIR] [--out DIR] [--xml NAME] [--lines NAME] [txt-add-xml | read-text | set-language]
//
// Resources are read from DIR/text/ (default: the game's assets); the result
// goes into the output folder (default: the setting "languageToolPath",
// relative to the working directory).
#include <iostream>
#include <string>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "language_tool.h"

namespace {
int usage() {
    std::cerr << "usage: tailwag-langtool [--assets DIR] [--out DIR] [--xml NAME] [--lines NAME] "
                 "[txt-add-xml | read-text | set-language]\n";
    return 2;
}
}  // namespace

int run(int argc, char** argv) {
    std::filesystem::path assets = TAILWAG_ASSETS_DIR;
    std::string out;
    std::string command = "txt-add-xml";
    langtool::LanguageTool tool;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tailwag-langtool: " << a << " needs a value\n";
                std::exit(usage());
            }
            return argv[++i];
        };
        if (a == "--assets") assets = value();
        else if (a == "--out") out = value();
        else if (a == "--xml") tool.file_1 = value();
        else if (a == "--lines") tool.file_2 = value();
        else if (a == "txt-add-xml" || a == "read-text" || a == "set-language") command = a;
        else return usage();
    }
    engine::Log::setEcho(true);
    engine::Resources::setRoot(assets);
    engine::Settings::load(assets / "settings.json");
    tool.path = out.empty() ? engine::Settings::get("languageToolPath") : out;
    if (command == "read-text") return tool.ReadText().empty() ? 1 : 0;
    auto written = command == "set-language" ? tool.SetLanguage() : tool.TxtAddXml();
    if (!written) return 1;
    std::cout << written->string() << "\n";
    return 0;
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tailwag-langtool: " << e.what() << "\n";
        return 1;
    }
}
