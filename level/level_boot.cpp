/*
 * Makes the level side known to the engine and ties the drag state to scene changes. boot
 * registers the frame component and the level scripts with the runtime, each under a string name,
 * then hands the shell a hook that resets the drag manager. Nothing is created here: the calls
 * only pair names with types and store the hook for later scene changes.
 */
#include "level/level_boot.h"

#include "engine/runtime.h"
#include "level/drag_and_drop_manager.h"
#include "level/level_controller.h"
#include "level/levels/level_ads.h"
#include "level/levels/level_audio.h"
#include "level/levels/level_bager.h"
#include "level/levels/level_beautifulgirl.h"
#include "level/levels/level_bingxiangcanggou.h"
#include "level/levels/level_bird.h"
#include "level/levels/level_canjiaoji.h"
#include "level/levels/level_cankuidashu.h"
#include "level/levels/level_chuwuguan.h"
#include "level/levels/level_cleanshit.h"
#include "level/levels/level_clearobjects.h"
#include "level/levels/level_daodian.h"
#include "level/levels/level_doginair.h"
#include "level/levels/level_dropfromhigh.h"
#include "level/levels/level_fangshai.h"
#include "level/levels/level_findpicture.h"
#include "level/levels/level_fountain.h"
#include "level/levels/level_gouliangsale.h"
#include "level/levels/level_havearest.h"
#include "level/levels/level_hot.h"
#include "level/levels/level_icecream.h"
#include "level/levels/level_zihuaxiang.h"
#include "level/levels/level_iphone.h"
#include "level/levels/level_jihejiguan.h"
#include "level/levels/level_kouxiangtang.h"
#include "level/levels/level_laoshujia.h"
#include "level/levels/level_liuyiliu.h"
#include "level/levels/level_magicsister.h"
#include "level/levels/level_majianggou.h"
#include "level/levels/level_menglu.h"
#include "level/levels/level_podongniuzaiku.h"
#include "level/levels/level_qiantiao.h"
#include "level/levels/level_tianqiyugao.h"
#include "level/levels/level_waitsisiter.h"
#include "level/levels/level_wurenji.h"
#include "level/levels/level_yumao.h"
#include "level/levels/level_zhentou.h"
#include "level/levels/level_zhenxianbao.h"
#include "level/levels/level_redgreenlight.h"
#include "level/levels/level_beerandcoffe.h"
#include "shell/scene_change.h"

namespace level {

// The registrations do not build on each other, so their order carries no meaning. The
// scene-change hook captures nothing and reaches the manager through a static method, so it stays
// valid after boot has returned. It also costs next to nothing in a scene without drags, since the
// reset returns early when no manager exists and does not make one.
void boot() {
    auto& rt = engine::Runtime::get();
    // The frame is registered like the level scripts, as a component of its own, because it stands
    // beside the script in a level scene and is not a base class that the scripts bring along.
    rt.registerComponent<LevelController>("LevelController");
    // The string repeats the class name letter by letter. A new level needs its header included
    // above, so that the type is known here, and a line in this list.
    rt.registerComponent<LevelCanKuiDaShu>("LevelCanKuiDaShu");
    rt.registerComponent<LevelADS>("LevelADS");
    rt.registerComponent<LevelAudio>("LevelAudio");
    rt.registerComponent<LevelBager>("LevelBager");
    rt.registerComponent<LevelDaoDian>("LevelDaoDian");
    rt.registerComponent<LevelHot>("LevelHot");
    rt.registerComponent<LevelIceCream>("LevelIceCream");
    rt.registerComponent<LevelBingXiangCangGou>("LevelBingXiangCangGou");
    rt.registerComponent<LevelDogInAir>("LevelDogInAir");
    rt.registerComponent<LevelDropFromHigh>("LevelDropFromHigh");
    rt.registerComponent<LevelMengLu>("LevelMengLu");
    rt.registerComponent<LevelIphone>("LevelIphone");
    rt.registerComponent<LevelJiHeJiGuan>("LevelJiHeJiGuan");
    rt.registerComponent<LevelTianQiYuGao>("LevelTianQiYuGao");
    rt.registerComponent<LevelBeautifulGirl>("LevelBeautifulGirl");
    // The spelling is the same in the class and in the string. Changing only one of them would
    // leave the type registered under a name that no longer matches its class.
    rt.registerComponent<LevelWaitSisiter>("LevelWaitSisiter");
    rt.registerComponent<LevelCanJiaoJi>("LevelCanJiaoJi");
    rt.registerComponent<LevelFangShai>("LevelFangShai");
    rt.registerComponent<LevelLaoShuJia>("LevelLaoShuJia");
    rt.registerComponent<LevelBird>("LevelBird");
    rt.registerComponent<LevelChuWuGuan>("LevelChuWuGuan");
    rt.registerComponent<LevelWuRenJi>("LevelWuRenJi");
    rt.registerComponent<LevelZhenTou>("LevelZhenTou");
    rt.registerComponent<LevelCleanShit>("LevelCleanShit");
    rt.registerComponent<LevelFountain>("LevelFountain");
    rt.registerComponent<LevelGouLiangSaLe>("LevelGouLiangSaLe");
    rt.registerComponent<LevelHaveARest>("LevelHaveARest");
    rt.registerComponent<LevelMagicSister>("LevelMagicSister");
    rt.registerComponent<LevelYuMao>("LevelYuMao");
    rt.registerComponent<LevelZhenXianBao>("LevelZhenXianBao");
    rt.registerComponent<LevelFindPicture>("LevelFindPicture");
    rt.registerComponent<LevelKouXiangTang>("LevelKouXiangTang");
    rt.registerComponent<LevelQianTiao>("LevelQianTiao");
    rt.registerComponent<LevelPoDongNiuZaiKu>("LevelPoDongNiuZaiKu");
    rt.registerComponent<LevelLiuYiLiu>("LevelLiuYiLiu");
    rt.registerComponent<LevelClearObjects>("LevelClearObjects");
    rt.registerComponent<LevelMaJiangGou>("LevelMaJiangGou");
    rt.registerComponent<LevelZiHuaXiang>("LevelZiHuaXiang");
    rt.registerComponent<LevelRedGreenLight>("LevelRedGreenLight");
    rt.registerComponent<LevelBeerAndCoffe>("LevelBeerAndCoffe");
    // Every change ends any drag and drops the manager, so the next scene
    // starts with a fresh agent.
    shell::onSceneChange("drag reset", [] { DragAndDropManager::resetForSceneChange(); });
}

}  // namespace level
