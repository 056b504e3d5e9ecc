// Prints the item files of UI packages in the compact form
// (docs/package-format.md): defaults left out, one child, controller, page
// action, label or track key per line, everything else inline.
//
//   tailwag-pkgfmt [--check] <package folder>...
//
// The package must load; the printed form is loaded again and must describe
// exactly the same items, else nothing is written. Templates and the files
// that add to their instances are left as written. Only files whose text
// changes are written. With --check nothing is written: the files that are
// not in the compact form are listed and the exit status is 1.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/package_desc.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace ui::desc;

namespace {

// Canonical member order per kind of object; members not listed keep their order after these.
const std::map<std::string, std::vector<std::string>>& orders() {
    // Built on the first call and shared afterwards. The strings passed as a kind in this file
    // must have an entry here, because ordered() looks them up with at(), which throws for an
    // unknown kind.
    static const std::map<std::string, std::vector<std::string>> o{
        {"item",
         {"template", "id", "name", "kind", "size", "label", "picture", "caption", "opaque", "base", "extension", "branches", "button", "slider",
          "movieclip", "controllers", "children", "transitions"}},
        {"child",
         {"name", "kind", "item", "part", "xy", "size", "pivot", "pivotAsAnchor", "rotation", "scale", "alpha", "visible",
          "touchable", "grayed", "label", "picture", "caption", "text", "loader", "graph", "movieclip", "list", "branches", "gears"}},
        {"controller", {"name", "pages", "selected", "actions"}},
        {"action", {"to", "from", "play", "stop", "times", "delay"}},
        {"transition", {"name", "duration", "autoPlay", "autoPlayTimes", "autoPlayDelay", "labels", "tracks"}},
        {"label", {"name", "time"}},
        {"track", {"target", "property", "keys"}},
        {"key", {"time", "value", "ease"}},
        {"text", {"value", "key", "font", "size", "color", "align", "valign", "singleLine"}},
        {"loader", {"url", "align", "valign", "fill"}},
        {"graph", {"shape", "color"}},
        {"movieclip", {"frames", "fps", "playing"}},
        {"list", {"layout", "spacing", "slot", "lineCount", "defaultItem", "items"}},
        {"gears", {"display", "xy", "look"}},
        {"gear", {"controller", "pages", "values", "tween"}},
        {"tween", {"duration", "ease"}},
    };
    return o;
}

// Copies the listed members first, in table order, then appends the rest in the order they had.
// Only this level is sorted; nested objects keep their order unless the caller passes them through
// here too. For kind "label", {"time": 1, "x": 2, "name": "a"} becomes name, time, x. A value that
// is not an object comes back unchanged.
json ordered(const json& j, const std::string& kind) {
    if (!j.is_object()) return j;
    json out = json::object();
    for (const std::string& k : orders().at(kind))
        if (j.contains(k)) out[k] = j.at(k);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!out.contains(it.key())) out[it.key()] = it.value();
    return out;
}

// Numbers are compared by value, so a written 1.0 matches a default of 1. The library's own
// comparison treats mixed integers and floats inside arrays the same way, so [1.0, 1.0] also
// matches [1, 1].
bool same(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    return a == b;
}

// Removes `key` from `j` when it holds `def`.
void drop(json& j, const char* key, const json& def) {
    // find() gives end() for a missing key and also when j is not an object, so callers need not
    // test for either.
    auto it = j.find(key);
    if (it != j.end() && same(*it, def)) j.erase(it);
}

// Removes an empty array or object; an empty string, a null or a number stays. Call it after the
// contents have been reduced, since that is what may have emptied the container.
void dropEmpty(json& j, const char* key) {
    auto it = j.find(key);
    if (it != j.end() && (it->is_array() || it->is_object()) && it->empty()) j.erase(it);
}

// A child's block of one kind without its defaults, its keys in the package's
// order; the block goes when nothing is left in it.
void compactBlock(json& c, const char* block, const json& defaults) {
    if (!c.contains(block)) return;
    json& b = c[block];
    for (auto& [key, def] : defaults.items()) drop(b, key.c_str(), def);
    // The block name doubles as the kind for ordered(), so a new block needs an entry of the same
    // name in orders().
    b = ordered(b, block);
    dropEmpty(c, block);
}

// A page list of one page is written as the page.
void onePage(json& j, const char* key) {
    // ["up"] becomes "up"; an empty list or one of two or more pages stays a list. The element is
    // copied out first because it lives inside the array it replaces.
    auto it = j.find(key);
    if (it != j.end() && it->is_array() && it->size() == 1) *it = json((*it)[0]);
}

const ItemDesc* ref(const PackageDesc& pkg, const std::string& r) {
    if (r.rfind("ui://", 0) == 0) {
        auto id = itemIdFromUrl(r, pkg.id);
        return id ? pkg.findItemById(*id) : nullptr;
    }
    return pkg.findItem(r);
}

