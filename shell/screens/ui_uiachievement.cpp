/*
 * Builds the endings screen in two stages: the constructor parses the table, and Init later splits
 * it into losing and winning endings, fills both lists and connects their clicks. A tap on either
 * list goes through itemClicked to showAchievementDetail, which opens the detail, clears the
 * ending's new mark in DataController and recounts the red points. That stored mark is the shared
 * state: 1 for a new winning ending, -1 for a new losing one, 0 for none.
 */
#include "shell/screens/ui_uiachievement.h"

#include <any>

#include "UIQuillor/UI_UIAchievementDetail.h"
#include "UIQuillor/UI_imgIsNew.h"
#include "engine/log.h"
#include "shell/adapters/log.h"
#include "shell/data_controller.h"
#include "shell/game_controller.h"
#include "shell/language.h"
#include "ui/event.h"
#include "ui/list.h"
#include "ui/loader.h"
#include "ui/text.h"

namespace UIQuillor {

namespace {
// The new-mark map's counts of value `mark` (1 winning, -1 losing).
int countMarks(int mark) {
    // The map is read again on each call, so the count follows marks just changed; values that are
    // not integers are skipped.
    int n = 0;
    const auto marks = DataController::readMap("AchievementsIsNew");
    for (auto& [key, v] : marks.items())
        if (v.is_number_integer() && v.get<long long>() == mark) ++n;
    return n;
}

// At zero the whole tip is hidden and its old number left in place.
void showCount(const std::shared_ptr<UI_RedPointTip>& tip, int count) {
    if (!tip) return;
    tip->setVisible(count >= 1);
    if (count >= 1)
        if (auto num = tip->getChildAs<ui::TextField>("lblNum")) num->setText(std::to_string(count));
}
}  // namespace

// Without a GameController the list stays empty, and Init then shows "0/0" for both counters.
UI_UIAchievement::UI_UIAchievement() {
    if (GameController::inst)
        AchievementsList = shell::parseAchievements(GameController::inst->AchievementsJson);
    else
        engine::Log::error("the achievements screen was made without a GameController; it lists no ending");
}

// Adds one item per record, in table order. badgeMark is the new mark that belongs to this list;
// reached is only added to, so the caller has to start it at 0.
void UI_UIAchievement::fillList(ui::List& list, const std::vector<Achievements>& records, int badgeMark,
                                int& reached) {
    auto* data = DataController::inst;
    for (std::size_t p = 0; p < records.size(); ++p) {
        const Achievements& r = records[p];
        auto item = UIQuillor::UI_achieveitem::CreateInstance();
        if (!item) {
            engine::Log::error("an ending item of the achievements screen could not be made");
            return;
        }
        if (item->m_achieveitem) item->m_achieveitem->setUrl(r.TipURL);
        item->NumberId = static_cast<int>(p) + 1;
        item->mAchievements = r;
        // Without a DataController no ending counts as reached: each item is grey with its
        // question mark. got also guards the use of data two lines below.
        const bool got = data && data->getAchievementsState(r.Index);
        if (item->m_wenhao) item->m_wenhao->setVisible(!got);
        if (item->m_n54) item->m_n54->setVisible(got && data->getAchievementsIsNew(r.Index) == badgeMark);
        if (item->m_achieveitem) item->m_achieveitem->setGrayed(!got);
        if (got) ++reached;
        if (item->m_n56) item->m_n56->setText(std::to_string(p + 1));
        list.addChild(item);
    }
}

void UI_UIAchievement::Init() {
    // Runs a moment after the screen was added; it may have been closed since.
    if (isDisposed() || initialised_) return;
    initialised_ = true;
    // Type "0" goes to the losing list and every other value to the winning one; table order is
    // kept, so it decides the item numbers.
    for (auto& r : AchievementsList) (r.Type == "0" ? AchievementsListOfLose : AchievementsListOfClear).push_back(r);

    // The handlers sit on lists this screen holds; a strong pointer in them would keep the screen
    // alive through its own children.
    std::weak_ptr<ui::Object> self = weak_from_this();
    int lost = 0;
    int won = 0;
    if (m_n68) {
        fillList(*m_n68, AchievementsListOfLose, -1, lost);
        m_n68->onClickItem().add([self](ui::EventContext& c) {
            if (auto s = std::static_pointer_cast<UI_UIAchievement>(self.lock())) s->itemLoseClicked(c);
        });
    }
    if (m_n100) {
        fillList(*m_n100, AchievementsListOfClear, 1, won);
        m_n100->onClickItem().add([self](ui::EventContext& c) {
            if (auto s = std::static_pointer_cast<UI_UIAchievement>(self.lock())) s->itemClearClicked(c);
        });
    }
    if (m_loading1) m_loading1->setVisible(false);
    if (m_loading2) m_loading2->setVisible(false);
    // Reached endings over all records of that list, such as "3/12".
    if (m_n101) m_n101->setText(std::to_string(won) + "/" + std::to_string(AchievementsListOfClear.size()));
    if (m_n83) m_n83->setText(std::to_string(lost) + "/" + std::to_string(AchievementsListOfLose.size()));
    updateAllNewNumber();
}

// The left tip counts new winning endings, the right one new losing endings.
void UI_UIAchievement::updateAllNewNumber() {
    showCount(m_comRedPointTipLeft, countMarks(1));
    showCount(m_comRedPointTipRight, countMarks(-1));
}

// Shared by both lists. Clicked objects that are not ending items are ignored, and the item has to
// be stored before the detail opens, since showAchievementDetail reads it from there.
void UI_UIAchievement::itemClicked(ui::EventContext& context) {
    auto* obj = context.dataAs<std::shared_ptr<ui::Object>>();
    auto item = obj ? std::dynamic_pointer_cast<UIQuillor::UI_achieveitem>(*obj) : nullptr;
    if (!item) return;
    ETModel::Log::Info(item->mAchievements.TipURL);
    UI_achieveitem = item;
    showAchievementDetail();
}

void UI_UIAchievement::itemClearClicked(ui::EventContext& context) { itemClicked(context); }
void UI_UIAchievement::itemLoseClicked(ui::EventContext& context) { itemClicked(context); }

void UI_UIAchievement::showAchievementDetail() {
    if (!UI_achieveitem || isDisposed()) return;
    // A copy, so the rest of the method works on one record whatever happens to UI_achieveitem.
    const Achievements r = UI_achieveitem->mAchievements;
    if (UI_achieveitem->m_n54) UI_achieveitem->m_n54->setVisible(false);

    auto detail = UI_UIAchievementDetail::CreateInstance();
    if (!detail) {
        engine::Log::error("the ending detail UIAchievementDetail could not be made");
        return;
    }
    GameController::addOverlay(detail);
    lastDetail = detail;
    auto* data = DataController::inst;
    if (detail->m_lblTitle) detail->m_lblTitle->setText(data ? data->getLevelName(r.Index) : std::string{});
    if (detail->m_achieveitem) detail->m_achieveitem->setUrl(r.TipURL);
    if (detail->m_txtWinContent) detail->m_txtWinContent->setText(Language::Instance().Achievements_lenguage(r, r.Content));
    // Must be read before the mark is set to 0 below; the other way round, the detail of a new
    // ending would not show its badge.
    if (detail->m_n44) detail->m_n44->setVisible(data && data->getAchievementsIsNew(r.Index) != 0);
    if (data && data->getAchievementsState(r.Index)) {
        // Only a reached ending has its mark cleared. The recount follows the write because it
        // reads the stored marks.
        data->setAchievementsIsNew(r.Index, 0);
        updateAllNewNumber();
    }
    // The close button belongs to the detail, so its handler holds it weakly and does not keep it
    // alive.
    std::weak_ptr<UI_UIAchievementDetail> w = detail;
    if (detail->m_btnClose) detail->m_btnClose->onClick().add([w] { GameController::closeOverlay(w.lock()); });
}

}  // namespace UIQuillor
