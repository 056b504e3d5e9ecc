/*
 * Switches pages and carries each change to the owner's children, transitions and listeners. The
 * new index is stored before any of them runs, so they read the new page, while the page being
 * left is passed along separately. Since that outside code can dispose the controller, the later
 * stages check for it again.
 */
#include "ui/controller.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/component.h"
#include "ui/transition.h"

namespace ui {

namespace {
bool gTweensEnabled = true;

// An empty list matches every page. With toPages {1, 2} and fromPages empty, a change from 0 to 2
// runs the action and one from 0 to 3 does not.
bool matches(const std::vector<int>& pages, int page) {
    return pages.empty() || std::find(pages.begin(), pages.end(), page) != pages.end();
}
}  // namespace

void Gears::setTweensEnabled(bool enabled) { gTweensEnabled = enabled; }
bool Gears::tweensEnabled() { return gTweensEnabled; }

Controller::Controller(std::string name, std::vector<std::string> pages)
    : name_(std::move(name)), pages_(std::move(pages)), selected_(pages_.empty() ? -1 : 0) {}

Controller::~Controller() = default;

void Controller::addPage(std::string name) {
    if (disposed_) return;
    pages_.push_back(std::move(name));
    // The first page added to an empty controller becomes the selected one, without gears, actions
    // or listeners.
    if (selected_ < 0) selected_ = 0;
}

std::string Controller::pageName(int index) const {
    if (index < 0 || index >= pageCount()) return {};
    return pages_[static_cast<std::size_t>(index)];
}

int Controller::pageIndex(std::string_view name) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == name) return static_cast<int>(i);
    return -1;
}

void Controller::setSelectedIndex(int index) {
    if (disposed_ || index == selected_) return;
    if (index < 0 || index >= pageCount()) {
        engine::Log::warning("ui: controller '" + name_ + "'" + (owner_ ? " of '" + owner_->name() + "'" : "") +
                             " has no page " + std::to_string(index));
        return;
    }
    // A gear or action may drop the last outside reference, so this one holds the controller until
    // the end. Locking the weak pointer gives null, not an exception, if no shared pointer owns
    // it.
    std::shared_ptr<Controller> keep = weak_from_this().lock();
    const int from = selected_;
    previous_ = from;
    selected_ = index;
    applyGears(Gears::tweensEnabled());
    runActions(from, index);
    if (!disposed_) changed_.call();
}

void Controller::setSelectedPage(std::string_view pageName) {
    const int i = pageIndex(pageName);
    if (i < 0) {
        engine::Log::warning("ui: controller '" + name_ + "' has no page '" + std::string(pageName) + "'");
        return;
    }
    setSelectedIndex(i);
}

void Controller::setInitialIndex(int index) {
    if (disposed_) return;
    if (index < 0 || index >= pageCount()) {
        engine::Log::warning("ui: controller '" + name_ + "' has no page " + std::to_string(index));
        return;
    }
    previous_ = selected_;
    selected_ = index;
    applyGears(false);
}

void Controller::applyGears() { applyGears(false); }

void Controller::applyGears(bool tween) {
    if (disposed_ || !owner_) return;
    // children() is a copy, so a gear may change the child list during the loop.
    for (auto& child : owner_->children()) child->applyGears(*this, tween);
}

void Controller::addAction(PageAction action) {
    if (!disposed_) actions_.push_back(std::move(action));
}

void Controller::runActions(int from, int to) {
    // Copied because a transition started here could lead to addAction and reallocate the list.
    const std::vector<PageAction> actions = actions_;
    for (const auto& a : actions) {
        // Checked on every round, as an earlier action may have disposed the controller or cleared
        // its owner.
        if (disposed_ || !owner_) return;
        if (!matches(a.toPages, to) || !matches(a.fromPages, from)) continue;
        auto t = owner_->getTransition(a.transition);
        if (!t) {
            engine::Log::warning("ui: page action of controller '" + name_ + "' names a missing transition '" +
                                 a.transition + "'");
            continue;
        }
        if (a.type == PageAction::Type::Play)
            t->play(a.times, a.delay);
        else
            t->stop();
    }
}

void Controller::dispose() {
    disposed_ = true;
    changed_.clear();
}

}  // namespace ui
