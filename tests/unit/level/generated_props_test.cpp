// Every generated scene prop, created through the package: it is its binding
// class, with its item's URL, and each controller, child and transition sits in
// its typed field in package order (children of bound items typed too).
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "UIQuillor/UIQuillorBinder.h"
#include "UIQuillor/UI_Apple00.h"
#include "UIQuillor/UI_Apple01.h"
#include "UIQuillor/UI_Apple02.h"
#include "UIQuillor/UI_BackGround.h"
#include "UIQuillor/UI_BackGround2.h"
#include "UIQuillor/UI_BackGround3.h"
#include "UIQuillor/UI_BackGround4.h"
#include "UIQuillor/UI_Bus.h"
#include "UIQuillor/UI_Bus02.h"
#include "UIQuillor/UI_Button2.h"
#include "UIQuillor/UI_RedGreenLight.h"
#include "UIQuillor/UI_ShitPaperItem.h"
#include "UIQuillor/UI_SunItem.h"
#include "UIQuillor/UI_UFOCom.h"
#include "UIQuillor/UI_appleState4Item.h"
#include "UIQuillor/UI_audioItem.h"
#include "UIQuillor/UI_bananer.h"
#include "UIQuillor/UI_bananerItem.h"
#include "UIQuillor/UI_banshouItem.h"
#include "UIQuillor/UI_baozhen01.h"
#include "UIQuillor/UI_baozhen02.h"
#include "UIQuillor/UI_bashouitem02.h"
#include "UIQuillor/UI_bianyiguItem.h"
#include "UIQuillor/UI_bingxiangdown.h"
#include "UIQuillor/UI_bingxiangup.h"
#include "UIQuillor/UI_bird01.h"
#include "UIQuillor/UI_bird02.h"
#include "UIQuillor/UI_bird03.h"
#include "UIQuillor/UI_boyniaoji.h"
#include "UIQuillor/UI_boywithdog02.h"
#include "UIQuillor/UI_btnBaban.h"
#include "UIQuillor/UI_canjiaoji.h"
#include "UIQuillor/UI_chabei.h"
#include "UIQuillor/UI_chabeijiejie.h"
#include "UIQuillor/UI_chuandanItem.h"
#include "UIQuillor/UI_coconut.h"
#include "UIQuillor/UI_colorpen.h"
#include "UIQuillor/UI_colorpenblack.h"
#include "UIQuillor/UI_colorpenblue.h"
#include "UIQuillor/UI_colorpenfense.h"
#include "UIQuillor/UI_dertywater.h"
#include "UIQuillor/UI_dianchi.h"
#include "UIQuillor/UI_dianchibaozhuangdai.h"
#include "UIQuillor/UI_dogshitInpaper.h"
#include "UIQuillor/UI_duihuanquan.h"
#include "UIQuillor/UI_dumogu.h"
#include "UIQuillor/UI_effectMusic.h"
#include "UIQuillor/UI_erji.h"
#include "UIQuillor/UI_etController.h"
#include "UIQuillor/UI_feibiaoitem.h"
#include "UIQuillor/UI_fixtoolsItem.h"
#include "UIQuillor/UI_fruitsForBirds.h"
#include "UIQuillor/UI_golditem.h"
#include "UIQuillor/UI_gouliang.h"
#include "UIQuillor/UI_gouliangdishang.h"
#include "UIQuillor/UI_guaziItem2.h"
#include "UIQuillor/UI_hardhat.h"
#include "UIQuillor/UI_huabi.h"
#include "UIQuillor/UI_huatanItem.h"
#include "UIQuillor/UI_huotui.h"
#include "UIQuillor/UI_icecreamItemBig.h"
#include "UIQuillor/UI_iphone.h"
#include "UIQuillor/UI_itemDuoBian01.h"
#include "UIQuillor/UI_itemDuoBian02.h"
#include "UIQuillor/UI_itemFang.h"
#include "UIQuillor/UI_itemSanJiao.h"
#include "UIQuillor/UI_itemYuan.h"
#include "UIQuillor/UI_jiandao.h"
#include "UIQuillor/UI_jiaodai.h"
#include "UIQuillor/UI_jiaoying.h"
#include "UIQuillor/UI_jingzhinotice.h"
#include "UIQuillor/UI_kouhong.h"
#include "UIQuillor/UI_kouxiangtang.h"
#include "UIQuillor/UI_kouzhao.h"
#include "UIQuillor/UI_luosidaoitem.h"
#include "UIQuillor/UI_majiangsitong.h"
#include "UIQuillor/UI_mama_fansheng.h"
#include "UIQuillor/UI_mogu2.h"
#include "UIQuillor/UI_mojing.h"
#include "UIQuillor/UI_money.h"
#include "UIQuillor/UI_moneyfake.h"
#include "UIQuillor/UI_naichawithxiguan.h"
#include "UIQuillor/UI_niuzaiku.h"
#include "UIQuillor/UI_nokiaChuiZiItem.h"
#include "UIQuillor/UI_pengwuji.h"
#include "UIQuillor/UI_pengwujiItem.h"
#include "UIQuillor/UI_policemannotice.h"
#include "UIQuillor/UI_printer.h"
#include "UIQuillor/UI_qiantiao.h"
#include "UIQuillor/UI_qiqiubaozhaEffect.h"
#include "UIQuillor/UI_qunzi01.h"
#include "UIQuillor/UI_qunzi02.h"
#include "UIQuillor/UI_qunzi03.h"
#include "UIQuillor/UI_saoba.h"
#include "UIQuillor/UI_shengzi.h"
#include "UIQuillor/UI_suliaodai.h"
#include "UIQuillor/UI_sunhot.h"
#include "UIQuillor/UI_suoxiaogu.h"
#include "UIQuillor/UI_taideng.h"
#include "UIQuillor/UI_tuoba.h"
#include "UIQuillor/UI_waixiongyaokong.h"
#include "UIQuillor/UI_water.h"
#include "UIQuillor/UI_waterdrop.h"
#include "UIQuillor/UI_waterlong.h"
#include "UIQuillor/UI_woodstick.h"
#include "UIQuillor/UI_wulixuejiansheng.h"
#include "UIQuillor/UI_wurenjiWithYaoshi.h"
#include "UIQuillor/UI_xiangji.h"
#include "UIQuillor/UI_xiangjiItem.h"
#include "UIQuillor/UI_xieziWithMoney.h"
#include "UIQuillor/UI_xuanchuanhuaItem01.h"
#include "UIQuillor/UI_xuanchuanhuaItem02.h"
#include "UIQuillor/UI_xuanchuanhuaItem03.h"
#include "UIQuillor/UI_yaoshi.h"
#include "UIQuillor/UI_yumao.h"
#include "UIQuillor/UI_yuneffect.h"
#include "UIQuillor/UI_zhenxianbao.h"
#include "prop_shape.h"

