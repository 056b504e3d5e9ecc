// What the shell's screens show, read from what the painter would draw: the
// ending's picture in the win and lose dialogs, a greyed tip that looks greyed,
// the pause dialog's words as part of their buttons, new marks drawn over what
// they sit on, badges inside their ending item, the stamina effect clear of the
// backpack, and no blank placeholder box on any screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "desktop/fonts.h"
#include "desktop/render.h"
#include "ui/button.h"
#include "ui/draw.h"
#include "ui/loader.h"
#include "ui/package.h"
#include "ui/package_desc.h"
#include "ui/root.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool meets(const Box& o) const { return x0 < o.x1 - 1 && o.x0 < x1 - 1 && y0 < o.y1 - 1 && o.y0 < y1 - 1; }
    bool inside(const Box& o) const { return x0 >= o.x0 - 0.5f && y0 >= o.y0 - 0.5f && x1 <= o.x1 + 0.5f && y1 <= o.y1 + 0.5f; }
};

Box boxOf(const desktop::DrawItem& it) {
    const auto at = [&](float x, float y) { return ui::Vec2{it.m.a * x + it.m.c * y + it.m.tx, it.m.b * x + it.m.d * y + it.m.ty}; };
    const ui::Vec2 c[4] = {at(0, 0), at(it.w, 0), at(0, it.h), at(it.w, it.h)};
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto& p : c) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

Box boxOf(const ui::Object& o) {
    const ui::Vec2 a = o.localToRoot({0, 0}), b = o.localToRoot({o.width(), o.height()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool within(const ui::Object* o, const ui::Object& top) {
    for (; o; o = o->parent())
        if (o == &top) return true;
    return false;
}

class ShellLooks : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Packages::reset();
        ui::Packages::setAssetsRoot(TAILWAG_ASSETS_DIR);
        ASSERT_TRUE(ui::Packages::add("UIQuillor"));
        ui::root().reset();
        if (!desktop::FontBook::shared().emoji()) GTEST_SKIP() << "no colour emoji font";
    }
    void TearDown() override {
        ui::root().reset();
        ui::Packages::reset();
    }
    std::shared_ptr<ui::Component> screen(const std::string& item) {
        auto o = std::dynamic_pointer_cast<ui::Component>(ui::create("UIQuillor", item));
        EXPECT_TRUE(o) << item;
        if (o) ui::root().addChild(o);
        return o;
    }
    static desktop::DrawList drawn() {
        desktop::DrawList list;
        desktop::collectRoot(ui::root(), list);
        return list;
    }
};

// The win and lose dialogs had a blank frame drawn over the ending's picture.
TEST_F(ShellLooks, TheEndingDialogsShowTheEndingsPictureUncovered) {
    for (auto [item, loader] : {std::pair{"UIWin", "imgWinContent"}, std::pair{"UILose", "imgLoseContent"}}) {
        SCOPED_TRACE(item);
        auto dialog = screen(item);
        ASSERT_TRUE(dialog);
        auto content = std::dynamic_pointer_cast<ui::Loader>(dialog->getChild(loader));
        ASSERT_TRUE(content);
        content->setUrl("ui://nttwkbgrea001");  // the first ending, which has its picture
        const auto list = drawn();
        int glyphs = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].type != desktop::DrawItem::Type::Glyph || !within(list[i].source, *content)) continue;
            ++glyphs;
            for (std::size_t j = i + 1; j < list.size(); ++j)
                if (list[j].type == desktop::DrawItem::Type::Shape && list[j].fill.a >= 0x80 && boxOf(list[j]).meets(boxOf(list[i])))
                    ADD_FAILURE() << list[i].text << " of the ending is covered by " << list[j].source->name();
        }
        EXPECT_GT(glyphs, 0);
        dialog->dispose();
    }
}

// A locked tip is greyed and untouchable: its button must look greyed too.
TEST_F(ShellLooks, ALockedTipLooksGreyedAndAnOpenOneDoesNot) {
    auto dialog = screen("UIQuestion");
    ASSERT_TRUE(dialog);
    auto tip1 = dialog->getChild("btnTip01"), tip2 = dialog->getChild("btnTip02");
    ASSERT_TRUE(tip1 && tip2);
    tip2->setGrayed(true);
    const auto list = drawn();
    auto look = [&](const ui::Object& tip, bool& anyGlyph, bool& allGrey) {
        anyGlyph = false, allGrey = true;
        for (auto& it : list)
            if (it.type == desktop::DrawItem::Type::Glyph && within(it.source, tip)) anyGlyph = true, allGrey = allGrey && it.gray;
    };
    bool glyph1, grey1, glyph2, grey2;
    look(*tip1, glyph1, grey1);
    look(*tip2, glyph2, grey2);
    EXPECT_TRUE(glyph1 && glyph2) << "each tip shows its picture";
    EXPECT_FALSE(grey1);
    EXPECT_TRUE(grey2);
}

