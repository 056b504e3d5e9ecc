// The UI strings of a language: any bytes as the string source, every key it
// names looked up, and a few package items whose texts use those keys built
// with them (as the game does after a language change).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "fuzz_support.h"
#include "ui/package.h"
#include "ui/root.h"

namespace {

// Text key -> the items (package, item) that show it.
using KeyItems = std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>>;

KeyItems& keyItems() {
    static KeyItems map = [] {
        KeyItems m;
        ui::Packages::setAssetsRoot(TAILWAG_ASSETS_DIR);
        for (const char* name : {"UIQuillor", "RulesFit"}) {
            ui::Package* p = ui::Packages::add(name);
            if (!p) continue;
            for (const auto* item : p->items())
                for (const auto& child : item->children)
                    if (child.text) m[child.text->key].emplace_back(name, item->name);
        }
        return m;
    }();
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const KeyItems& items = keyItems();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const bool ok = ui::Packages::setStringSourceText(xml);

    pugi::xml_document doc;
    if (ok && doc.load_buffer(xml.data(), xml.size())) {
        int built = 0;
        for (pugi::xml_node s : doc.child("resources").children("string")) {
            const char* key = s.attribute("name").value();
            if (s.attribute("name")) fuzz::check(ui::Packages::lookupString(key).has_value(), "a named string is found");
            auto it = items.find(std::string_view(key));
            if (it == items.end() || built >= 3) continue;
            for (const auto& [package, item] : it->second) {
                if (built++ >= 3) break;
                if (auto o = ui::create(package, item)) o->dispose();
            }
        }
    }
    ui::Packages::clearStringSource();
    ui::root().reset();
    return 0;
}
