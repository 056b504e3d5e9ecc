/*
 * Keeps the handlers of one event name in two groups and runs them in order of registration, the
 * context group first. Adding wraps a callback in a shared entry with an id and returns that id as
 * a token for later removal. A dispatch walks copies of the groups that share those entries, so
 * the removed flag is how a removal reaches a dispatch already under way. Firing by code builds a
 * fresh context and takes the same dispatch path.
 */
#include "ui/event.h"

#include <algorithm>

#include "ui/object.h"

namespace ui {

struct EventListener::Entry {
    std::uint64_t id = 0;
    Handler handler;
    PlainHandler plain;
    bool removed = false;
};

namespace {
// One counter serves every listener, so a token from another listener matches nothing here. Ids
// start at 1, which leaves 0 to mean an empty token.
std::uint64_t nextTokenId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

EventListener::EventListener(Object* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

bool EventListener::ownerGone() const { return owner_ && owner_->isDisposed(); }

EventListener::Token EventListener::addEntry(std::shared_ptr<Entry> e, bool plain) {
    if (ownerGone()) return {};
    e->id = nextTokenId();
    Token t{e->id};
    (plain ? plain_ : handlers_).push_back(std::move(e));
    return t;
}

EventListener::Token EventListener::add(Handler handler) {
    if (!handler) return {};
    auto e = std::make_shared<Entry>();
    e->handler = std::move(handler);
    return addEntry(std::move(e), false);
}

EventListener::Token EventListener::add(PlainHandler handler) {
    if (!handler) return {};
    auto e = std::make_shared<Entry>();
    e->plain = std::move(handler);
    return addEntry(std::move(e), true);
}

void EventListener::remove(Token token) {
    if (!token) return;
    // Ids are unique across both groups, so the search can stop at the first match.
    for (auto* group : {&handlers_, &plain_}) {
        auto it = std::find_if(group->begin(), group->end(), [&](auto& e) { return e->id == token.id; });
        if (it != group->end()) {
            (*it)->removed = true;
            group->erase(it);
            return;
        }
    }
}

void EventListener::clear() {
    // Entries may still sit in a running dispatch's snapshot: mark them.
    for (auto& e : handlers_) e->removed = true;
    for (auto& e : plain_) e->removed = true;
    handlers_.clear();
    plain_.clear();
}

void EventListener::set(Handler handler) {
    clear();
    add(std::move(handler));
}

void EventListener::set(PlainHandler handler) {
    clear();
    add(std::move(handler));
}

bool EventListener::empty() const { return handlers_.empty() && plain_.empty(); }
std::size_t EventListener::size() const { return handlers_.size() + plain_.size(); }

void EventListener::call(std::any data) {
    if (ownerGone()) return;
    EventContext ctx;
    ctx.sender = owner_;
    ctx.initiator = owner_;
    ctx.data = std::move(data);
    ctx.type = name_;
    dispatch(ctx);
}

void EventListener::dispatch(EventContext& ctx) {
    if (ownerGone()) return;
    // A handler may drop the last other reference to the owner (and so to this listener).
    std::shared_ptr<Object> keep = owner_ ? owner_->weak_from_this().lock() : nullptr;
    ctx.sender = owner_;
    if (ctx.type.empty()) ctx.type = name_;

    std::vector<std::shared_ptr<Entry>> snapshot = handlers_;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        Handler h = e->handler;  // the entry may be replaced while it runs
        // Set again before each handler, because they share one context and an earlier one may
        // have changed the sender.
        ctx.sender = owner_;
        h(ctx);
        if (ownerGone()) return;
    }
    // Read only now: plain handlers added by the first group run on this event.
    snapshot = plain_;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        PlainHandler h = e->plain;
        h();
        if (ownerGone()) return;
    }
    // Reached even when no handler is registered, so a click on a bare list item still gets to its
    // list. A disposal in any handler returns earlier and skips it.
    if (owner_ && name_ == events::click) owner_->afterClickDispatch(ctx);
}

}  // namespace ui