// In the pause dialog a tap on the word under an icon presses that button.
TEST_F(ShellLooks, ThePauseDialogsWordsAreOnTheirButtons) {
    auto dialog = screen("UIPause");
    ASSERT_TRUE(dialog);
    for (auto [word, button] : {std::pair{"txtNext", "btnClose"}, std::pair{"txtBack", "btnBack"}, std::pair{"txtReplay", "btnRestart"},
                                std::pair{"n45", "btnClose"}, std::pair{"n46", "btnBack"}, std::pair{"n47", "btnRestart"}}) {
        SCOPED_TRACE(word);
        auto w = dialog->getChild(word), b = dialog->getChild(button);
        ASSERT_TRUE(w && b);
        const ui::Vec2 centre = w->localToRoot({w->width() / 2, w->height() / 2});
        EXPECT_TRUE(within(ui::root().hitTest(centre), *b));
        EXPECT_TRUE(boxOf(*w).inside(boxOf(*b)));
    }
}

// A mark that means "new" is a red point drawn over whatever it sits on.
TEST_F(ShellLooks, NewMarksAreRedPointsDrawnOverWhatTheyOverlap) {
    for (auto [item, mark] : {std::pair{"UIMain", "RedPointTip"}, std::pair{"UIAchievement", "comRedPointTipLeft"},
                              std::pair{"UIAchievement", "comRedPointTipRight"}}) {
        SCOPED_TRACE(std::string(item) + "/" + mark);
        auto s = screen(item);
        ASSERT_TRUE(s);
        auto point = s->getChild(mark);
        ASSERT_TRUE(point);
        point->setVisible(true);
        const auto list = drawn();
        bool red = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!within(list[i].source, *point)) continue;
            const auto& f = list[i].fill;
            red = red || (list[i].type == desktop::DrawItem::Type::Shape && f.a == 255 && f.r > 180 && f.g < 90 && f.b < 90);
            for (std::size_t j = i + 1; j < list.size(); ++j)
                if (!within(list[j].source, *point) && list[j].type != desktop::DrawItem::Type::ClipEnd &&
                    boxOf(list[j]).meets(boxOf(list[i])))
                    ADD_FAILURE() << "the point is drawn under " << list[j].source->name();
        }
        EXPECT_TRUE(red);
        s->dispose();
    }
}

// The NEW badge of an ending stays inside the ending's item, so the list that
// holds it never cuts it off.
TEST_F(ShellLooks, AnEndingsNewBadgeLiesInsideItsItem) {
    auto item = screen("achieveitem");
    ASSERT_TRUE(item);
    auto badge = item->getChild("n54");
    ASSERT_TRUE(badge);
    EXPECT_TRUE(boxOf(*badge).inside(boxOf(*item)));
}

// The stamina effect shows over the main menu and over a level: beside the
// stamina panel in the top strip, it leaves the HUD's controls, the menu's
// buttons and the scene in sight.
TEST_F(ShellLooks, TheStaminaEffectStaysClearOfTheControlsAndTheScene) {
    auto hud = screen("UILevel");
    auto menu = screen("UIMain");
    auto effect = screen("UITiLiEffect");
    ASSERT_TRUE(hud && menu && effect);
    std::vector<Box> kept{{0, 112, 1280, 720}};  // a level's scene below the top strip
    for (const char* name : {"comTrash", "BackPack", "n14", "n17", "n21", "BtnQuestion", "BtnPause"})
        kept.push_back(boxOf(*hud->getChild(name)));
    for (const char* name : {"n82", "n108", "btnAchieve", "btnStory", "btnSetting", "btnLenguage", "nxunzhang"})
        kept.push_back(boxOf(*menu->getChild(name)));
    ui::walkDrawOrder(*effect, [&](ui::Object& o, int depth) {
        if (depth == 0) return true;
        for (auto& k : kept) EXPECT_FALSE(boxOf(o).meets(k)) << o.name();
        return true;
    });
}

// Items no level's content uses, nor an ending picture: the shell's own.
std::set<std::string> shellItems(const ui::desc::PackageDesc& pkg) {
    std::set<std::string> levelUse;
    std::function<void(const std::string&)> reach = [&](const std::string& name) {
        if (!levelUse.insert(name).second) return;
        if (const auto* it = pkg.findItem(name))
            for (const auto& c : it->children)
                if (!c.item.empty()) reach(c.item);
    };
    for (const auto& it : pkg.items)
        if (it.name.rfind("Content", 0) == 0 || it.name.rfind("Level", 0) == 0) reach(it.name);
    std::set<std::string> out;
    for (const auto& it : pkg.items)
        if (!levelUse.count(it.name) && it.name.rfind("Tip_", 0) != 0) out.insert(it.name);
    // The test level and the shell items every level shares stand with the shell.
    for (const char* shared : {"UILevel", "HudButton", "compTrash", "btnBaban", "TiliPanel", "TiliComp", "ntiliTimeComp",
                               "LevelFixture", "ContentFixture", "FixtureBall", "FixtureBone", "FixtureBox"})
        out.insert(shared);
    return out;
}

