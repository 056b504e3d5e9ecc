/*
 * Adds the commands that act on the UI tree: pointer input, overlays, tree dumps and expectations
 * about objects. A command turns its path into an object through need or findPath, which walk down
 * from the UI root, then acts on it or compares its state, throwing Failure with what was expected
 * and found. Commands that send input use pointer 0 and step frames afterwards so the game can
 * react, which is why they ask for a launch first. The expectations read the current state and
 * step nothing.
 */
#include "runner/ui_commands.h"

#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "desktop/render.h"
#include "ui/package.h"
#include "ui/ui.h"

namespace runner {
namespace {

// Empty segments are dropped, so "/A//B/" gives the same two segments as "A/B", and "" or "/"
// gives none.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// An object's own name hides its item name: one named "ok" is not found by the item it was made
// from. Only unnamed objects go by their item name.
bool matches(const ui::Object& o, const std::string& seg) {
    if (o.isDisposed()) return false;
    if (!o.name().empty()) return o.name() == seg;
    return o.packageItemName() == seg;
}

// Children from the topmost (drawn last) to the bottom.
std::vector<std::shared_ptr<ui::Object>> topmostFirst(const ui::Object& o) {
    auto* c = dynamic_cast<const ui::Component*>(&o);
    if (!c) return {};
    auto kids = c->childrenInDrawOrder();
    // The vector holds shared pointers of its own, so the children stay alive while a search goes
    // through them. Objects that aren't components give an empty list.
    return {kids.rbegin(), kids.rend()};
}

// Depth-first search with backtracking: if a child matches its segment but the rest of the path
// isn't below it, the next sibling is tried. With two children named "A", "A/ok" finds the topmost
// "A" that really holds an "ok". Null means that no branch fits.
std::shared_ptr<ui::Object> resolve(const std::shared_ptr<ui::Object>& node, const std::vector<std::string>& segs,
                                    std::size_t i) {
    if (i == segs.size()) return node;
    const std::string& seg = segs[i];
    if (seg == "**") {
        if (auto r = resolve(node, segs, i + 1)) return r;
        for (auto& child : topmostFirst(*node))
            if (auto r = resolve(child, segs, i)) return r;
        return nullptr;
    }
    // "#N" picks by childAt's index, not by the topmost-first order used for names, and tries no
    // other sibling. A lone "#" is treated as a plain name.
    if (seg.size() > 1 && seg[0] == '#') {
        auto* c = dynamic_cast<ui::Component*>(node.get());
        if (!c) return nullptr;
        int n = -1;
        try {
            n = std::stoi(seg.substr(1));
        } catch (...) {
            return nullptr;
        }
        auto child = c->childAt(n);
        return child ? resolve(child, segs, i + 1) : nullptr;
    }
    for (auto& child : topmostFirst(*node))
        if (matches(*child, seg))
            if (auto r = resolve(child, segs, i + 1)) return r;
    return nullptr;
}

// An absent object counts as a failed expectation, while an absent argument is a malformed line,
// thrown by arg. Callers can use the result without a null check.
std::shared_ptr<ui::Object> need(const Line& l, std::size_t i) {
    const std::string& path = Runner::arg(l, i);
    auto o = findPath(path);
    if (!o) throw Failure{"expected an object at " + path + ", got none"};
    return o;
}

ui::Vec2 centre(const ui::Object& o) { return o.localToRoot({o.width() / 2, o.height() / 2}); }

// All three are needed: an object may count as visible itself while it is detached from the root
// or sits under a hidden parent.
bool shown(const ui::Object& o) { return !o.isDisposed() && o.onRoot() && o.effectiveVisible(); }

// A component stands for its "title" child if that is a text field, so a button's text can be
// checked without spelling out the path to the title. Anything else is a failure, not an empty
// text.
std::string textOf(const ui::Object& o) {
    if (auto* t = dynamic_cast<const ui::TextField*>(&o)) return t->text();
    if (auto* c = dynamic_cast<const ui::Component*>(&o)) {
        if (auto title = c->getChildAs<ui::TextField>("title")) return title->text();
    }
    throw Failure{"expected a text field at " + o.name() + ", got a " + std::string(ui::kindName(o.kind()))};
}

void step(Runner& r) { r.runFrames(1); }

// A player can only touch what is on the screen.
ui::Vec2 touchPoint(const Line& l, const ui::Object& o, const std::string& path) {
    const ui::Vec2 p = centre(o);
    const auto& root = ui::root();
    // The right and bottom edges are outside: on a root 100 wide, a centre at x 99.9 passes and
    // one at 100 fails. Only the centre counts, so an object partly off the screen can still be
    // touched.
    if (p.x < 0 || p.y < 0 || p.x >= root.width() || p.y >= root.height())
        throw Failure{"expected " + path + " on the screen for a " + l.args[0] + ", got it off the screen at (" +
                      std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")"};
    return p;
}

// Greyed when the object or any parent is: the toolkit greys a whole subtree.
bool grayedOnScreen(const ui::Object& o) {
    for (const ui::Object* p = &o; p; p = p->parent())
        if (p->grayed()) return true;
    return false;
}

// Touchable when a tap can reach it: an untouchable parent hides its subtree.
bool touchableOnScreen(const ui::Object& o) {
    for (const ui::Object* p = &o; p; p = p->parent())
        if (!p->touchable()) return false;
    return true;
}

// Registers two opposite expectations that share one test. For `expect ungrayed X`, want is false,
// so a greyed X fails with "expected X ungrayed, got it grayed". The commands keep the two name
// pointers after this call, so pass string literals.
void expectFlag(Runner& runner, const char* yes, const char* no, bool (*test)(const ui::Object&)) {
    auto add = [&](const char* name, const char* other, bool want) {
        runner.addCommand(std::string("expect ") + name, [name, other, want, test](Runner&, const Line& l) {
            Runner::expectArgs(l, 2);
            if (test(*need(l, 2)) != want) throw Failure{"expected " + l.args[2] + " " + name + ", got it " + other};
        });
    };
    add(yes, no, true);
    add(no, yes, false);
}

// "Package/Item" or an item name looked up in every added package.
std::shared_ptr<ui::Object> createItem(const std::string& spec) {
    auto slash = spec.find('/');
    // Cut at the first slash, so any further slash belongs to the item name. Without a slash the
    // first package that has the item wins, so an item name used by several packages needs the
    // full form.
    if (slash != std::string::npos) return ui::create(spec.substr(0, slash), spec.substr(slash + 1));
    for (auto* pkg : ui::Packages::all())
        if (pkg->findItem(spec)) return ui::create(pkg->name(), spec);
    return nullptr;
}

// Input runs frames, and there are none before the game started.

}  // namespace

// The root itself is the answer to an empty path and is not matched by name: the first segment
// already refers to its children. Returns null when nothing fits.
std::shared_ptr<ui::Object> findPath(const std::string& path) {
    auto root = std::static_pointer_cast<ui::Object>(ui::root().shared_from_this());
    auto segs = split(path);
    if (segs.empty()) return root;
    return resolve(root, segs, 0);
}

std::string dumpTree(ui::Object& from) {
    std::ostringstream out;
    ui::walkDrawOrder(from, [&](ui::Object& o, int depth) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
        // An unnamed object shows its item name in parentheses; a named one shows the item after
        // its kind instead. Either way the name printed first is the one a path segment has to
        // use.
        out << (o.name().empty() ? "(" + o.packageItemName() + ")" : o.name()) << " [" << ui::kindName(o.kind());
        if (!o.packageItemName().empty() && !o.name().empty()) out << " " << o.packageItemName();
        out << "]";
        if (!o.displayed()) out << " hidden";
        if (auto* t = dynamic_cast<ui::TextField*>(&o); t && !t->text().empty()) out << " \"" << t->text() << "\"";
        if (o.picture()) out << " picture";
        if (auto shown = desktop::shownCaption(o); !shown.text.empty())
            out << " caption \"" << shown.text << "\"" << (shown.source == desktop::ShownCaption::Source::Label ? " (label)" : "");
        if (auto* c = dynamic_cast<ui::Component*>(&o))
            for (int i = 0; i < c->numControllers(); ++i) {
                auto ctl = c->controllerAt(i);
                out << " " << ctl->name() << "=" << ctl->selectedIndex();
            }
        out << "\n";
        return true;
    });
    return out.str();
}

