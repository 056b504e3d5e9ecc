/*
 * Gives each prop a public state field that the level can read and change; the code here writes it
 * only in stateBangding(). The state and page are set before the hooks go in, so the first drop
 * already finds the starting values. The methods that select a page go through m_c1, which must be
 * bound by then. Calling stateBangding() again would reset the state and also add a second set of
 * listeners.
 */
#pragma once
// Drop targets that keep a story state of their own: stateBangding sets the
// starting state (and, for two of them, a page) before adding the hooks.
// Until then the state reads 0.
#include "UIQuillor/UI_ShopGate_Base.h"
#include "UIQuillor/UI_huotuiwithbingkuai_Base.h"
#include "UIQuillor/UI_jiejie_Base.h"
#include "UIQuillor/UI_jiejie_xuexi_Base.h"
#include "UIQuillor/UI_mamafindyaoshi_Base.h"
#include "UIQuillor/UI_shengziwithxiangquan_Base.h"
#include "UIQuillor/UI_tingjiping_Base.h"
#include "level/props/drop_target.h"
#include "ui/controller.h"

namespace UIQuillor {

class UI_ShopGate : public UI_ShopGate_Base, public level::DropTargetHooks {
public:
    // normal is 1, so a ShopGate still reading none has not been bound.
    enum class ShopGateState { none = 0, normal = 1, count = 2 };
    ShopGateState mShopGateState = ShopGateState::none;

    void stateBangding() {
        mShopGateState = ShopGateState::normal;
        addDropTargetHooks(*this);
    }
};

class UI_huotuiwithbingkuai : public UI_huotuiwithbingkuai_Base, public level::DropTargetHooks {
public:
    // Here 0 is a real story state and also the starting one, so the field cannot tell whether the
    // prop was bound.
    enum class HuoTuiWithBingKuaiState { binghuotui = 0, bing = 1, huotui = 2, hule = 3 };
    HuoTuiWithBingKuaiState mHuoTuiWithBingKuaiState = HuoTuiWithBingKuaiState::binghuotui;

    void stateBangding() {
        mHuoTuiWithBingKuaiState = HuoTuiWithBingKuaiState::binghuotui;
        m_c1->setSelectedIndex(0);
        addDropTargetHooks(*this);
    }
};

class UI_jiejie : public UI_jiejie_Base, public level::DropTargetHooks {
public:
    enum class JieJieState { none = 0, naicha = 1 };
    JieJieState mJieJieState = JieJieState::none;

    void stateBangding() {
        // Same value as before binding; the assignment matters only if the level changed the state
        // earlier.
        mJieJieState = JieJieState::none;
        addDropTargetHooks(*this);
    }
};

class UI_jiejie_xuexi : public UI_jiejie_xuexi_Base, public level::DropTargetHooks {
public:
    enum class JieJieXueXiState { none = 0, xuexi = 1, paizhao = 2 };
    // Named like the field of UI_jiejie but of another enum type, so the two cannot be assigned to
    // each other.
    JieJieXueXiState mJieJieState = JieJieXueXiState::none;

    void stateBangding() {
        mJieJieState = JieJieXueXiState::xuexi;
        addDropTargetHooks(*this);
    }
};

class UI_mamafindyaoshi : public UI_mamafindyaoshi_Base, public level::DropTargetHooks {
public:
    // "not" is a C++ keyword, hence the trailing underscore.
    enum class MamaFindYaoshiState { none = 0, found = 1, not_ = 2 };
    MamaFindYaoshiState mMamaFindYaoshiState = MamaFindYaoshiState::none;

    void stateBangding() {
        // Starts at 2, not at the lowest value: compare by name rather than by order.
        mMamaFindYaoshiState = MamaFindYaoshiState::not_;
        addDropTargetHooks(*this);
    }
};

class UI_shengziwithxiangquan : public UI_shengziwithxiangquan_Base, public level::DropTargetHooks {
public:
    enum class XiangQuanState { none = 0, shengzi = 1 };
    XiangQuanState mXiangQuanState = XiangQuanState::none;

    void stateBangding() {
        mXiangQuanState = XiangQuanState::none;
        // Page and state numbers do not correspond: the prop starts on page 1 while its state is
        // none, 0.
        m_c1->setSelectedIndex(1);
        addDropTargetHooks(*this);
    }
};

class UI_tingjiping : public UI_tingjiping_Base, public level::DropTargetHooks {
public:
    enum class TingJiPingState { none = 0, On = 1, Off = 2 };
    TingJiPingState mTingJiPingState = TingJiPingState::none;

    void stateBangding() {
        mTingJiPingState = TingJiPingState::Off;
        addDropTargetHooks(*this);
    }
};

}  // namespace UIQuillor
