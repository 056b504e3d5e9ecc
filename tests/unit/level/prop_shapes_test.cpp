// Every clickable prop made from the package and bound as a level binds it:
// what a tap fires and sounds, and whether it highlights under a dragged item
// and takes the drop, with isOnDropOn left true and, where it has one, cleared.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "level/props/clickable_props.h"
#include "level/props/clocks.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "prop_world.h"

using namespace UIQuillor;
using proptest::PropTest;

namespace {

// Runs one table of props through the same tap, hover and drop, and compares what each reports
// with its row. A row's factory places the prop on the root, binds it and points its callbacks at
// a Probe; check() then acts on it through the root and reads the probe and the played sounds.
// Drops tells whether taking a drop depends on isOnDropOn, and rows where it does are run with the
// switch in both positions. Two separate tests cover changing that switch after binding, and a
// prop that was not bound.
enum class Drops { Never, Always, WhileOnDropOn };

// Filled by the callbacks of one prop during one run. Open, refuse, switch and click callbacks
// share the one counter, while drops keep the pair of dropped name and own name.
struct Probe {
    int reports = 0;
    std::vector<std::pair<std::string, std::string>> drops;
};

using Make = std::function<std::shared_ptr<ui::Component>(PropTest&, Probe&, bool onDropOn)>;

// Binds like a level: isOnDropOn first, stateBangding(), then every callback.
template <class T>
Make bound() {
    // The requires checks depend on T, so a branch for a member the class lacks is discarded at
    // compile time and one factory serves props with different callbacks.
    return [](PropTest& t, Probe& p, bool onDropOn) -> std::shared_ptr<ui::Component> {
        auto x = t.place<T>();
        if (!x) return nullptr;
        // Has to precede stateBangding(), which reads the switch; a later change has no effect on
        // the hooks.
        if constexpr (requires { x->isOnDropOn; }) x->isOnDropOn = onDropOn;
        x->stateBangding();
        // Takes any arguments, so it fits callbacks that pass nothing, a bool, a count or the prop
        // itself. It holds the probe by reference, so the probe must outlive the prop's reactions.
        auto count = [&p](auto&&...) { ++p.reports; };
        if constexpr (requires { x->onClicked; }) x->onClicked = count;
        if constexpr (requires { x->onOpen; }) x->onOpen = count;
        if constexpr (requires { x->canNotOpen; }) x->canNotOpen = count;
        if constexpr (requires { x->isTrunOn; }) x->isTrunOn = count;
        if constexpr (requires { x->isNeedClose; }) x->isNeedClose = true;
        if constexpr (requires { x->onDropOn; })
            x->onDropOn = [&p](const std::string& dropped, const std::string& own) { p.drops.emplace_back(dropped, own); };
        return x;
    };
}

struct Case {
    // Compared with the created object's item name and also used as the test's name suffix, so it
    // must be unique in the table and valid in a GoogleTest name.
    const char* item;
    // Appended to the package prefix to form the expected resource URL.
    const char* id;
    bool tapReports;
    const char* sound;  // "" for none
    Drops drops;
    Make make;
};

// GoogleTest prints the parameter with this, so a failure names the item instead of dumping bytes.
std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.item; }

const Case kCases[] = {
    {"appleStateItem", "exw0d1nn", true, "", Drops::Never, bound<UI_appleStateItem>()},
    {"daqiItem", "i4f4d1n1", true, "", Drops::Never, bound<UI_daqiItem>()},
    {"qiqiuItem", "i4f4d1n6", true, "", Drops::Never, bound<UI_qiqiuItem>()},
    {"roadlight", "uofgd1gk", true, "", Drops::Never, bound<UI_roadlight>()},
    {"touxiangErHa", "o3amd113", true, "dog2", Drops::Never, bound<UI_touxiangErHa>()},
    {"touxiangLang", "o3amd114", true, "wolf", Drops::Never, bound<UI_touxiangLang>()},
    {"chatou", "iy6tui", true, "x", Drops::Never, bound<UI_chatou>()},
    {"RoadClock", "m3bld1fd", true, "", Drops::Never, bound<UI_RoadClock>()},
    {"bear", "xbyyzo", true, "", Drops::Always, bound<UI_bear>()},
    {"bearbeiziitem", "nwvod1l3", true, "", Drops::Always, bound<UI_bearbeiziitem>()},
    {"beartong", "nwvod1l1", true, "", Drops::Always, bound<UI_beartong>()},
    {"boywithdog01", "np1jd1fx", true, "", Drops::Always, bound<UI_boywithdog01>()},
    {"clock", "iqb0w3", true, "", Drops::Always, bound<UI_clock>()},
    {"cloudyrain", "w9ebd1ni", true, "", Drops::Always, bound<UI_cloudyrain>()},
    {"dogegg", "p6ezw5", true, "dog2", Drops::Always, bound<UI_dogegg>()},
    {"door", "ff5tvo", true, "door1", Drops::Always, bound<UI_door>()},
    {"guagouWithMaozi", "xbyy107", true, "", Drops::Always, bound<UI_guagouWithMaozi>()},
    {"mama_fansheng2", "10e0d10g", true, "", Drops::Always, bound<UI_mama_fansheng2>()},
    {"sisiterwithqunzi", "uofgd1gl", true, "", Drops::Always, bound<UI_sisiterwithqunzi>()},
    {"sunsetOBJ", "w9ebd1nh", true, "", Drops::Always, bound<UI_sunsetOBJ>()},
    {"weibolu", "iqb0w1", true, "door2", Drops::Always, bound<UI_weibolu>()},
    {"baoxiangui", "uayrx8", true, "", Drops::WhileOnDropOn, bound<UI_baoxiangui>()},  // locked: canNotOpen
    {"baoxianxiang2", "n9wcyc", true, "door2", Drops::WhileOnDropOn, bound<UI_baoxianxiang2>()},
    {"boyqiangqiangstand", "vmgcxr", true, "qiangqiang", Drops::WhileOnDropOn, bound<UI_boyqiangqiangstand>()},
    {"boywithbitistand", "gxfld1mt", true, "", Drops::WhileOnDropOn, bound<UI_boywithbitistand>()},
    {"chuwuguan", "kn30wd", true, "", Drops::WhileOnDropOn, bound<UI_chuwuguan>()},
    {"dogshitItem", "rbl8d1mk", true, "", Drops::WhileOnDropOn, bound<UI_dogshitItem>()},
    {"guizi", "iy6tue", true, "door1", Drops::WhileOnDropOn, bound<UI_guizi>()},
    {"laoshudong", "c889x0", true, "", Drops::WhileOnDropOn, bound<UI_laoshudong>()},
    {"yigui", "ff5tv9", true, "door1", Drops::WhileOnDropOn, bound<UI_yigui>()},
    {"dogzhongdu", "c889x6", false, "", Drops::WhileOnDropOn, bound<UI_dogzhongdu>()},
    {"wurenjiyaokong", "msnvyl", false, "", Drops::Never, bound<UI_wurenjiyaokong>()},
};

