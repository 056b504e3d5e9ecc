// Every text the shell's items show (their texts, and the captions drawn in
// place of their pictures) has a value in each of the five languages, from the
// UI strings or the package's branches; no language falls back to another's
// words. The ending pictures are left out: their captions describe the picture
// that will stand there, beside the ending's translated text.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "ui/package_desc.h"

namespace {

const std::filesystem::path kAssets = TAILWAG_ASSETS_DIR;
const char* const kBranches[] = {"Japan", "English", "TraditionalChinese", "Korean"};
const char* const kLanguages[] = {"Chinese", "Japan", "English", "TraditionalChinese", "Korean"};

std::set<std::string> stringKeys(const std::string& language) {
    pugi::xml_document doc;
    std::set<std::string> keys;
    if (!doc.load_file((kAssets / "text" / (language + ".xml")).c_str())) {
        ADD_FAILURE() << "cannot read the UI strings " << language;
        return keys;
    }
    for (auto s : doc.child("resources").children("string")) keys.insert(s.attribute("name").value());
    return keys;
}

bool hasWords(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}
bool hasHan(const std::string& s) {
    // U+3400..U+9FFF are E3 90 80 .. E9 BF BF in UTF-8.
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        auto b = static_cast<unsigned char>(s[i]), c = static_cast<unsigned char>(s[i + 1]);
        if ((b == 0xE3 && c >= 0x90) || (b >= 0xE4 && b <= 0xE9)) return true;
    }
    return false;
}
// Symbols (★, ✗) are no words; a language's own name reads the same in every language.
bool neutral(const std::string& s) {
    for (auto* n : {"简体中文", "日本語", "English", "繁體中文", "한국어"})
        if (s == n) return true;
    return !hasWords(s) || s.rfind("\xE2", 0) == 0;
}

struct Checker {
    const ui::desc::PackageDesc& pkg;
    std::map<std::string, std::set<std::string>> keys;
    std::vector<std::string> problems;

    void missing(const std::string& where, const std::string& text, const char* lang) {
        problems.push_back(where + " \"" + text + "\": nothing in " + lang);
    }
    // A caption: the trunk in Chinese, a branch label for each other language.
    void label(const std::string& where, const std::string& text,
               const std::function<bool(const std::string&)>& hasBranch) {
        if (text.empty() || neutral(text)) return;
        if (!hasHan(text)) missing(where, text, "Chinese");
        for (auto* b : kBranches)
            if (!hasBranch(b)) missing(where, text, b);
    }
    void item(const ui::desc::ItemDesc& it, const std::string& where) {
        // A picture item shows its own label; a component only while it has no children.
        if (it.kind == ui::desc::ItemKind::Image || it.kind == ui::desc::ItemKind::MovieClip || it.children.empty())
            label(where, it.label, [&](const std::string& b) { return it.branchLabels.contains(b); });
        for (auto& c : it.children) child(it, c, where + "/" + c.name);
    }
    void child(const ui::desc::ItemDesc& owner, const ui::desc::ChildDesc& c, const std::string& where) {
        auto branch = [&](const std::string& b, bool text) {
            auto o = c.branches.find(b);
            return o != c.branches.end() && (text ? o->second.text.has_value() : o->second.label.has_value());
        };
        if (c.text) {
            const std::string key = c.text->key.empty() ? owner.id + "-" + c.name : c.text->key;
            if (!c.text->value.empty() && !neutral(c.text->value))
                for (auto* lang : kLanguages) {
                    const bool trunk = std::string(lang) == "Chinese";
                    if (keys[lang].contains(key) || (trunk ? hasHan(c.text->value) : branch(lang, true))) continue;
                    missing(where, c.text->value, lang);
                }
            return;
        }
        if (!c.item.empty()) {
            auto* it = pkg.findItem(c.item);
            if (!it || it->name.rfind("Tip_", 0) == 0) return;
            if (!c.label.empty() && (it->kind == ui::desc::ItemKind::Image || it->children.empty()))
                label(where, c.label, [&](const std::string& b) { return branch(b, false); });
            else
                item(*it, where);
            return;
        }
        using K = ui::desc::ChildKind;
        if (c.kind == K::Image || c.kind == K::MovieClip)
            label(where, c.label, [&](const std::string& b) { return branch(b, false); });
    }
};

// The shell's screens and dialogs (with everything in them) and the widgets its code makes.
bool shellItem(const std::string& package, const ui::desc::ItemDesc& item) {
    if (package == "RulesFit") return true;
    static const std::set<std::string> made{"achieveitem", "storyitem", "xunzhangItem", "btnLevelInGList",
                                            "StoryCoverNew"};
    if (made.contains(item.name)) return true;
    return item.name.rfind("UI", 0) == 0 && item.name != "UILevel" && item.size.x == 1280 && item.size.y == 720;
}

TEST(Translations, EveryTextTheShellShowsHasAValueInEachLanguage) {
    for (const char* package : {"UIQuillor", "RulesFit"}) {
        std::vector<std::string> errors;
        auto desc = ui::desc::loadPackage(kAssets / "packages" / package, errors);
        ASSERT_TRUE(desc) << package;
        Checker check{*desc, {}, {}};
        for (auto* lang : kLanguages) check.keys[lang] = stringKeys(lang);
        for (auto& it : desc->items)
            if (shellItem(package, it)) check.item(it, std::string(package) + "/" + it.name);
        for (auto& p : check.problems) ADD_FAILURE() << p;
    }
}

}  // namespace
