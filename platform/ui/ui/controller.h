#pragma once
// Page controllers. Selecting a new page sets the index, applies the gears of
// the owner's children (tweening xy gears if the global switch allows it at
// that moment), runs the page actions, then notifies change listeners.
// Selecting the current page does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/event.h"

namespace ui {

class Component;

struct PageAction {
    enum class Type { Play, Stop };
    Type type = Type::Play;
    std::string transition;
    std::vector<int> toPages;    // entered page; empty = any
    std::vector<int> fromPages;  // left page; empty = any ("on leaving M": fromPages {M}, toPages empty)
    int times = 1;               // for Play; -1 loops
    double delay = 0;            // for Play, seconds
};

class Controller : public std::enable_shared_from_this<Controller> {
public:
    explicit Controller(std::string name = {}, std::vector<std::string> pages = {});
    ~Controller();

    const std::string& name() const { return name_; }
    void setName(std::string_view name) { name_ = name; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<std::string>& pages() const { return pages_; }
    void addPage(std::string name);
    std::string pageName(int index) const;   // "" when out of range
    int pageIndex(std::string_view name) const;  // -1 when unknown

    int selectedIndex() const { return selected_; }
    int previousIndex() const { return previous_; }
    std::string selectedPage() const { return pageName(selected_); }
    // Out-of-range indices are logged and ignored.
    void setSelectedIndex(int index);
    void setSelectedPage(std::string_view pageName);
    // For construction: sets the page and applies gears at once; no actions,
    // no tweens, no listeners.
    void setInitialIndex(int index);
    // Re-applies the gears for the current page without tweens.
    void applyGears();

    void addAction(PageAction action);
    const std::vector<PageAction>& actions() const { return actions_; }

    EventListener& onChanged() { return changed_; }

    Component* owner() const { return owner_; }
    void dispose();

private:
    friend class Component;
    void applyGears(bool tween);
    void runActions(int from, int to);

    std::string name_;
    std::vector<std::string> pages_;
    std::vector<PageAction> actions_;
    int selected_ = -1;
    int previous_ = -1;
    Component* owner_ = nullptr;
    bool disposed_ = false;
    EventListener changed_;
};

// The global gear-tween switch, read at the moment of each page selection.
class Gears {
public:
    static void setTweensEnabled(bool enabled);
    static bool tweensEnabled();
};

}  // namespace ui
