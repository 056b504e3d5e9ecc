#pragma once
// Events: a listener per event name on each object, with two handler groups.
// Handlers that take the context run first (over a snapshot taken when the
// group starts); the group of plain handlers is read only after that, so a
// plain handler added by a context handler runs on the same event. A dispatch
// stops as soon as the listener's owner is disposed.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class Object;

// Event names; the built-in events and custom ones share one name space.
namespace events {
inline constexpr std::string_view click = "onClick";
inline constexpr std::string_view dragStart = "onDragStart";
inline constexpr std::string_view dragMove = "onDragMove";
inline constexpr std::string_view dragEnd = "onDragEnd";
inline constexpr std::string_view drop = "onDrop";
inline constexpr std::string_view changed = "onChanged";
inline constexpr std::string_view clickItem = "onClickItem";
}  // namespace events

class EventContext {
public:
    Object* sender = nullptr;     // the object whose listener runs
    Object* initiator = nullptr;  // the object the input hit (== sender when fired by code)
    std::any data;
    int touchId = -1;             // -1 when not caused by a touch
    Vec2 position;                // root coordinates of the touch
    std::string type;             // the event name

    void preventDefault() { defaultPrevented_ = true; }
    bool isDefaultPrevented() const { return defaultPrevented_; }

    // Typed view of data; nullptr when data holds another type.
    template <class T>
    const T* dataAs() const { return std::any_cast<T>(&data); }

private:
    bool defaultPrevented_ = false;
};

class EventListener {
public:
    using Handler = std::function<void(EventContext&)>;
    using PlainHandler = std::function<void()>;

    struct Token {
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
        friend bool operator==(Token, Token) = default;
    };

    // owner may be null (a listener not tied to an object).
    explicit EventListener(Object* owner = nullptr, std::string name = {});
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    // No de-duplication: adding the same callback twice runs it twice.
    // On a disposed owner nothing is added and the token is empty.
    Token add(Handler handler);
    Token add(PlainHandler handler);
    // Removes by identity; a removed handler that has not run yet in a running
    // dispatch does not run. Unknown tokens are ignored.
    void remove(Token token);
    // Replaces every handler of both groups.
    void set(Handler handler);
    void set(PlainHandler handler);
    void clear();
    bool empty() const;
    std::size_t size() const;

    // Fires by code: sender = initiator = owner, no touch; ignores visibility
    // and touchability; does nothing on a disposed owner.
    void call(std::any data = {});
    // Runs both groups with a prepared context; sets ctx.sender to the owner.
    void dispatch(EventContext& ctx);

    const std::string& name() const { return name_; }
    Object* owner() const { return owner_; }

private:
    struct Entry;
    Token addEntry(std::shared_ptr<Entry> e, bool plain);
    bool ownerGone() const;

    Object* owner_;
    std::string name_;
    std::vector<std::shared_ptr<Entry>> handlers_;
    std::vector<std::shared_ptr<Entry>> plain_;
};

}  // namespace ui
