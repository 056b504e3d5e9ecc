// The words a player reads are the game's own, in the current language: no
// object of the game's packages draws a developer label, an item or a child
// name. Levels and screens not yet given their pictures are listed in
// tests/data/pending_pictures.txt (a level's name covers every item only its
// content uses, and its ending pictures "Tip_<level>_*").
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "desktop/render.h"
#include "ui/draw.h"
#include "ui/package.h"
#include "ui/package_desc.h"

namespace {

std::set<std::string> pending() {
    std::set<std::string> out;
    std::ifstream in(std::string(TAILWAG_TEST_DATA_DIR) + "/pending_pictures.txt");
    for (std::string line; std::getline(in, line);) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        if (!line.empty()) out.insert(line);
    }
    return out;
}

// The items an item builds, itself included.
void reach(const ui::desc::PackageDesc& pkg, const std::string& name, std::set<std::string>& seen) {
    if (!seen.insert(name).second) return;
    const auto* item = pkg.findItem(name);
    if (!item) return;
    for (const auto& c : item->children) {
        if (!c.item.empty()) reach(pkg, c.item, seen);
        if (c.list) {
            if (!c.list->defaultItem.empty()) reach(pkg, c.list->defaultItem, seen);
            for (const auto& li : c.list->items) reach(pkg, li.item, seen);
        }
        if (c.loader)
            if (auto id = ui::desc::itemIdFromUrl(c.loader->url, pkg.id))
                if (const auto* t = pkg.findItemById(*id)) reach(pkg, t->name, seen);
    }
}

// Items that only pending levels use, and the items listed by name.
std::set<std::string> exempt(const ui::desc::PackageDesc& pkg, const std::set<std::string>& listed) {
    std::set<std::string> pendingUse, doneUse;
    for (const auto& item : pkg.items) {
        if (item.name.rfind("Content", 0) != 0) continue;
        const std::string level = item.name.substr(7);
        std::set<std::string> used;
        reach(pkg, item.name, used);
        (listed.count(level) ? pendingUse : doneUse).insert(used.begin(), used.end());
    }
    std::set<std::string> out = listed;
    for (const auto& name : pendingUse)
        if (!doneUse.count(name)) out.insert(name);
    for (const auto& item : pkg.items)
        if (item.name.rfind("Tip_", 0) == 0) {
            const std::string rest = item.name.substr(4);
            const std::string level = rest.substr(0, rest.rfind('_'));
            if (listed.count(level)) out.insert(item.name);
        }
    return out;
}

TEST(Captions, NoObjectOfThePackagesShowsAnInternalName) {
    ui::Packages::reset();
    ui::Packages::setAssetsRoot(TAILWAG_ASSETS_DIR);
    const std::set<std::string> listed = pending();
    std::vector<std::string> problems;
    for (const char* name : {"UIQuillor", "RulesFit"}) {
        ui::Package* pkg = ui::Packages::add(name);
        ASSERT_NE(pkg, nullptr) << name;
        const auto skip = exempt(pkg->description(), listed);
        for (const auto& item : pkg->description().items) {
            if (skip.count(item.name) || (!item.templateName.empty() && skip.count(item.name.substr(5)))) continue;
            auto o = ui::create(name, item.name);
            if (!o) {
                problems.push_back(item.name + ": could not be built");
                continue;
            }
            std::vector<std::string> path;
            ui::walkDrawOrder(*o, [&](ui::Object& obj, int depth) {
                // A pending item stays pending where another item holds it (a level's HUD).
                if (depth > 0 && skip.count(obj.packageItemName())) return false;
                path.resize(static_cast<std::size_t>(depth));
                path.push_back(obj.name());
                const auto shown = desktop::shownCaption(obj);
                std::string where = item.name;
                for (std::size_t i = 1; i < path.size(); ++i) where += "/" + path[i];
                if (shown.source == desktop::ShownCaption::Source::Label)
                    problems.push_back(where + ": draws its developer label \"" + shown.text + "\"");
                else if (!shown.text.empty() && (shown.text == obj.name() || shown.text == obj.packageItemName()))
                    problems.push_back(where + ": draws its own name \"" + shown.text + "\"");
                return true;
            });
            o->dispose();
        }
    }
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " object(s) show internal names:" << all;
    ui::Packages::reset();
}

}  // namespace
