// The drop-target props: each is its class with every field of its item, and
// every member of the family behaves alike: no hooks before stateBangding, then
// a hover loops "selected" once however often it comes, a drag end stops it,
// and a drop reports the dropped item's name and the prop's own name through
// the onDropOn of that moment. The props with a state of their own start it in
// stateBangding; the television switches its picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "UIQuillor/UI_JingGai.h"
#include "UIQuillor/UI_LJTBlackItem.h"
#include "UIQuillor/UI_LJTBlueItem.h"
#include "UIQuillor/UI_LJTGreenItem.h"
#include "UIQuillor/UI_LJTRedItem.h"
#include "UIQuillor/UI_WCItem.h"
#include "UIQuillor/UI_bashouitem01.h"
#include "UIQuillor/UI_bigRockItem.h"
#include "UIQuillor/UI_boySitOnShaFa.h"
#include "UIQuillor/UI_boyWithWuRenJiYaokong.h"
#include "UIQuillor/UI_boystand.h"
#include "UIQuillor/UI_brokenhole.h"
#include "UIQuillor/UI_cheater.h"
#include "UIQuillor/UI_damaChuanDanState02.h"
#include "UIQuillor/UI_damaChuandanState.h"
#include "UIQuillor/UI_dashubingqilin.h"
#include "UIQuillor/UI_dashueatbananer.h"
#include "UIQuillor/UI_dashusitdownState.h"
#include "UIQuillor/UI_dashuwithcar.h"
#include "UIQuillor/UI_doghot.h"
#include "UIQuillor/UI_dogidleState.h"
#include "UIQuillor/UI_dogidle_comp.h"
#include "UIQuillor/UI_dogidlestate02.h"
#include "UIQuillor/UI_dogidlestate03.h"
#include "UIQuillor/UI_fixerItem.h"
#include "UIQuillor/UI_gouliangwan.h"
#include "UIQuillor/UI_gouniao.h"
#include "UIQuillor/UI_guagou.h"
#include "UIQuillor/UI_huajiabroken.h"
#include "UIQuillor/UI_huajiafixed.h"
#include "UIQuillor/UI_icecreamItem.h"
#include "UIQuillor/UI_icecreammachine.h"
#include "UIQuillor/UI_iphoneNoLogo.h"
#include "UIQuillor/UI_jiejie_tingge.h"
#include "UIQuillor/UI_jiejie_wantiphone.h"
#include "UIQuillor/UI_jiejiesit.h"
#include "UIQuillor/UI_jiejiesitidle.h"
#include "UIQuillor/UI_jiejiestand.h"
#include "UIQuillor/UI_jiejiething.h"
#include "UIQuillor/UI_lajitong.h"
#include "UIQuillor/UI_longzierha.h"
#include "UIQuillor/UI_mama_saodi_comp.h"
#include "UIQuillor/UI_nokiaItem.h"
#include "UIQuillor/UI_pengquanItem.h"
#include "UIQuillor/UI_policemanstand.h"
#include "UIQuillor/UI_sisiterwaitforgold.h"
#include "UIQuillor/UI_xuanchuanhuaItem04.h"
#include "UIQuillor/UI_yanjing.h"
#include "UIQuillor/UI_yanliaoFense.h"
#include "UIQuillor/UI_yanliaoHeise.h"
#include "UIQuillor/UI_yanliaoLanse.h"
#include "UIQuillor/UI_yaokongqi.h"
#include "UIQuillor/UI_yinxiangbrokenItem.h"
#include "level/props/state_props.h"
#include "level/props/ui_dianshiji.h"
#include "prop_shape.h"
#include "ui/event.h"
#include "ui/root.h"