struct PropShape : PropTest, ::testing::WithParamInterface<Case> {
    void check(bool onDropOn) {
        const Case& c = GetParam();
        // Both runs share one test name, so the trace tells which position of the switch failed.
        SCOPED_TRACE(onDropOn ? "isOnDropOn left true" : "isOnDropOn cleared");
        Probe probe;
        auto prop = c.make(*this, probe, onDropOn);
        ASSERT_TRUE(prop);
        EXPECT_EQ(prop->packageItemName(), c.item);
        EXPECT_EQ(prop->resourceUrl(), std::string("ui://nttwkbgr") + c.id);
        engine::Audio::clearPlayed();

        tap(*prop);
        // A refusal counts as a report too: the safe starts locked and incomplete, so its tap
        // arrives through canNotOpen and still gives 1.
        EXPECT_EQ(probe.reports, c.tapReports ? 1 : 0);
        // Read before the hover and the drop, so that only sounds made by the tap are compared.
        EXPECT_EQ(sounds(), *c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});

        // For example, guizi is WhileOnDropOn and takes the drop in the first run but not in the
        // second, while bear is Always and chatou is Never whatever the switch says.
        const bool takesDrops = c.drops == Drops::Always || (c.drops == Drops::WhileOnDropOn && onDropOn);
        EXPECT_EQ(highlightsOnHover(*prop), takesDrops);
        drop(*prop);
        std::vector<std::pair<std::string, std::string>> expected;
        // These are the default names used by drop() and place(); the dropped item comes first,
        // the prop's own name second.
        if (takesDrops) expected.emplace_back("n140", "prop");
        EXPECT_EQ(probe.drops, expected);
        // The root still holds the prop and its callbacks refer to the local probe, so it is
        // retired before the probe goes out of scope. This also frees the spot for the prop of a
        // second run.
        prop->dispose();
    }
};

TEST_P(PropShape, TapsAndDropsFollowTheShape) {
    check(true);
    if (GetParam().drops == Drops::WhileOnDropOn) check(false);
}

INSTANTIATE_TEST_SUITE_P(Props, PropShape, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.item); });

// The switch is read once: clearing it after binding leaves the hooks on.
TEST_F(PropTest, ClearingIsOnDropOnAfterBindingKeepsTheProp) {
    auto p = place<UI_laoshudong>();
    p->stateBangding();
    p->isOnDropOn = false;
    std::vector<std::string> got;
    p->onDropOn = [&](const std::string& dropped, const std::string&) { got.push_back(dropped); };
    EXPECT_TRUE(highlightsOnHover(*p));
    drop(*p, "n141");
    EXPECT_EQ(got, std::vector<std::string>{"n141"});
}

// Before stateBangding a prop has no reaction of its own.
TEST_F(PropTest, AnUnboundPropIgnoresTapsAndDrops) {
    auto p = place<UI_door>();
    int opens = 0;
    p->onOpen = [&](bool) { ++opens; };
    // No drop callback is assigned below, so an unchanged page and silence are the evidence that
    // the drop was ignored.
    const int before = page(p->m_c1);
    tap(*p);
    drop(*p);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(page(p->m_c1), before);
    EXPECT_TRUE(sounds().empty());
}

}  // namespace