// Works on its own copy of the child and returns the reduced one. The defaults below have to agree
// with those of the package reader: if one differs, the reread in formatPackage() describes
// another child and nothing is written.
json compactChild(json c, const PackageDesc& pkg, const ItemDesc& item) {
    const std::string name = c.value("name", "");
    const ItemDesc* target = c.contains("item") ? ref(pkg, c["item"].get<std::string>()) : nullptr;
    // The kind is left out when the referenced item is found. normalised() clears kindFromItem, so
    // this removal does not count as a change of the item.
    if (target) c.erase("kind");
    // A child with a part keeps its xy even when it is [0, 0].
    if (!c.contains("part")) drop(c, "xy", json::array({0, 0}));
    // The default size is that of the referenced item, or 100 by 100 without one. For a target of
    // 64 by 32, a written [64, 32] goes and [100, 100] stays. normalised() fills in missing sizes
    // by the same rule, so change both together.
    json defSize = target ? json::array({target->size.x, target->size.y}) : json::array({100, 100});
    drop(c, "size", defSize);
    drop(c, "pivot", json::array({0, 0}));
    drop(c, "pivotAsAnchor", false);
    drop(c, "rotation", 0);
    drop(c, "scale", json::array({1, 1}));
    drop(c, "alpha", 1);
    drop(c, "visible", true);
    drop(c, "touchable", true);
    drop(c, "grayed", false);
    drop(c, "label", "");
    // The default text key is built from the item id and the child name: in an item with id "ab1",
    // a child "title" loses the key "ab1-title" but keeps any other. Each inner pair starts with a
    // string, so the braces form a JSON object rather than an array.
    compactBlock(c, "text", {{"value", ""}, {"key", item.id + "-" + name}, {"font", ""}, {"size", 24},
                             {"color", "#000000"}, {"align", "left"}, {"valign", "top"}, {"singleLine", false}});
    compactBlock(c, "loader", {{"url", ""}, {"align", "left"}, {"valign", "top"}, {"fill", "none"}});
    compactBlock(c, "graph", {{"shape", "rect"}, {"color", "#00000000"}});
    compactBlock(c, "movieclip", {{"frames", 1}, {"fps", 12}, {"playing", true}});
    if (c.contains("list")) {
        json& l = c["list"];
        drop(l, "layout", "column");
        drop(l, "spacing", json::array({0, 0}));
        drop(l, "slot", json::array({0, 0}));
        drop(l, "lineCount", 0);
        drop(l, "defaultItem", "");
        if (l.contains("items"))
            for (json& li : l["items"]) {
                // A list entry's name is dropped when it equals the name of the item it refers to.
                // Without a resolved item there is nothing to compare with, and the name stays.
                const ItemDesc* t = li.contains("item") ? ref(pkg, li["item"].get<std::string>()) : nullptr;
                if (t) drop(li, "name", t->name);
            }
        // The order matters: emptied items go first, so that a list left with nothing else can be
        // removed as a whole below.
        dropEmpty(l, "items");
        l = ordered(l, "list");
        dropEmpty(c, "list");
    }
    dropEmpty(c, "branches");
    if (c.contains("gears")) {
        json& g = c["gears"];
        // Members of g are changed in place but not added or removed during the loop, so the
        // iterator stays valid.
        for (auto it = g.begin(); it != g.end(); ++it) {
            json& gear = it.value();
            if (gear.contains("pages")) onePage(gear, "pages");
            if (gear.contains("tween")) {
                json& t = gear["tween"];
                if (t.is_object()) {
                    drop(t, "duration", 0.3);
                    drop(t, "ease", "quadOut");
                    // A tween object with only default values shrinks to true, which still says
                    // that there is a tween. So duration 0.3 with ease "quadOut" becomes true,
                    // while duration 0.5 with the same ease becomes {"duration": 0.5}.
                    t = t.empty() ? json(true) : ordered(t, "tween");
                }
                // Comes after the object case and removes just a plain false, so the true produced
                // above survives.
                drop(gear, "tween", false);
            }
            gear = ordered(gear, "gear");
        }
        g = ordered(g, "gears");
        dropEmpty(c, "gears");
    }
    return ordered(c, "child");
}

