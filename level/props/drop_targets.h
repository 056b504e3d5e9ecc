/*
 * Turns generated scene bindings into drop targets by joining each one to DropTargetHooks through
 * a single template. A level calls stateBangding() once on the concrete type and may assign
 * onDropOn before or after that, because the callback is looked up at the moment of the drop. From
 * then on a hover plays the binding's "selected" transition, if it has one, and a drop runs
 * onDropOn with two names: the dropped item's and the prop's own. The classes add no state and
 * choose no starting page, and every object has an onDropOn of its own.
 */
#pragma once
// The scene props that only take dropped items: people, the dog, bins, the
// manhole, machines. Each is its generated binding plus the shared drop-target
// hooks, nothing else.
#include "UIQuillor/UI_JingGai_Base.h"
#include "UIQuillor/UI_LJTBlackItem_Base.h"
#include "UIQuillor/UI_LJTBlueItem_Base.h"
#include "UIQuillor/UI_LJTGreenItem_Base.h"
#include "UIQuillor/UI_LJTRedItem_Base.h"
#include "UIQuillor/UI_WCItem_Base.h"
#include "UIQuillor/UI_bashouitem01_Base.h"
#include "UIQuillor/UI_bigRockItem_Base.h"
#include "UIQuillor/UI_boySitOnShaFa_Base.h"
#include "UIQuillor/UI_boyWithWuRenJiYaokong_Base.h"
#include "UIQuillor/UI_boystand_Base.h"
#include "UIQuillor/UI_brokenhole_Base.h"
#include "UIQuillor/UI_cheater_Base.h"
#include "UIQuillor/UI_damaChuanDanState02_Base.h"
#include "UIQuillor/UI_damaChuandanState_Base.h"
#include "UIQuillor/UI_dashubingqilin_Base.h"
#include "UIQuillor/UI_dashueatbananer_Base.h"
#include "UIQuillor/UI_dashusitdownState_Base.h"
#include "UIQuillor/UI_dashuwithcar_Base.h"
#include "UIQuillor/UI_doghot_Base.h"
#include "UIQuillor/UI_dogidleState_Base.h"
#include "UIQuillor/UI_dogidle_comp_Base.h"
#include "UIQuillor/UI_dogidlestate02_Base.h"
#include "UIQuillor/UI_dogidlestate03_Base.h"
#include "UIQuillor/UI_fixerItem_Base.h"
#include "UIQuillor/UI_gouliangwan_Base.h"
#include "UIQuillor/UI_gouniao_Base.h"
#include "UIQuillor/UI_guagou_Base.h"
#include "UIQuillor/UI_huajiabroken_Base.h"
#include "UIQuillor/UI_huajiafixed_Base.h"
#include "UIQuillor/UI_icecreamItem_Base.h"
#include "UIQuillor/UI_icecreammachine_Base.h"
#include "UIQuillor/UI_iphoneNoLogo_Base.h"
#include "UIQuillor/UI_jiejie_tingge_Base.h"
#include "UIQuillor/UI_jiejie_wantiphone_Base.h"
#include "UIQuillor/UI_jiejiesit_Base.h"
#include "UIQuillor/UI_jiejiesitidle_Base.h"
#include "UIQuillor/UI_jiejiestand_Base.h"
#include "UIQuillor/UI_jiejiething_Base.h"
#include "UIQuillor/UI_lajitong_Base.h"
#include "UIQuillor/UI_longzierha_Base.h"
#include "UIQuillor/UI_mama_saodi_comp_Base.h"
#include "UIQuillor/UI_nokiaItem_Base.h"
#include "UIQuillor/UI_pengquanItem_Base.h"
#include "UIQuillor/UI_policemanstand_Base.h"
#include "UIQuillor/UI_sisiterwaitforgold_Base.h"
#include "UIQuillor/UI_xuanchuanhuaItem04_Base.h"
#include "UIQuillor/UI_yanjing_Base.h"
#include "UIQuillor/UI_yanliaoFense_Base.h"
#include "UIQuillor/UI_yanliaoHeise_Base.h"
#include "UIQuillor/UI_yanliaoLanse_Base.h"
#include "UIQuillor/UI_yaokongqi_Base.h"
#include "UIQuillor/UI_yinxiangbrokenItem_Base.h"
#include "level/props/drop_target.h"

namespace level {

// Generated must derive from ui::Component, since the hooks listen on the object itself, and must
// be default-constructible, because the classes below declare no constructor. Each instantiation
// is a separate type, so the props have no PlainDropTarget base in common; code that handles
// several kinds at once can reach onDropOn through DropTargetHooks&. The listeners keep the
// address of the bound object, so it has to stay in place for as long as they can fire.
template <class Generated>
class PlainDropTarget : public Generated, public DropTargetHooks {
public:
    // Call it once per object: nothing checks for an earlier call, and a second one would add
    // three more listeners, so one drop would run onDropOn twice. Without the call an assigned
    // onDropOn is not run at all. The object plays both parts here: *this is the component to
    // listen on, and its DropTargetHooks part supplies the callback.
    void stateBangding() { this->addDropTargetHooks(*this); }
};

}  // namespace level