namespace {

using proptest::DropRow;

// The shape part of a row lists the fields in the order they must have in the item, and the same
// row also supplies the means to create and bind the prop for the behaviour test. The eight
// DROP_EXT rows are the props whose classes come from the level/props headers: seven of them start
// a state in stateBangding and appear again in the table of starting states below, and the eighth
// is the television, which has tests of its own.
const DropRow kDropTargets[] = {
    DROP(bashouitem01, "prdt01", IMG(n125) TRANS(selected)),
    DROP(bigRockItem, "prdt02", IMG(n123) TRANS(selected)),
    DROP(boySitOnShaFa, "prdt03", IMG(n62) TRANS(selected)),
    DROP(boystand, "prdt04", IMG(n81) TRANS(selected)),
    DROP(boyWithWuRenJiYaokong, "prdt05", CTRL(c1) IMG(n77) TRANS(selected)),
    DROP(brokenhole, "prdt06", IMG(brokenhole) TRANS(selected)),
    DROP(cheater, "prdt07", IMG(n134) TRANS(selected)),
    DROP(damaChuandanState, "prdt08", MC(n128) TRANS(selected)),
    DROP(damaChuanDanState02, "prdt09", IMG(n121) TRANS(selected)),
    DROP(dashubingqilin, "prdt10", IMG(n114) TRANS(selected)),
    DROP(dashueatbananer, "prdt11", MC(n118) TRANS(selected)),
    DROP(dashusitdownState, "prdt12", IMG(n125) TRANS(selected)),
    DROP(dashuwithcar, "prdt13", CTRL(c1) IMG(n121) IMG(n123) IMG(n122) MC(n130) IMG(n124) IMG(n125) IMG(n127) GRP(n126) IMG(n119) IMG(n120) IMG(n118) GRP(n128) IMG(n129) BOUND(n131, UI_yuneffect) TRANS(t0) TRANS(selected)),
    DROP(doghot, "prdt15", MC(n118) TRANS(selected)),
    DROP(dogidle_comp, "prdt16", CTRL(c1) MC(dogidle) IMG(n62) IMG(n63) TRANS(selected) TRANS(t1) TRANS(t2) TRANS(t3) TRANS(t4)),
    DROP(dogidleState, "prdt17", MC(n105) TRANS(selected)),
    DROP(dogidlestate02, "prdt18", IMG(n130) TRANS(selected)),
    DROP(dogidlestate03, "prdt19", IMG(n131) TRANS(selected)),
    DROP(fixerItem, "prdt20", IMG(n127) TRANS(selected)),
    DROP(gouliangwan, "prdt21", CTRL(c1) IMG(n52) IMG(n51) GRP(gouliangwan) TRANS(selected)),
    DROP(gouniao, "prdt22", IMG(gouniao) TRANS(selected)),
    DROP(guagou, "prdt23", CTRL(c1) IMG(n76) IMG(n77) TRANS(selected)),
    DROP(huajiabroken, "prdt24", IMG(n62) TRANS(selected)),
    DROP(huajiafixed, "prdt25", IMG(n81) TRANS(selected)),
    DROP(icecreamItem, "prdt27", IMG(n112) TRANS(selected)),
    DROP(icecreammachine, "prdt28", IMG(n113) TRANS(selected)),
    DROP(iphoneNoLogo, "prdt29", IMG(n67) TRANS(selected)),
    DROP(jiejie_tingge, "prdt31", IMG(n58) TRANS(selected)),
    DROP(jiejie_wantiphone, "prdt32", IMG(n60) TRANS(selected)),
    DROP(jiejiesit, "prdt34", IMG(n118) TRANS(selected)),
    DROP(jiejiesitidle, "prdt35", IMG(n61) TRANS(selected)),
    DROP(jiejiestand, "prdt36", IMG(n103) TRANS(selected)),
    DROP(jiejiething, "prdt37", IMG(n61) TRANS(selected)),
    DROP(JingGai, "prdt38", CTRL(c1) IMG(n92) IMG(n93) TRANS(t0) TRANS(selected)),
    DROP(lajitong, "prdt39", LDR(itemLine) LDR(item) TRANS(selected)),
    DROP(LJTBlackItem, "prdt40", IMG(n119) TRANS(selected)),
    DROP(LJTBlueItem, "prdt41", IMG(n121) TRANS(selected)),
    DROP(LJTGreenItem, "prdt42", IMG(n122) TRANS(selected)),
    DROP(LJTRedItem, "prdt43", IMG(n125) TRANS(selected)),
    DROP(longzierha, "prdt44", CTRL(c1) IMG(n60) MC(animDog) IMG(n61) IMG(n62) TRANS(selected) TRANS(t1)),
    DROP(mama_saodi_comp, "prdt45", MC(mom) TRANS(selected)),
    DROP(nokiaItem, "prdt47", IMG(n108) TRANS(selected)),
    DROP(pengquanItem, "prdt48", CTRL(c1) IMG(n129) IMG(n128) IMG(n127) IMG(n126) IMG(n125) BOUND(n120, UI_waterlong) BOUND(n130, UI_waterlong) BOUND(n131, UI_waterlong) TRANS(selected)),
    DROP(policemanstand, "prdt49", IMG(n115) TRANS(selected)),
    DROP(sisiterwaitforgold, "prdt52", IMG(n103) TRANS(selected)),
    DROP(WCItem, "prdt54", IMG(n128) TRANS(selected)),
    DROP(xuanchuanhuaItem04, "prdt55", IMG(n113) TRANS(selected)),
    DROP(yanjing, "prdt56", IMG(n68) TRANS(selected)),
    DROP(yanliaoFense, "prdt57", IMG(n57) TRANS(selected)),
    DROP(yanliaoHeise, "prdt58", IMG(n63) TRANS(selected)),
    DROP(yanliaoLanse, "prdt59", IMG(n65) TRANS(selected)),
    DROP(yaokongqi, "prdt60", IMG(yaokongqi) TRANS(selected)),
    DROP(yinxiangbrokenItem, "prdt61", IMG(n124) TRANS(selected)),
    DROP_EXT(dianshiji, "prdt14", CTRL(c1) IMG(n38) IMG(n39) IMG(n41) IMG(n42) IMG(n43) TRANS(selected)),
    DROP_EXT(huotuiwithbingkuai, "prdt26", CTRL(c1) IMG(n95) IMG(n96) IMG(n97) IMG(n98) TRANS(selected)),
    DROP_EXT(jiejie, "prdt30", CTRL(c1) IMG(n41) IMG(n42) IMG(n44) TRANS(selected)),
    DROP_EXT(jiejie_xuexi, "prdt33", IMG(n64) TRANS(selected)),
    DROP_EXT(mamafindyaoshi, "prdt46", IMG(n75) TRANS(selected)),
    DROP_EXT(shengziwithxiangquan, "prdt50", CTRL(c1) IMG(n80) IMG(n79) TRANS(selected)),
    DROP_EXT(ShopGate, "prdt51", CTRL(c1) IMG(n117) IMG(n116) IMG(n115) TRANS(t0) TRANS(selected)),
    DROP_EXT(tingjiping, "prdt53", CTRL(c1) IMG(tingjiping) TRANS(selected)),
};

// Both parameterised tests below draw on the same rows, so adding one row puts a prop under the
// shape check and the behaviour check alike.
class DropTargets : public proptest::PropPackageTest, public ::testing::WithParamInterface<DropRow> {
protected:
    // Time advances in steps of 0.1 s instead of one jump, so a looping transition passes through
    // its end and its restart as it would in play. Rounding can add a step: 0.4 less four times
    // 0.1 leaves a tiny positive rest, so seconds(0.4) makes five updates. Treat the length as
    // approximate.
    static void seconds(double s) {
        for (; s > 0; s -= 0.1) ui::root().update(0.1);
    }
};

TEST_P(DropTargets, IsItsClassWithEveryFieldInPackageOrder) { GetParam().shape.check(); }

TEST_P(DropTargets, HoverLoopsSelectedDragEndStopsItDropReportsItemAndOwnName) {
    // The member bundles the prop as a plain component, its bind call and its hooks, so one test
    // body serves classes that have their own stateBangding.
    auto member = GetParam().make();
    ASSERT_NE(member.prop, nullptr);
    auto& prop = *member.prop;
    prop.setName("prop");
    // Looked up by name because the concrete class, and so its field for the transition, is not
    // known here.
    auto selected = prop.getTransition("selected");
    ASSERT_NE(selected, nullptr);

    // Checked before binding, so the listener found afterwards is known to come from stateBangding
    // and not from the creation of the prop.
    EXPECT_FALSE(prop.hasEventListeners(ui::events::drop)) << "a drop target only from stateBangding on";
    member.stateBangding();
    ASSERT_TRUE(prop.hasEventListeners(ui::events::drop));

    // A finger resting on a prop sends the move event again and again. The repeats must neither
    // stop the loop nor start it in a way that one drag end could not stop.
    for (int i = 0; i < 3; ++i) {
        prop.dispatchEvent(ui::events::dragMove);
        seconds(0.4);
        EXPECT_TRUE(selected->playing());
    }
    seconds(3);  // loops without end
    EXPECT_TRUE(selected->playing());
    // One drag end is enough although three hovers came before it. The second one below finds
    // nothing playing and must leave it so.
    prop.dispatchEvent(ui::events::dragEnd);
    EXPECT_FALSE(selected->playing());
    prop.dispatchEvent(ui::events::dragEnd);
    EXPECT_FALSE(selected->playing());

    auto item = std::make_shared<ui::Component>();
    item->setName("n140");
    // The item is passed as a pointer to ui::Object, the base type, though it was made as a
    // component.
    prop.dispatchEvent(ui::events::drop, std::static_pointer_cast<ui::Object>(item));  // no callback yet: nothing
    std::string got;
    // The callback is set after stateBangding and even after a first drop. That it is still called
    // shows that the hook is looked up at each drop, so a level may set or replace it later
    // without binding again.
    member.hooks->onDropOn = [&](const std::string& dropped, const std::string& own) { got = dropped + "|" + own; };
    prop.dispatchEvent(ui::events::drop, std::static_pointer_cast<ui::Object>(item));
    // The dropped item's name comes first and the prop's own second. The exact match also shows
    // that the earlier drop, made without a callback, was not kept and delivered late.
    EXPECT_EQ(got, "n140|prop");
}

// The item's name ends the test's name and has to be unique within the table; names that differ in
// case, such as damaChuandanState and damaChuanDanState02, are distinct.
INSTANTIATE_TEST_SUITE_P(All, DropTargets, ::testing::ValuesIn(kDropTargets),
                         [](const auto& info) { return std::string(info.param.shape.item); });

using StateProps = proptest::PropPackageTest;

TEST_F(StateProps, StateBangdingSetsTheStartingStateAndOnlyTheListedPage) {
    using namespace UIQuillor;
    // The classes share no type that offers their state or their stateBangding, so a case carries
    // small functions that take the base component and cast it to the class. The casts are to
    // references, so a wrong class throws and fails the test instead of giving null.
    struct Case {
        const char* item;
        std::function<std::shared_ptr<ui::Component>()> make;
        // The state is read as an int, so that states of different types can be compared in one
        // loop.
        std::function<int(ui::Component&)> state;
        std::function<void(ui::Component&)> bind;
        int stateAfter;
        int pageAfter;  // -1: stateBangding leaves the page
    };
    // For three rows the state is 0 before and after the bind, namely huotuiwithbingkuai, jiejie
    // and shengziwithxiangquan, so there the page check carries the weight. ShopGate and
    // jiejie_xuexi go from 0 to 1, mamafindyaoshi and tingjiping from 0 to 2.
    const Case cases[] = {
        {"ShopGate", [] { return UI_ShopGate::CreateInstance(); },
         [](ui::Component& c) { return static_cast<int>(dynamic_cast<UI_ShopGate&>(c).mShopGateState); },
         [](ui::Component& c) { dynamic_cast<UI_ShopGate&>(c).stateBangding(); }, 1, -1},
        {"huotuiwithbingkuai", [] { return UI_huotuiwithbingkuai::CreateInstance(); },
         [](ui::Component& c) { return static_cast<int>(dynamic_cast<UI_huotuiwithbingkuai&>(c).mHuoTuiWithBingKuaiState); },
         [](ui::Component& c) { dynamic_cast<UI_huotuiwithbingkuai&>(c).stateBangding(); }, 0, 0},
        {"jiejie", [] { return UI_jiejie::CreateInstance(); },
         [](ui::Component& c) { return static_cast<int>(dynamic_cast<UI_jiejie&>(c).mJieJieState); },
         [](ui::Component& c) { dynamic_cast<UI_jiejie&>(c).stateBangding(); }, 0, -1},
        {"jiejie_xuexi", [] { return UI_jiejie_xuexi::CreateInstance(); },
         [](ui::Component& c) { return static_cast<int>(dynamic_cast<UI_jiejie_xuexi&>(c).mJieJieState); },
         [](ui::Component& c) { dynamic_cast<UI_jiejie_xuexi&>(c).stateBangding(); }, 1, -1},
        {"mamafindyaoshi", [] { return UI_mamafindyaoshi::CreateInstance(); },
         [](ui::Component& c) { return static_cast<int>(dynamic_cast<UI_mamafindyaoshi&>(c).mMamaFindYaoshiState); },
         [](ui::Component& c) { dynamic_cast<UI_mamafindyaoshi&>(c).stateBangding(); }, 2, -1},
        {"shengziwithxiangquan", [] { return UI_shengziwithxiangquan::CreateInstance(); },
         [](ui::Component& c) { return static_cast<int>(dynamic_cast<UI_shengziwithxiangquan&>(c).mXiangQuanState); },
         [](ui::Component& c) { dynamic_cast<UI_shengziwithxiangquan&>(c).stateBangding(); }, 0, 1},
        {"tingjiping", [] { return UI_tingjiping::CreateInstance(); },
         [](ui::Component& c) { return static_cast<int>(dynamic_cast<UI_tingjiping&>(c).mTingJiPingState); },
         [](ui::Component& c) { dynamic_cast<UI_tingjiping&>(c).stateBangding(); }, 2, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        auto prop = k.make();
        ASSERT_NE(prop, nullptr);
        // A newly created prop has state 0 in all the cases, so a value other than 0 after the
        // bind was set by stateBangding.
        EXPECT_EQ(k.state(*prop), 0);
        // Start on a page stateBangding does not select, to see whether it selects one.
        auto c1 = prop->getController("c1");
        // Picks the last page unless that is the page expected afterwards, and then page 0. With
        // two pages and an expected page of 1 the start is 0; with an expected page of 0 it is 1.
        // An expected -1 never equals the last page, so such a prop starts on its last page.
        const int away = !c1 ? 0 : k.pageAfter == c1->pageCount() - 1 ? 0 : c1->pageCount() - 1;
        if (c1) c1->setSelectedIndex(away);
        k.bind(*prop);
        EXPECT_EQ(k.state(*prop), k.stateAfter);
        // jiejie_xuexi and mamafindyaoshi have no page controller, so for them there is a state to
        // check and no page.
        if (c1) {
            // For -1 the page must still be the one chosen above, which tells a stateBangding that
            // leaves the page alone from one that selects a page.
            EXPECT_EQ(c1->selectedIndex(), k.pageAfter < 0 ? away : k.pageAfter);
        }
        EXPECT_TRUE(prop->hasEventListeners(ui::events::drop));
    }
}

using Television = proptest::PropPackageTest;

TEST_F(Television, EachSwitchSelectsItsPictureThenSetsTheFlagWhateverItFinds) {
    using TV = UIQuillor::UI_dianshiji;
    struct Op {
        const char* name;
        // A pointer to the member function lets one loop run all five switches on a fresh
        // television.
        void (TV::*run)();
        int page;
        bool on;
    };
    // Page 0 is the dark picture and the one page that goes with a cleared flag; the other four
    // switches select pages 1 to 4 and set it.
    const Op ops[] = {
        {"trunOn", &TV::trunOn, 1, true},       {"trunOff", &TV::trunOff, 0, false}, {"trunOnTV1", &TV::trunOnTV1, 2, true},
        {"trunOnTV2", &TV::trunOnTV2, 3, true}, {"trunOnTV3", &TV::trunOnTV3, 4, true},
    };
    // From every picture with either flag.
    for (const Op& op : ops) {
        // Five switches, five starting pages and two flags make 50 cases, including those where
        // the page and the flag contradict each other.
        for (int from = 0; from < 5; ++from) {
            for (bool wasOn : {false, true}) {
                SCOPED_TRACE(std::string(op.name) + " from page " + std::to_string(from) + (wasOn ? " on" : " off"));
                // A new television for each case keeps the result of one switch from becoming the
                // start of the next.
                auto tv = TV::CreateInstance();
                ASSERT_NE(tv, nullptr);
                tv->m_c1->setSelectedIndex(from);
                tv->isTrunOnState = wasOn;
                (tv.get()->*op.run)();
                // A switch must not stop early because its picture is already showing. From page 2
                // with the flag off, trunOnTV1 leaves the page at 2 but still has to turn the flag
                // on.
                EXPECT_EQ(tv->m_c1->selectedIndex(), op.page);
                EXPECT_EQ(tv->isTrunOnState, op.on);
            }
        }
    }
}

TEST_F(Television, StartsOffWhateverTheLayoutShowsAndStateBangdingOnlyAddsTheHooks) {
    auto tv = UIQuillor::UI_dianshiji::CreateInstance();
    ASSERT_NE(tv, nullptr);
    // The page numbers used in these tests run from 0 to 4, so the layout must have exactly five
    // pages.
    ASSERT_EQ(tv->m_c1->pageCount(), 5);
    // This page normally goes with a set flag, so the page and the flag disagree on purpose.
    // stateBangding must not bring them into line in either direction.
    tv->m_c1->setSelectedIndex(1);  // the layout shows a picture
    EXPECT_FALSE(tv->isTrunOnState);
    tv->stateBangding();
    EXPECT_EQ(tv->m_c1->selectedIndex(), 1);
    EXPECT_FALSE(tv->isTrunOnState);  // so a plug pulled now changes nothing
    EXPECT_TRUE(tv->hasEventListeners(ui::events::drop));
}

TEST_F(Television, EachPictureShowsOnItsOwnPage) {
    auto tv = UIQuillor::UI_dianshiji::CreateInstance();
    ASSERT_NE(tv, nullptr);
    // The position in this array is the page on which the picture shows, so the order matters; the
    // numbers in the names have a gap and cannot serve as an index.
    const std::shared_ptr<ui::Image> pictures[] = {tv->m_n38, tv->m_n39, tv->m_n41, tv->m_n42, tv->m_n43};
    for (int page = 0; page < 5; ++page) {
        tv->m_c1->setSelectedIndex(page);
        // All five pictures are checked on a page, so one that stays visible on a foreign page
        // fails as surely as one that is missing from its own. On page 2, for example, m_n41 is
        // displayed and the other four are not.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(pictures[i]->displayed(), i == page) << "page " << page << " picture " << i;
    }
}

}  // namespace
