// Every clickable prop is its hand-written class, with its fields in package
// order (page controller, children, transitions) and the item id of its URL.
#include "UIQuillor/UI_bingxiangdown.h"
#include "UIQuillor/UI_bingxiangup.h"
#include "UIQuillor/UI_waterdrop.h"
#include "level/props/clickable_props.h"
#include "level/props/clocks.h"
#include "level/props/doors.h"
#include "level/props/safe_and_plug.h"
#include "prop_shape.h"

namespace {

using proptest::Row;

// A row gives the item, its id and its fields, and the order of the fields is part of what is
// tested. In dogegg, for example, "selected" stands between t3 and t5 among the transitions, so
// sorting the list or moving "selected" to the end would describe a different item. BOUND names a
// child together with the class it must have, as for the three parts of bingxiang, while IMG, MC
// and TRANS entries give a name alone. The order of the rows themselves does not matter, since
// they are checked one by one.
const Row kClickable[] = {
    PROP(appleStateItem, "exw0d1nn", CTRL(c1) IMG(n128) IMG(n129) IMG(n130) IMG(n131)),
    PROP(bear, "xbyyzo", CTRL(c1) IMG(n65) IMG(n59) TRANS(selected)),
    PROP(bearbeiziitem, "nwvod1l3", IMG(n144) TRANS(selected)),
    PROP(beartong, "nwvod1l1",
         CTRL(c1) IMG(n134) IMG(n132) IMG(n133) IMG(n137) BOUND(n135, UI_waterdrop) IMG(n138) TRANS(selected)),
    PROP(boyqiangqiangstand, "vmgcxr", IMG(boyqiangqiangstand) TRANS(selected)),
    PROP(boywithbitistand, "gxfld1mt", IMG(n115) IMG(n116) TRANS(selected) TRANS(t1) TRANS(t2) TRANS(t3)),
    PROP(boywithdog01, "np1jd1fx", IMG(n100) MC(n105) TRANS(selected)),
    PROP(chuwuguan, "kn30wd", CTRL(c1) IMG(n58) IMG(n57) TRANS(selected) TRANS(t1)),
    PROP(cloudyrain, "w9ebd1ni", IMG(n123) TRANS(selected)),
    PROP(daqiItem, "i4f4d1n1", CTRL(c1) IMG(n112) IMG(n113) IMG(n119) IMG(n120) IMG(n121) IMG(n122)),
    PROP(dogegg, "p6ezw5",
         CTRL(c1) IMG(n96) IMG(n97) IMG(n98) IMG(n99) IMG(n94) TRANS(t0) TRANS(t1) TRANS(t2) TRANS(t3) TRANS(selected)
             TRANS(t5) TRANS(t6)),
    PROP(dogshitItem, "rbl8d1mk", IMG(n123) TRANS(selected)),
    PROP(dogzhongdu, "c889x6", CTRL(c1) IMG(n80) IMG(n81) IMG(n82) TRANS(zhongdu) TRANS(selected)),
    PROP(guagouWithMaozi, "xbyy107", CTRL(c1) IMG(n66) IMG(n65) TRANS(selected)),
    PROP(laoshudong, "c889x0", IMG(n71) IMG(n72) TRANS(selected)),
    PROP(mama_fansheng2, "10e0d10g", IMG(n64) TRANS(selected)),
    PROP(qiqiuItem, "i4f4d1n6", IMG(n136)),
    PROP(roadlight, "uofgd1gk", CTRL(c1) IMG(n121) IMG(n120)),
    PROP(sisiterwithqunzi, "uofgd1gl", IMG(n114) TRANS(selected)),
    PROP(sunsetOBJ, "w9ebd1nh", IMG(n133) TRANS(selected)),
    PROP(touxiangErHa, "o3amd113", IMG(n93)),
    PROP(touxiangLang, "o3amd114", IMG(n95)),
    PROP(wurenjiyaokong, "msnvyl", CTRL(c1) IMG(n81) IMG(n80) TRANS(selected)),
    PROP(guizi, "iy6tue", CTRL(c1) IMG(n55) IMG(n56) TRANS(selected)),
    PROP(door, "ff5tvo", CTRL(c1) IMG(n85) IMG(n84) TRANS(selected)),
    PROP(yigui, "ff5tv9", CTRL(c1) IMG(n60) IMG(n61) TRANS(selected)),
    PROP(weibolu, "iqb0w1", CTRL(c1) IMG(n92) IMG(n93) TRANS(selected)),
    PROP(bingxiang, "iy6tu6",
         BOUND(bingxiangup, UI_bingxiangup) BOUND(chatou, UI_chatou) BOUND(bingxiangdown, UI_bingxiangdown)),
    PROP(baoxiangui, "uayrx8",
         CTRL(c1) IMG(n60) IMG(n58) IMG(fang) IMG(duobian) IMG(sanjiao) IMG(yuan) TRANS(selected) TRANS(open)
             TRANS(close)),
    PROP(baoxianxiang2, "n9wcyc", CTRL(c1) IMG(n57) IMG(n56) TRANS(selected)),
    PROP(chatou, "iy6tui", CTRL(c1) IMG(n43) IMG(chatou) IMG(n44)),
    PROP(RoadClock, "m3bld1fd", CTRL(c1) IMG(n94) IMG(n104) TRANS(t0)),
    PROP(clock, "iqb0w3", IMG(n103) IMG(n105) IMG(n104) TRANS(selected)),
};

// Joins the package fixture with the row parameter, so a new prop needs a new row and no new test
// body.
class ClickableProps : public proptest::PropPackageTest, public ::testing::WithParamInterface<Row> {};

// Runs once for a row, so a wrong field fails under its own item's name and the other items are
// still checked.
TEST_P(ClickableProps, IsItsClassWithEveryFieldInPackageOrder) { GetParam().check(); }

// The item's name becomes the end of the test's name. The test library accepts letters, digits and
// underscores there and wants no name twice, so an item may have one row in this table.
INSTANTIATE_TEST_SUITE_P(All, ClickableProps, ::testing::ValuesIn(kClickable),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.item); });

}  // namespace
