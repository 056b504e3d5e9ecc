/*
 * Shows the tips of one language on a loading overlay, one at a time in random order and without
 * repeats. Init fills a shared rotation record with the tips, a seeded random engine and a weak
 * handle to the overlay, then calls showNext. That function draws one tip, removes it and passes
 * the same record to a delayed call of itself. The pending delay owns the record, so it lives
 * until a call returns without scheduling another.
 */
#include "shell/screens/ui_uiloadingwithback.h"

#include <chrono>
#include <functional>
#include <random>
#include <stdexcept>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "shell/language.h"
#include "ui/text.h"

namespace UIQuillor {

// While this holds a value it wins over the setting "loadingTipsSeed". The same seed with the same
// tip list repeats the same order in one build.
std::optional<std::uint64_t> UI_UILoadingWithBack::seedOverride;

namespace {

// State handed from one delayed call to the next. left starts at tips.size(), and both shrink by
// one for each tip shown.
struct Rotation {
    std::weak_ptr<ui::Object> overlay;
    std::vector<std::string> tips;
    std::size_t left = 0;
    std::mt19937_64 rng;
};

// One tip, then the next after 500 ms. The rotation holds the overlay weakly
// and ends once it is gone or disposed.
void showNext(const std::shared_ptr<Rotation>& r) {
    // With ten tips the tenth call still schedules an eleventh, which finds left at 0 and ends the
    // chain; the last tip stays on the label. The empty check also keeps tips.size() - 1 below
    // from wrapping round.
    if (r->left == 0 || r->tips.empty()) return;
    --r->left;
    std::uniform_int_distribution<std::size_t> pick(0, r->tips.size() - 1);
    const std::size_t i = pick(r->rng);
    // The locked pointer keeps the overlay alive for the rest of this call. The static cast holds
    // because Init, the one place that fills the handle, stores a UI_UILoadingWithBack.
    auto o = std::static_pointer_cast<UI_UILoadingWithBack>(r->overlay.lock());
    if (!o || o->isDisposed() || !o->m_lblTips) return;
    o->m_lblTips->setText(r->tips[i]);
    // Erasing the drawn tip is what prevents repeats. It must follow setText, because i counts
    // positions in the list before the removal.
    r->tips.erase(r->tips.begin() + static_cast<std::ptrdiff_t>(i));
    engine::Async::delay(std::chrono::milliseconds(UI_UILoadingWithBack::kTipMs), [r] { showNext(r); });
}

}  // namespace

namespace {
// A fresh value per showing, unless a test fixed it (in code or by the setting
// "loadingTipsSeed").
std::uint64_t showingSeed() {
    if (UI_UILoadingWithBack::seedOverride) return *UI_UILoadingWithBack::seedOverride;
    const std::string fixed = engine::Settings::get("loadingTipsSeed");
    if (!fixed.empty()) {
        try {
            // stoull throws for a text that does not start with a number and for one beyond 64
            // bits; both end in the warning and a fresh seed.
            return std::stoull(fixed);
        } catch (const std::exception&) {
            engine::Log::warning("setting \"loadingTipsSeed\" is not a number; the tips are shuffled afresh");
        }
    }
    return std::hash<std::string>{}(engine::Guid::newText());
}
}  // namespace

void UI_UILoadingWithBack::Init() {
    auto r = std::make_shared<Rotation>();
    r->rng.seed(showingSeed());
    r->tips = AddTipsListLanguage();
    r->left = r->tips.size();
    // The overlay must already be owned by a shared_ptr here; otherwise the weak handle is empty
    // and showNext returns without showing a tip.
    r->overlay = weak_from_this();
    showNext(r);
}

std::vector<std::string> UI_UILoadingWithBack::AddTipsListLanguage() { return tipsOf(Language::Instance().currentLanguage); }

// Names are compared exactly, case included. A draw picks a position, so adding, removing or
// reordering lines changes the order that a fixed seed produces.
std::vector<std::string> UI_UILoadingWithBack::tipsOf(const std::string& language) {
    if (language == "Chinese")
        return {"一哈顶三虎，三哈沉航母",
                "五哈斗上帝，十哈创世纪",
                "百哈毁灭银河系，千哈灭霸都不敌",
                "社会我哈哥，狗怂话还多，吵架没输过",
                "打架没赢过，指令听不懂，拆家不用说",
                "问君能有几多愁，恰似一头二哈啃沙发",
                "狗要牵绳子",
                "广告是开发者唯一的收入,玩家不看广告我们就倒闭了",
                "如果游戏不好玩,策划就要被炒鱿鱼了",
                "如果开心,记得给一个五星好评"};
    if (language == "Japan")
        return {"一匹のハスキーでも破壊力が凄まじい",
                "10匹のハスキーは新しい世界を作りだせる",
                "100匹のハスキーは銀河系に影響を及ぼす",
                "ビビり屋だけど口喧嘩には強い",
                "飼い主の指示が分からないけど、破壊力が強い",
                "ハスキーを飼ったら後悔するかもしれない",
                "お散歩の時はちゃんとリードを付けてね",
                "広告は本社唯一の収入源なので、広告を見て～",
                "低評価が多いとプランナーはクビになっちゃう",
                "楽しんでいただければ5つ星お願いしますね"};
    if (language == "English")
        return {"It's one husky against the world.",
                "Two huskies fight the solar system.",
                "Three huskies conqure the galaxy.",
                "Do not quarrel with huskies.",
                "Your house is huskies' war zone.",
                "Your sofa is your husky's sworn enemy.",
                "The dogs need leads.",
                "Advertising is the only income for developers, and if players don't watch advertising, we will go out "
                "of business.",
                "If the game is not fun, the designer will be fired.",
                "If you like our games, remember to give us a five-star review."};
    if (language == "TraditionalChinese")
        return {"一哈頂三虎，三哈沉航母",
                "五哈鬥上帝，十哈創世紀",
                "百哈毀滅銀河系，千哈滅霸都不敵",
                "社會我哈哥，狗慫話還多，吵架沒輸過",
                "打架沒贏過，指令聽不懂，拆家不用說",
                "問君能有幾多愁，恰似一頭二哈啃沙發",
                "狗要牽繩子",
                "廣告是開發者唯一的收入,玩家不看廣告我們就倒閉了",
                "如果遊戲不好玩,策劃就要被炒魷魚了",
                "如果開心,記得給一個五星好評"};
    if (language == "Korean")
        return {"나는 개구쟁이 허스키",
                "개구쟁이 허스키 오늘도 집뜯기",
                "오늘 일정 집뜯기 내일 다시 집뜯기",
                "개구쟁이 졸보지만 잘 짖어서 싸움에서 진 적 없다멍",
                "졸보이고 머리 안 좋아지만 집뜯기 장인거든멍",
                "소파를 뜯는게 재밌는데 주인님은 왜 우고 계시지",
                "산책할 때 목줄은 필수",
                "광고를 많이 시청하시면 감사하겠습니다",
                "게임이 재밌있다면 좋은 리뷰 부탁드립니다",
                "게임이 재미있다면 좋은 리뷰 남고 가세요"};
    return {};
}

}  // namespace UIQuillor