void addUiCommands(Runner& runner) {
    // The point is worked out once and used for both events, so the release lands where the press
    // did even if the object moves in the frame between. That frame lets the game see the press as
    // a state of its own.
    runner.addCommand("tap", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 1);
        Runner::needLaunch(r, l);
        auto o = need(l, 1);
        if (!shown(*o)) throw Failure{"expected " + l.args[1] + " to be visible for a tap, got it hidden"};
        auto p = touchPoint(l, *o, l.args[1]);
        ui::root().pointerDown(0, p);
        step(r);
        ui::root().pointerUp(0, p);
        step(r);
    });
    runner.addCommand("click", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 1);
        Runner::needLaunch(r, l);
        // Calls the click handlers directly, without pointer events or the checks `tap` makes, so
        // it also reaches objects that are hidden or off the screen.
        need(l, 1)->onClick().call();
        step(r);
    });
    runner.addCommand("drag", [](Runner& r, const Line& l) {
        // "drag FROM TO hold" presses and moves without releasing.
        const bool hold = l.args.size() == 4 && l.args[3] == "hold";
        if (!hold) Runner::expectArgs(l, 2);
        Runner::needLaunch(r, l);
        auto from = need(l, 1);
        auto to = need(l, 2);
        if (!shown(*from)) throw Failure{"expected " + l.args[1] + " to be visible for a drag, got it hidden"};
        // Both ends are fixed before the press, so a target that moves during the drag isn't
        // followed. The target must be on the screen but needn't be visible.
        auto a = touchPoint(l, *from, l.args[1]);
        ui::Vec2 b = touchPoint(l, *to, l.args[2]);
        ui::root().pointerDown(0, a);
        step(r);
        constexpr int kSteps = 12;
        // Moves in 12 equal steps with a frame after each, so the game sees a path and not a jump:
        // from x 0 to 120 it passes 10, 20 and so on. At i = 12, t is exactly 1 and the pointer
        // sits on b.
        for (int i = 1; i <= kSteps; ++i) {
            float t = static_cast<float>(i) / kSteps;
            ui::root().pointerMove(0, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            step(r);
        }
        // Pointer 0 stays down at b, so that `move`, `release` or `cancel` can carry on from
        // there.
        if (hold) return;
        ui::root().pointerUp(0, b);
        step(r);
    });
    runner.addCommand("press", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 2);
        Runner::needLaunch(r, l);
        // Takes root coordinates as given, with no check that they lie on the screen.
        ui::root().pointerDown(0, {static_cast<float>(Runner::number(l, 1)), static_cast<float>(Runner::number(l, 2))});
        step(r);
    });
    runner.addCommand("move", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 2);
        Runner::needLaunch(r, l);
        ui::root().pointerMove(0, {static_cast<float>(Runner::number(l, 1)), static_cast<float>(Runner::number(l, 2))});
        step(r);
    });
    runner.addCommand("release", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 0);
        Runner::needLaunch(r, l);
        // Lifts the pointer at its last known position, so the release itself adds no movement.
        ui::root().pointerUp(0, ui::root().touchPosition(0));
        step(r);
    });
    runner.addCommand("cancel", [](Runner& r, const Line& l) {
        Runner::expectArgs(l, 0);
        Runner::needLaunch(r, l);
        ui::root().pointerCancel();
        step(r);
    });
    runner.addCommand("dump", [](Runner&, const Line& l) {
        if (l.args.size() > 2) throw Malformed{"'dump' takes at most one path"};
        // The empty path gives the root, so a bare `dump` prints the whole tree. Neither form
        // steps a frame.
        auto o = l.args.size() == 2 ? need(l, 1) : findPath("");
        std::cout << dumpTree(*o);
    });
    runner.addCommand("expect exists", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 2);
        // The lookup is the whole test, as need throws when nothing is found.
        need(l, 2);
    });
    runner.addCommand("expect missing", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 2);
        if (auto o = findPath(l.args[2]))
            throw Failure{"expected nothing at " + l.args[2] + ", got a " + std::string(ui::kindName(o->kind()))};
    });
    runner.addCommand("expect visible", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 2);
        if (!shown(*need(l, 2))) throw Failure{"expected " + l.args[2] + " visible, got hidden"};
    });
    runner.addCommand("expect hidden", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 2);
        // The object must exist: an absent one fails in need. Use `expect missing` for something
        // that should be gone.
        if (shown(*need(l, 2))) throw Failure{"expected " + l.args[2] + " hidden, got visible"};
    });
    runner.addCommand("expect text", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 3);
        auto got = textOf(*need(l, 2));
        if (got != l.args[3]) throw Failure{"expected text \"" + l.args[3] + "\" at " + l.args[2] + ", got \"" + got + "\""};
    });
    runner.addCommand("expect page", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 4);
        auto o = need(l, 2);
        auto* c = dynamic_cast<ui::Component*>(o.get());
        // An object that isn't a component has no controllers and gets the same message as a
        // missing controller.
        auto ctl = c ? c->getController(l.args[3]) : nullptr;
        if (!ctl) throw Failure{"expected a controller " + l.args[3] + " on " + l.args[2] + ", got none"};
        double want = Runner::number(l, 4);
        // The index is compared with a double, so a fractional page in the scenario simply doesn't
        // match.
        if (ctl->selectedIndex() != want)
            throw Failure{"expected page " + l.args[4] + " of " + l.args[3] + " at " + l.args[2] + ", got " +
                          std::to_string(ctl->selectedIndex())};
    });
    expectFlag(runner, "grayed", "ungrayed", grayedOnScreen);
    expectFlag(runner, "touchable", "untouchable", touchableOnScreen);
    runner.addCommand("expect value", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 3);
        auto o = need(l, 2);
        auto* slider = dynamic_cast<ui::Slider*>(o.get());
        if (!slider) throw Failure{"expected a slider at " + l.args[2] + ", got a " + std::string(ui::kindName(o->kind()))};
        double want = Runner::number(l, 3);
        // An exact comparison would fail, as 0.7 stored as a float differs slightly from the
        // double 0.7. With this tolerance a wanted 0.7 takes values from about 0.699 to 0.701.
        if (std::abs(slider->value() - want) > 1e-3) {  // volumes are floats
            std::ostringstream got;
            got << slider->value();
            throw Failure{"expected value " + l.args[3] + " at " + l.args[2] + ", got " + got.str()};
        }
    });
    // Opens a package item as an overlay the way the game does: sized to the root, centred, on top.
    runner.addCommand("open", [](Runner& r, const Line& l) {
        if (l.args.size() < 2 || l.args.size() > 3) throw Malformed{"'open' takes an item and an optional name"};
        Runner::needLaunch(r, l);
        auto o = createItem(l.args[1]);
        if (!o) throw Failure{"expected a package item " + l.args[1] + ", got none"};
        auto& root = ui::root();
        o->setSize(root.width(), root.height());
        // Computed from the width the item has after setSize: if it took the root's width, the
        // offset is 0.
        o->setX((root.width() - o->width()) * 0.5f);
        // The optional name lets later lines reach the overlay by a path of their own choosing, in
        // place of its item name.
        if (l.args.size() == 3) o->setName(l.args[2]);
        root.addChild(o);
        step(r);
    });
    runner.addCommand("expect count", [](Runner&, const Line& l) {
        Runner::expectArgs(l, 3);
        auto o = need(l, 2);
        auto* c = dynamic_cast<ui::Component*>(o.get());
        // An object that can't have children counts as having 0, so `expect count X 0` passes for
        // it as well.
        int got = c ? c->numChildren() : 0;
        if (got != Runner::number(l, 3))
            throw Failure{"expected " + l.args[3] + " children at " + l.args[2] + ", got " + std::to_string(got)};
    });
}

}  // namespace runner