// Reduces the item from the inside out: nested objects lose their defaults and are sorted first,
// then emptied containers are dropped, and the item's own members are sorted last. The JSON is
// what gets printed; item is the loaded description of the same file, used for values the JSON may
// leave out.
json compactItem(json j, const PackageDesc& pkg, const ItemDesc& item) {
    drop(j, "label", "");
    drop(j, "opaque", false);
    dropEmpty(j, "branches");
    if (j.contains("button")) {
        drop(j["button"], "title", "");
        drop(j["button"], "icon", "");
        dropEmpty(j, "button");
    }
    if (j.contains("slider")) {
        json& s = j["slider"];
        drop(s, "min", 0);
        drop(s, "max", 100);
        // The default value is the slider's minimum, taken from the loaded item because min may be
        // absent from the JSON or have just been dropped. With min 10, a value of 10 goes and a
        // value of 0 stays.
        drop(s, "value", item.slider.min);
        dropEmpty(j, "slider");
    }
    if (j.contains("movieclip")) {
        json& m = j["movieclip"];
        drop(m, "frames", 1);
        drop(m, "fps", 12);
        drop(m, "playing", true);
        m = ordered(m, "movieclip");
        dropEmpty(j, "movieclip");
    }
    if (j.contains("controllers"))
        for (json& c : j["controllers"]) {
            drop(c, "selected", 0);
            if (c.contains("actions"))
                for (json& a : c["actions"]) {
                    onePage(a, "to");
                    onePage(a, "from");
                    drop(a, "times", 1);
                    drop(a, "delay", 0);
                    a = ordered(a, "action");
                }
            dropEmpty(c, "actions");
            c = ordered(c, "controller");
        }
    if (j.contains("children"))
        for (json& c : j["children"]) c = compactChild(c, pkg, item);
    if (j.contains("transitions"))
        for (json& t : j["transitions"]) {
            drop(t, "autoPlay", false);
            drop(t, "autoPlayTimes", 1);
            drop(t, "autoPlayDelay", 0);
            if (t.contains("labels"))
                for (json& l : t["labels"]) l = ordered(l, "label");
            if (t.contains("tracks"))
                for (json& tr : t["tracks"]) {
                    if (tr.contains("keys"))
                        for (json& k : tr["keys"]) {
                            drop(k, "ease", "linear");
                            k = ordered(k, "key");
                        }
                    tr = ordered(tr, "track");
                }
            dropEmpty(t, "labels");
            dropEmpty(t, "tracks");
            t = ordered(t, "transition");
        }
    // These lists are dropped only when they hold no elements; an element reduced to {} still
    // counts and keeps its list.
    dropEmpty(j, "controllers");
    dropEmpty(j, "children");
    dropEmpty(j, "transitions");
    return ordered(j, "item");
}

// ---- printing ----

std::string inlineText(const json& j) {
    // Writes a value on one line with a space after each colon and comma, as in {"name": "bg",
    // "xy": [4, 8]}, which dump() without an indent would print without spaces. Keys go through
    // dump() to be quoted and escaped.
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) s += ", ";
            first = false;
            s += json(it.key()).dump() + ": " + inlineText(it.value());
        }
        return s + "}";
    }
    if (j.is_array()) {
        std::string s = "[";
        for (std::size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + inlineText(j[i]);
        return s + "]";
    }
    return j.dump();
}

// Arrays printed one element per line, by the kind of object holding them.
const std::vector<std::string>& brokenKeys(const std::string& kind) {
    static const std::map<std::string, std::vector<std::string>> k{
        {"item", {"controllers", "children", "transitions"}},
        {"controller", {"actions"}},
        {"transition", {"labels", "tracks"}},
        {"track", {"keys"}},
    };
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::vector<std::string> none;
    auto it = k.find(kind);
    return it == k.end() ? none : it->second;
}

// Names the kind of the elements in a broken list, which print() needs to break their own lists in
// turn. The fallback serves "keys"; another list added to brokenKeys() needs a line here, or its
// elements are treated as keys.
std::string elementKind(const std::string& key) {
    if (key == "controllers") return "controller";
    if (key == "children") return "child";
    if (key == "transitions") return "transition";
    if (key == "actions") return "action";
    if (key == "labels") return "label";
    if (key == "tracks") return "track";
    return "key";
}

// Prints one object and calls itself for the elements of its broken lists. indent is the column of
// the object's opening brace, except for the item itself, which printItem() starts at -2.
void print(std::ostream& o, const json& j, const std::string& kind, int indent) {
    const auto& broken = brokenKeys(kind);
    auto isBroken = [&](const std::string& key, const json& v) {
        // An empty array is printed inline as [] instead of opening a broken list.
        return v.is_array() && !v.empty() && std::find(broken.begin(), broken.end(), key) != broken.end();
    };
    o << "{";
    bool first = true;
    // Set once a list has been broken; members after it then start on a new line instead of
    // trailing behind its closing bracket.
    bool lineBroken = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const bool b = isBroken(it.key(), it.value());
        if (!first) o << ",";
        // The item's own lists start on lines of their own; a nested list follows on the line of its owner's fields.
        if (!first && (lineBroken || (b && kind == "item")))
            o << "\n" << std::string(static_cast<std::size_t>(indent + 2), ' ');
        else if (!first)
            o << " ";
        first = false;
        o << json(it.key()).dump() << ": ";
        if (!b) {
            o << inlineText(it.value());
            continue;
        }
        lineBroken = true;
        o << "[";
        const std::string ek = elementKind(it.key());
        const json& arr = it.value();
        // With the item at -2, its own members start at column 0 and its list elements at 2. A
        // transition at 2 puts its tracks at 4, and a track at 4 puts its keys at 6.
        const int at = kind == "item" ? indent + 4 : indent + 2;
        for (std::size_t i = 0; i < arr.size(); ++i) {
            o << "\n" << std::string(static_cast<std::size_t>(at), ' ');
            print(o, arr[i], ek, at);
            if (i + 1 < arr.size()) o << ",";
        }
        o << "]";
    }
    o << "}";
}