namespace {

using proptest::Row;

// One row per prop: controllers CTRL, children by kind (IMG image, LDR loader,
// GRP group, MC movie clip, BOUND a bound item), transitions TRANS.
const Row kGenerated[] = {
    PROP(Apple00, "xbyyzz", IMG(n65)),
    PROP(Apple01, "xbyyzx", IMG(n69)),
    PROP(Apple02, "xbyyzy", IMG(n59)),
    PROP(BackGround, "c0be9c", IMG(n3) IMG(n4) IMG(n5) GRP(n6)),
    PROP(BackGround2, "ata3d1f3", IMG(n7) IMG(n8) IMG(n9) GRP(n10)),
    PROP(BackGround3, "bhj8d1gg", CTRL(c1) IMG(n11) IMG(n12) IMG(n13) GRP(n16) IMG(n7) IMG(n8) IMG(n9) GRP(n18) TRANS(t0)),
    PROP(BackGround4, "dsnad1km", IMG(n11) IMG(n7) IMG(n8) IMG(n9)),
    PROP(Bus, "m3bld1f9", IMG(n95) IMG(n97) IMG(n98) TRANS(t0)),
    PROP(Bus02, "np1jd1fw", IMG(n108) IMG(n109) IMG(n110)),
    PROP(Button2, "gxfld1n0", CTRL(button) IMG(n0) IMG(n1)),
    PROP(RedGreenLight, "gxfld1my", CTRL(c1) IMG(n112) IMG(n128) IMG(n111) TRANS(t0)),
    PROP(ShitPaperItem, "rbl8d1mm", IMG(n124)),
    PROP(SunItem, "uofgd1gj", IMG(n119)),
    PROP(UFOCom, "pe70d1la", CTRL(c1) IMG(n126) IMG(n123) IMG(n124) IMG(n125) TRANS(t0)),
    PROP(appleState4Item, "exw0d1no", CTRL(c1) IMG(n128) IMG(n129) IMG(n130) IMG(n131)),
    PROP(audioItem, "i6s4d1nt", IMG(n125)),
    PROP(bananer, "xbyy100", IMG(n68)),
    PROP(bananerItem, "pe70d1lp", IMG(n135)),
    PROP(banshouItem, "pe70d1lj", IMG(n122)),
    PROP(baozhen01, "9getrf", LDR(itemLine) LDR(item) TRANS(selected)),
    PROP(baozhen02, "9getrg", LDR(itemLine) LDR(item) TRANS(selected)),
    PROP(bashouitem02, "dsnad1k3", IMG(n122)),
    PROP(bianyiguItem, "hdadd1nj", IMG(n130)),
    PROP(bingxiangdown, "iy6tug", CTRL(c1) IMG(down) IMG(n41) TRANS(selected)),
    PROP(bingxiangup, "iy6tuh", CTRL(c1) IMG(up) IMG(n40) IMG(n45)),
    PROP(bird01, "i4f4d1na", IMG(n132) IMG(n133) TRANS(t0)),
    PROP(bird02, "i4f4d1nb", IMG(n134) IMG(n135) TRANS(t0)),
    PROP(bird03, "i4f4d1nc", IMG(n136) IMG(n137) TRANS(t0)),
    PROP(boyniaoji, "i4f4d1n8", IMG(n126) TRANS(selected)),
    PROP(boywithdog02, "np1jd1fy", IMG(n101) IMG(n102)),
    PROP(btnBaban, "lyqvd1oy", CTRL(button) IMG(n2)),
    PROP(canjiaoji, "xbyyzl", IMG(n58)),
    PROP(chabei, "iy6tub", LDR(itemLine) LDR(item) TRANS(selected)),
    PROP(chabeijiejie, "n9wcy6", IMG(n63)),
    PROP(chuandanItem, "exw0d1np", IMG(n122)),
    PROP(coconut, "xbyy101", IMG(n70)),
    PROP(colorpen, "l7d5ys", IMG(n58)),
    PROP(colorpenblack, "l7d5yu", IMG(n60)),
    PROP(colorpenblue, "l7d5yv", IMG(n61)),
    PROP(colorpenfense, "l7d5yt", IMG(n59)),
    PROP(dertywater, "m3bld1fc", IMG(n96)),
    PROP(dianchi, "msnvym", IMG(dianchi)),
    PROP(dianchibaozhuangdai, "msnvyk", IMG(n68)),
    PROP(dogshitInpaper, "rbl8d1ml", IMG(n113)),
    PROP(duihuanquan, "pty0d1m9", IMG(n118)),
    PROP(dumogu, "c889x2", IMG(dumogu) TRANS(t0)),
    PROP(effectMusic, "i6s4d1nu", IMG(n129) IMG(n130) IMG(n131) IMG(n132) TRANS(t0)),
    PROP(erji, "xbyyzm", IMG(n61)),
    PROP(etController, "exw0d1nr", IMG(n125)),
    PROP(feibiaoitem, "p2apd1h7", IMG(n114)),
    PROP(fixtoolsItem, "pe70d1lr", IMG(n123)),
    PROP(fruitsForBirds, "i4f4d1ne", IMG(n122)),
    PROP(golditem, "uofgd1gi", IMG(n118)),
    PROP(gouliang, "iy6tu7", LDR(itemLine) LDR(item) TRANS(selected)),
    PROP(gouliangdishang, "dag0ul", IMG(gouliangdishang) TRANS(selected)),
    PROP(guaziItem2, "pe70d1lq", IMG(n138)),
    PROP(hardhat, "p2apd1h4", IMG(n109)),
    PROP(huabi, "xbyy109", IMG(n57)),
    PROP(huatanItem, "i4f4d1nd", CTRL(c1) IMG(n125) IMG(n126) IMG(n127)),
    PROP(huotui, "iy6tu8", LDR(itemLine) LDR(item) TRANS(selected)),
    PROP(icecreamItemBig, "pty0d1mc", IMG(n124)),
    PROP(iphone, "otc4d10y", IMG(n66)),
    PROP(itemDuoBian01, "uayrxc", IMG(n68)),
    PROP(itemDuoBian02, "uayrxb", IMG(n67)),
    PROP(itemFang, "uayrxe", IMG(n66)),
    PROP(itemSanJiao, "uayrxa", IMG(itemSanJiao)),
    PROP(itemYuan, "uayrxd", IMG(n69)),
    PROP(jiandao, "ff5tvh", IMG(n83)),
    PROP(jiaodai, "lnn3yd", IMG(jiaodai)),
    PROP(jiaoying, "n9wcy5", IMG(n72)),
    PROP(jingzhinotice, "uofgd1gv", IMG(n124)),
    PROP(kouhong, "n9wcya", IMG(kouhong)),
    PROP(kouxiangtang, "xbyy105", IMG(n73)),
    PROP(kouzhao, "n9wcy7", IMG(n65)),
    PROP(luosidaoitem, "dsnad1k1", IMG(n124)),
    PROP(majiangsitong, "vmgcxn", IMG(n81)),
    PROP(mama_fansheng, "10e0d10f", IMG(n63) TRANS(t0)),
    PROP(mogu2, "pty0d1me", IMG(n111)),
    PROP(mojing, "xbyy10a", IMG(n67)),
    PROP(money, "msnvyo", IMG(money)),
    PROP(moneyfake, "n9wcy8", IMG(n77)),
    PROP(naichawithxiguan, "iy6tua", CTRL(c1) IMG(n50) IMG(n51) IMG(n49)),
    PROP(niuzaiku, "ff5tva", IMG(n59) TRANS(selected)),
    PROP(nokiaChuiZiItem, "i4f4d1n4", IMG(n111)),
    PROP(pengwuji, "gxfld1mu", IMG(n109) IMG(n112) TRANS(t0)),
    PROP(pengwujiItem, "gxfld1mv", IMG(n122)),
    PROP(policemannotice, "pty0d1m8", IMG(n121) IMG(n122) TRANS(t0)),
    PROP(printer, "n9wcxs", IMG(n58)),
    PROP(qiantiao, "n9wcy4", IMG(n66)),
    PROP(qiqiubaozhaEffect, "i4f4d1n5", IMG(n130) TRANS(t0)),
    PROP(qunzi01, "ff5tvb", IMG(n63) TRANS(selected)),
    PROP(qunzi02, "ff5tvc", IMG(n64) TRANS(selected)),
    PROP(qunzi03, "ff5tvd", IMG(n65) TRANS(selected)),
    PROP(saoba, "iy6tud", LDR(itemLine) LDR(item) TRANS(selected)),
    PROP(shengzi, "ff5tvi", IMG(n82)),
    PROP(suliaodai, "xbyy106", IMG(n74)),
    PROP(sunhot, "pe70d1lg", IMG(n130) IMG(n131) IMG(n132) TRANS(t0)),
    PROP(suoxiaogu, "c889x1", IMG(suoxiaogu)),
    PROP(taideng, "uayrx9", IMG(n60)),
    PROP(tuoba, "c889wz", IMG(tuoba)),
    PROP(waixiongyaokong, "pe70d1lo", IMG(n126)),
    PROP(water, "c889wx", IMG(water) TRANS(selected)),
    PROP(waterdrop, "nwvod1l2", IMG(n135) IMG(n136) TRANS(t0)),
    PROP(waterlong, "pe70d1li", IMG(n120) IMG(n121) TRANS(t0)),
    PROP(woodstick, "p2apd1h8", IMG(n127)),
    PROP(wulixuejiansheng, "m3bld1fb", IMG(n99)),
    PROP(wurenjiWithYaoshi, "msnvyp", BOUND(yaoshidonghua, UI_yaoshi) MC(n86)),
    PROP(xiangji, "xbyyzn", IMG(n66)),
    PROP(xiangjiItem, "gxfld1mn", IMG(n120)),
    PROP(xieziWithMoney, "n9wcy9", IMG(n67) IMG(n73) IMG(n74)),
    PROP(xuanchuanhuaItem01, "gxfld1mp", IMG(n114) TRANS(selected)),
    PROP(xuanchuanhuaItem02, "gxfld1mq", IMG(n116) TRANS(selected)),
    PROP(xuanchuanhuaItem03, "gxfld1mr", IMG(n111) TRANS(selected)),
    PROP(yaoshi, "msnvyj", IMG(n82)),
    PROP(yumao, "xbyy108", IMG(n69)),
    PROP(yuneffect, "nwvod1l0", IMG(n127) IMG(n128) TRANS(t0)),
    PROP(zhenxianbao, "w3utrl", LDR(itemLine) LDR(item) TRANS(selected)),
};

using GeneratedPropsPackage = proptest::PropPackageTest;

// Runs once for each row of kGenerated. The single tests further down use the
// GeneratedPropsPackage alias instead: it shares the package set-up but has no parameter, so they
// run once and not once per row.
class GeneratedProps : public proptest::PropPackageTest, public ::testing::WithParamInterface<Row> {};

// The row carries its own check, so a new prop needs its header and one row but no new test code.
// Order counts as well as names, and field numbers need not rise: BackGround3 lists n11, n12, n13
// and n16 before n7, n8, n9 and n18. Sorting such a row by number would make it disagree with the
// package.
TEST_P(GeneratedProps, IsItsClassWithEveryFieldInPackageOrder) { GetParam().check(); }

// Names each test after its item, so the row for bird01 runs as
// All/GeneratedProps.IsItsClassWithEveryFieldInPackageOrder/bird01 and can be picked with a
// filter. gtest wants these names unique and made of letters, digits and underscores, so an item
// can have only one row here.
INSTANTIATE_TEST_SUITE_P(All, GeneratedProps, ::testing::ValuesIn(kGenerated),
                         [](const auto& info) { return std::string(info.param.item); });

// Checked while compiling, so a wrong base class stops the build before a test can run. Button2
// and btnBaban are the two rows that list CTRL(button), and both are tested for the ui::Button
// base.
static_assert(std::is_base_of_v<ui::Button, UIQuillor::UI_Button2>);
// Has one image where Button2 has two: the button base goes with the controller and not with the
// number of pictures.
static_assert(std::is_base_of_v<ui::Button, UIQuillor::UI_btnBaban>);
// The counterexample: a prop with just an image must not be a button. Without it the two checks
// above would also pass if every binding class came from ui::Button.
static_assert(!std::is_base_of_v<ui::Button, UIQuillor::UI_Apple00>);

TEST_F(GeneratedPropsPackage, ButtonPropsTakeTheButtonStateController) {
    auto button = UIQuillor::UI_Button2::CreateInstance();
    // Stops the test on a null instance, because the lines below read fields through it.
    ASSERT_NE(button, nullptr);
    // Compares addresses, so the typed field must hold the very controller that a lookup by name
    // finds, and not another one with equal contents.
    EXPECT_EQ(button->m_button, button->getController("button"));
    // A page added or dropped in the package shows up here; the comparison above would still pass,
    // as it looks only at which controller the field holds.
    EXPECT_EQ(button->m_button->pageCount(), 4);
}

// The table row for wurenjiWithYaoshi names UI_yaoshi as the class of its bound child. This test
// goes one level deeper and checks that the child's own fields are filled too, as they would be
// had it been created alone.
TEST_F(GeneratedPropsPackage, NestedPropsAreTyped) {
    auto drone = UIQuillor::UI_wurenjiWithYaoshi::CreateInstance();
    ASSERT_NE(drone, nullptr);
    // Checked apart from the parent: the parent can exist while this field is empty, and the next
    // lines read through it.
    ASSERT_NE(drone->m_yaoshidonghua, nullptr);
    // This compiles only if the field is declared with the child's binding class, since a plain
    // ui::Object has no m_n82. The row for yaoshi lists n82 as its single image, so it must be
    // child 0.
    EXPECT_EQ(drone->m_yaoshidonghua->m_n82, drone->m_yaoshidonghua->childAt(0));
    // Ties the nested child to the same package item that UI_yaoshi itself stands for; a different
    // item that happened to have a fitting first image would fail here.
    EXPECT_EQ(drone->m_yaoshidonghua->resourceUrl(), UIQuillor::UI_yaoshi::URL);
}

}  // namespace