std::set<std::string> pendingItems() {
    std::set<std::string> out;
    std::ifstream in(std::string(TAILWAG_TEST_DATA_DIR) + "/pending_pictures.txt");
    for (std::string line; std::getline(in, line);) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::erase_if(line, [](char c) { return c == ' ' || c == '\r' || c == '\t'; });
        if (!line.empty()) out.insert(line);
    }
    return out;
}

// A picture slot left as a blank box (the win dialog's three squares, the
// stamina panel's clock) tells the player nothing.
TEST_F(ShellLooks, NoShellScreenDrawsABlankBox) {
    const auto pending = pendingItems();
    std::vector<std::string> problems;
    for (const char* name : {"UIQuillor", "RulesFit"}) {
        ui::Package* pkg = ui::Packages::add(name);
        ASSERT_TRUE(pkg);
        for (const auto& item : shellItems(pkg->description())) {
            if (pending.count(item)) continue;
            auto o = ui::create(name, item);
            if (!o) continue;
            std::vector<std::string> path;
            ui::walkDrawOrder(*o, [&](ui::Object& obj, int depth) {
                path.resize(static_cast<std::size_t>(depth));
                path.push_back(obj.name());
                if (!obj.visible()) return false;
                const bool leaf = obj.kind() == ui::Kind::Image || obj.kind() == ui::Kind::MovieClip;
                if (leaf && !obj.picture() && obj.caption().empty() &&
                    desktop::shownCaption(obj).text.find_first_not_of(" \t\n") == std::string::npos) {
                    std::string where = item;
                    for (std::size_t i = 1; i < path.size(); ++i) where += "/" + path[i];
                    problems.push_back(where);
                }
                return true;
            });
            o->dispose();
        }
    }
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " blank box(es):" << all;
}

}  // namespace

namespace {

// Every panel of the help comic and of the two story comics is a picture with
// its sentence, in each of the five languages.
TEST(ComicPanels, EachPanelHasAPictureAndASentenceInEveryLanguage) {
    for (const char* scene : {"Help", "ManHua01", "ManHua02"}) {
        SCOPED_TRACE(scene);
        std::ifstream in(std::string(TAILWAG_ASSETS_DIR) + "/scenes/" + scene + ".json");
        ASSERT_TRUE(in);
        const auto doc = nlohmann::json::parse(in);
        std::set<std::string> languages;
        int panels = 0;
        std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o, const std::string& language) {
            const std::string name = o.value("name", "");
            if (name.rfind("Panel", 0) == 0) {
                ++panels;
                languages.insert(language);
                bool found = false;
                for (const auto& c : o.value("components", nlohmann::json::array()))
                    if (c.value("type", "") == "SkeletonAnimation") {
                        found = true;
                        EXPECT_FALSE(c["fields"].value("picture", "").empty()) << language << "/" << name;
                        EXPECT_FALSE(c["fields"].value("caption", "").empty()) << language << "/" << name;
                    }
                EXPECT_TRUE(found) << language << "/" << name;
            }
            for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch, language);
        };
        for (const auto& o : doc["objects"])
            for (const auto& lang : o.value("children", nlohmann::json::array())) walk(lang, lang.value("name", ""));
        EXPECT_EQ(languages, (std::set<std::string>{"Chinese", "Japan", "English", "TraditionalChinese", "Korean"}));
        EXPECT_GT(panels, 0);
    }
}

}  // namespace

namespace {

// The road clock, a prop of many levels: its hand turns over its face and
// covers no words (it once cut into the clock's caption).
TEST_F(ShellLooks, TheRoadClocksHandTurnsOverItsFaceAndCoversNoWords) {
    auto clock = screen("RoadClock");
    ASSERT_TRUE(clock);
    auto face = clock->getChild("n94"), hand = clock->getChild("n104");
    ASSERT_TRUE(face && hand);
    hand->setRotation(135);  // pointing down to the left, over the foot of the face
    const auto list = drawn();
    int faceAt = -1, handAt = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].type != desktop::DrawItem::Type::Glyph) continue;
        if (within(list[i].source, *face) && faceAt < 0) faceAt = static_cast<int>(i);
        if (within(list[i].source, *hand)) handAt = static_cast<int>(i);
    }
    ASSERT_GE(faceAt, 0);
    EXPECT_GT(handAt, faceAt);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].type != desktop::DrawItem::Type::Text) continue;
        for (std::size_t j = i + 1; j < list.size(); ++j)
            EXPECT_FALSE(boxOf(list[j]).meets(boxOf(list[i]))) << "\"" << list[i].text << "\" lies under " << list[j].source->name();
    }
}

}  // namespace