std::string printItem(const json& j) {
    std::ostringstream o;
    print(o, j, "item", -2);
    o << "\n";
    return o.str();
}

// Reads in binary so that the later comparison sees the exact bytes, line endings included. A file
// that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeFile(const fs::path& p, const std::string& text) {
    std::ofstream o(p, std::ios::binary | std::ios::trunc);
    o << text;
    return static_cast<bool>(o);
}

// What two descriptions of one item may differ in without building anything differently.
ItemDesc normalised(ItemDesc d, const PackageDesc& pkg) {
    // The path is cleared because it says where the item came from, not what it is.
    d.file.clear();
    for (auto& c : d.children) {
        c.kindFromItem = false;
        if (!c.size) {
            const ItemDesc* t = c.item.empty() ? nullptr : pkg.findItem(c.item);
            c.size = t ? t->size : Vec2{100, 100};
        }
    }
    return d;
}

// Formats one package; returns the number of files not in the compact form (or -1 on failure).
int formatPackage(const fs::path& folder, bool check) {
    std::vector<std::string> errors;
    auto pkg = loadPackage(folder, errors);
    if (!pkg) {
        for (auto& e : errors) std::cerr << e << "\n";
        std::cerr << "tailwag-pkgfmt: " << folder.string() << " does not load; nothing formatted\n";
        return -1;
    }
    // The texts are collected first and written only after the whole package has been checked, so
    // a failed check leaves the folder untouched.
    std::map<fs::path, std::string> texts;  // item file -> compact text
    for (const ItemDesc& item : pkg->items) {
        if (!item.templateName.empty()) continue;  // templates and what instances add are kept as written
        fs::path file = item.file;
        json j = json::parse(readFile(file), nullptr, true, false);
        texts[file] = printItem(compactItem(j, *pkg, item));
    }

    // The compact form must describe the same package.
    FileTexts printed(texts.begin(), texts.end());
    std::vector<std::string> again;
    // Loads the package a second time with the new texts passed in from memory, before any file on
    // disk has changed.
    auto reread = loadPackage(folder, again, &printed);
    if (!reread || reread->items.size() != pkg->items.size()) {
        for (auto& e : again) std::cerr << e << "\n";
        std::cerr << "tailwag-pkgfmt: the compact form of " << folder.string() << " does not load; nothing written\n";
        return -1;
    }
    // Items are compared by position, which the equal count tested above makes possible. Each is
    // normalised against its own package, since missing sizes are looked up there.
    for (std::size_t i = 0; i < pkg->items.size(); ++i)
        if (!(normalised(pkg->items[i], *pkg) == normalised(reread->items[i], *reread))) {
            std::cerr << "tailwag-pkgfmt: " << pkg->items[i].file << ": the compact form would change the item; nothing written\n";
            return -1;
        }

    int differing = 0;
    for (auto& [file, text] : texts) {
        // A file already in the compact form is neither counted nor written, so a second run over
        // the same package rewrites nothing.
        if (readFile(file) == text) continue;
        ++differing;
        if (check) {
            std::cerr << file.string() << ": not in the compact form (run tailwag-pkgfmt " << folder.string() << ")\n";
        } else if (!writeFile(file, text)) {
            std::cerr << file.string() << ": cannot write\n";
            return -1;
        }
    }
    return differing;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> folders;
    // --check may stand anywhere among the arguments and applies to all folders; every other
    // argument is taken as a folder.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check")
            check = true;
        else
            folders.emplace_back(a);
    }
    if (folders.empty()) {
        std::cerr << "usage: tailwag-pkgfmt [--check] <package folder>...\n";
        return 2;
    }
    // A package that fails does not stop the ones after it, but it makes the exit status 1 at the
    // end. Status 2 is kept for wrong usage.
    bool failed = false;
    int differing = 0;
    for (auto& f : folders) {
        int n = formatPackage(f, check);
        if (n < 0)
            failed = true;
        else
            differing += n;
    }
    if (failed) return 1;
    if (check && differing > 0) return 1;
    if (!check) std::cout << "tailwag-pkgfmt: " << differing << " file(s) rewritten\n";
    return 0;
}