namespace UIQuillor {

// A new plain prop needs its _Base include above and one line here. One that also reacts to taps
// is built on ShapedProp in prop_kit.h, and one that keeps a story state gets a full class as in
// state_props.h.
class UI_bashouitem01 : public level::PlainDropTarget<UI_bashouitem01_Base> {};
class UI_bigRockItem : public level::PlainDropTarget<UI_bigRockItem_Base> {};
class UI_boySitOnShaFa : public level::PlainDropTarget<UI_boySitOnShaFa_Base> {};
class UI_boystand : public level::PlainDropTarget<UI_boystand_Base> {};
class UI_boyWithWuRenJiYaokong : public level::PlainDropTarget<UI_boyWithWuRenJiYaokong_Base> {};
class UI_brokenhole : public level::PlainDropTarget<UI_brokenhole_Base> {};
class UI_cheater : public level::PlainDropTarget<UI_cheater_Base> {};
// Written with a small d in "dan", while the 02 class below has a capital D. Class names follow
// their generated bases letter by letter, so keep the difference.
class UI_damaChuandanState : public level::PlainDropTarget<UI_damaChuandanState_Base> {};
class UI_damaChuanDanState02 : public level::PlainDropTarget<UI_damaChuanDanState02_Base> {};
class UI_dashubingqilin : public level::PlainDropTarget<UI_dashubingqilin_Base> {};
class UI_dashueatbananer : public level::PlainDropTarget<UI_dashueatbananer_Base> {};
class UI_dashusitdownState : public level::PlainDropTarget<UI_dashusitdownState_Base> {};
class UI_dashuwithcar : public level::PlainDropTarget<UI_dashuwithcar_Base> {};
class UI_doghot : public level::PlainDropTarget<UI_doghot_Base> {};
class UI_dogidle_comp : public level::PlainDropTarget<UI_dogidle_comp_Base> {};
class UI_dogidleState : public level::PlainDropTarget<UI_dogidleState_Base> {};
class UI_dogidlestate02 : public level::PlainDropTarget<UI_dogidlestate02_Base> {};
class UI_dogidlestate03 : public level::PlainDropTarget<UI_dogidlestate03_Base> {};
class UI_fixerItem : public level::PlainDropTarget<UI_fixerItem_Base> {};
class UI_gouliangwan : public level::PlainDropTarget<UI_gouliangwan_Base> {};
class UI_gouniao : public level::PlainDropTarget<UI_gouniao_Base> {};
class UI_guagou : public level::PlainDropTarget<UI_guagou_Base> {};
// No link to UI_huajiafixed: a callback assigned to one of the two is not carried over to the
// other.
class UI_huajiabroken : public level::PlainDropTarget<UI_huajiabroken_Base> {};
class UI_huajiafixed : public level::PlainDropTarget<UI_huajiafixed_Base> {};
class UI_icecreamItem : public level::PlainDropTarget<UI_icecreamItem_Base> {};
class UI_icecreammachine : public level::PlainDropTarget<UI_icecreammachine_Base> {};
class UI_iphoneNoLogo : public level::PlainDropTarget<UI_iphoneNoLogo_Base> {};
// UI_jiejie and UI_jiejie_xuexi are not in this list because they keep a state; they are in
// state_props.h.
class UI_jiejie_tingge : public level::PlainDropTarget<UI_jiejie_tingge_Base> {};
class UI_jiejie_wantiphone : public level::PlainDropTarget<UI_jiejie_wantiphone_Base> {};
class UI_jiejiesit : public level::PlainDropTarget<UI_jiejiesit_Base> {};
class UI_jiejiesitidle : public level::PlainDropTarget<UI_jiejiesitidle_Base> {};
class UI_jiejiestand : public level::PlainDropTarget<UI_jiejiestand_Base> {};
class UI_jiejiething : public level::PlainDropTarget<UI_jiejiething_Base> {};
class UI_JingGai : public level::PlainDropTarget<UI_JingGai_Base> {};
class UI_lajitong : public level::PlainDropTarget<UI_lajitong_Base> {};
// One function can serve all four UI_LJT props, because the second argument of onDropOn is the
// name of the prop that took the drop.
class UI_LJTBlackItem : public level::PlainDropTarget<UI_LJTBlackItem_Base> {};
class UI_LJTBlueItem : public level::PlainDropTarget<UI_LJTBlueItem_Base> {};
class UI_LJTGreenItem : public level::PlainDropTarget<UI_LJTGreenItem_Base> {};
class UI_LJTRedItem : public level::PlainDropTarget<UI_LJTRedItem_Base> {};
class UI_longzierha : public level::PlainDropTarget<UI_longzierha_Base> {};
class UI_mama_saodi_comp : public level::PlainDropTarget<UI_mama_saodi_comp_Base> {};
class UI_nokiaItem : public level::PlainDropTarget<UI_nokiaItem_Base> {};
class UI_pengquanItem : public level::PlainDropTarget<UI_pengquanItem_Base> {};
class UI_policemanstand : public level::PlainDropTarget<UI_policemanstand_Base> {};
class UI_sisiterwaitforgold : public level::PlainDropTarget<UI_sisiterwaitforgold_Base> {};
class UI_WCItem : public level::PlainDropTarget<UI_WCItem_Base> {};
class UI_xuanchuanhuaItem04 : public level::PlainDropTarget<UI_xuanchuanhuaItem04_Base> {};
class UI_yanjing : public level::PlainDropTarget<UI_yanjing_Base> {};
class UI_yanliaoFense : public level::PlainDropTarget<UI_yanliaoFense_Base> {};
class UI_yanliaoHeise : public level::PlainDropTarget<UI_yanliaoHeise_Base> {};
class UI_yanliaoLanse : public level::PlainDropTarget<UI_yanliaoLanse_Base> {};
class UI_yaokongqi : public level::PlainDropTarget<UI_yaokongqi_Base> {};
class UI_yinxiangbrokenItem : public level::PlainDropTarget<UI_yinxiangbrokenItem_Base> {};

}  // namespace UIQuillor
