/*
 * Turns package descriptions, read from a packed form or from a package's files, into trees of UI
 * objects. Packages::add reads a package, or collects what preload began, and keeps it in one
 * shared State; create and createFromUrl find an item there and pass it to buildItem, which builds
 * the children through buildChild and so recurses into nested items. Loader contents come back in
 * through the factory set by installHooks. A child that cannot be built makes its owner fail too,
 * and the half-built object is disposed. Branch and strings are read during the build, so they
 * must be set before it.
 */
#include "ui/package.h"

#include <algorithm>
#include <future>

#include <pugixml.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "ui/button.h"
#include "ui/component.h"
#include "ui/controller.h"
#include "ui/leaves.h"
#include "ui/list.h"
#include "ui/loader.h"
#include "ui/package_build.h"
#include "ui/registry.h"
#include "ui/slider.h"
#include "ui/text.h"
#include "ui/transition.h"

namespace ui {

namespace {

// The name setBranch accepts for the trunk; it is stored as an empty string, which the lookups
// below take to mean no override.
constexpr std::string_view kTrunk = "主干";
// Validation rules out items that contain themselves; this also stops loops
// that run through another package's loader contents.
constexpr std::size_t kMaxDepth = 64;

struct State {
    std::filesystem::path assetsRoot = "assets";
#ifdef TAILWAG_PACKED_DIR
    std::filesystem::path packedFolder = TAILWAG_PACKED_DIR;
#else
    std::filesystem::path packedFolder;
#endif
    // Held by pointer, so the Package pointers given out by add and find survive the growth of
    // this vector.
    std::vector<std::unique_ptr<Package>> packages;  // in the order added
    std::string branch;                             // "" is the trunk
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, std::string, std::less<>> fontAliases;  // alias -> font
    std::optional<std::string> defaultFont;
    // Packages being read beside the caller, by name: the folder and what was read.
    struct Read {
        std::optional<desc::PackageDesc> description;
        std::optional<desc::PackedPackage> packed;
        std::vector<std::string> errors;
        std::string note;  // why the packed form was not used, if there was one
    };
    // The folder is kept beside the result so that add can tell whether the assets root has
    // changed since the preload.
    std::map<std::string, std::pair<std::filesystem::path, std::future<Read>>, std::less<>> preloads;
};

State& state() {
    // Made at first use, so it is ready whatever the start-up order of other code. No lock guards
    // it, and so the background read in preload works on its own copies instead.
    static State s;
    return s;
}

// One component build in progress. The frames form a stack with the outermost build first, and its
// height is the nesting depth that buildItem limits.
struct BuildFrame {
    const Object* object = nullptr;
    bool failed = false;
};

std::vector<BuildFrame>& frames() {
    static std::vector<BuildFrame> f;
    return f;
}

// Pops the frame however the build ends.
class FrameScope {
public:
    explicit FrameScope(const Object& o) {
        frames().push_back({&o, false});
        // The position is remembered instead of a reference, because a nested build pushes more
        // frames and may move the vector's storage.
        depth_ = frames().size();
    }
    ~FrameScope() { frames().resize(depth_ - 1); }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    bool failed() const { return frames()[depth_ - 1].failed; }
    void fail() { frames()[depth_ - 1].failed = true; }

private:
    std::size_t depth_ = 0;
};

// The packed form, when it stands for the folder (r.packed set).
bool readPackedForm(const std::string& name, const std::filesystem::path& folder, const std::filesystem::path& packedFolder,
                    State::Read& r) {
    if (packedFolder.empty()) return false;
    const auto file = packedFolder / (name + ".pack");
    std::string why;
    bool missing = false;
    r.packed = desc::readPacked(file, folder, why, missing);
    // The name inside the pack must match too, so a pack file renamed to another package is turned
    // down. A pack that is just missing leaves no note, since having none is normal; other reasons
    // are kept for add to log.
    if (r.packed && r.packed->header().name == name) return true;
    r.packed.reset();
    if (!missing) r.note = file.string() + ": " + (why.empty() ? "made for another package" : why);
    return false;
}

// The packed form when it stands for the folder, else the folder itself.
State::Read readPackage(const std::string& name, const std::filesystem::path& folder, const std::filesystem::path& packedFolder) {
    State::Read r;
    if (!readPackedForm(name, folder, packedFolder, r)) r.description = desc::loadPackage(folder, r.errors);
    return r;
}

void installHooks() {
    // A factory that is already set is left in place, so a program can install its own before the
    // first add or build.
    if (!Loader::contentFactory()) Loader::setContentFactory([](std::string_view url) { return createFromUrl(url); });
}

std::string where(const Package& pkg, const desc::ItemDesc& item) {
    return "ui: item '" + item.name + "' (" + pkg.url(item) + ")";
}

Ease toEase(const std::string& name) {
    // An unknown ease name becomes linear rather than an error. The converters below work the same
    // way and fall back to a default.
    return parseEase(name).value_or(Ease::Linear);
}

Color toColor(const std::string& text) {
    return parseColor(text).value_or(Color{});
}

HAlign toHAlign(const std::string& s) {
    if (s == "center") return HAlign::Center;
    if (s == "right") return HAlign::Right;
    return HAlign::Left;
}

VAlign toVAlign(const std::string& s) {
    if (s == "middle") return VAlign::Middle;
    if (s == "bottom") return VAlign::Bottom;
    return VAlign::Top;
}

const desc::BranchOverride* branchOverride(const desc::ChildDesc& c) {
    const std::string& br = state().branch;
    // On the trunk there are no overrides. On a branch, a child without an entry for it keeps its
    // base values.
    if (br.empty()) return nullptr;
    auto it = c.branches.find(br);
    return it == c.branches.end() ? nullptr : &it->second;
}

std::string itemLabel(const desc::ItemDesc& item) {
    const std::string& br = state().branch;
    if (!br.empty())
        if (auto it = item.branchLabels.find(br); it != item.branchLabels.end()) return it->second;
    return item.label;
}

std::string childText(const desc::ChildDesc& c) {
    // The string table comes first, then the branch's text, then the text in the description. An
    // entry that is present but empty still counts as found and gives an empty text.
    if (auto s = Packages::lookupString(c.text->key)) return *s;
    if (auto* o = branchOverride(c); o && o->text) return *o->text;
    return c.text->value;
}

// What an item and a child made of it show: the child's own picture and caption win.
void applyLooks(Object& o, const std::optional<desc::PictureDesc>& picture, const std::optional<desc::CaptionDesc>& caption) {
    // A missing picture or caption leaves what is there. buildItem calls this with the item's
    // looks and buildChild afterwards with the child's, so the child's win where both exist.
    if (picture) o.setPicture(pictureOf(*picture));
    if (caption) o.setCaption(captionText(*caption));
}

// The kind a registered class must report for an item. Anything without a case of its own counts
// as a component.
Kind expectedKind(desc::ItemKind k) {
    switch (k) {
    case desc::ItemKind::Button: return Kind::Button;
    case desc::ItemKind::Slider: return Kind::Slider;
    case desc::ItemKind::Image: return Kind::Image;
    case desc::ItemKind::MovieClip: return Kind::MovieClip;
    case desc::ItemKind::Component: break;
    }
    return Kind::Component;
}

std::shared_ptr<Component> defaultComponent(desc::ItemKind k) {
    switch (k) {
    case desc::ItemKind::Button: return std::make_shared<Button>();
    case desc::ItemKind::Slider: return std::make_shared<Slider>();
    default: return std::make_shared<Component>();
    }
}

std::shared_ptr<Object> plainObject(desc::ChildKind k) {
    switch (k) {
    case desc::ChildKind::Image: return std::make_shared<Image>();
    case desc::ChildKind::MovieClip: return std::make_shared<MovieClip>();
    case desc::ChildKind::Graph: return std::make_shared<Graph>();
    case desc::ChildKind::Group: return std::make_shared<Group>();
    case desc::ChildKind::Text: return std::make_shared<TextField>();
    case desc::ChildKind::TextInput: return std::make_shared<TextInput>();
    case desc::ChildKind::Loader: return std::make_shared<Loader>();
    case desc::ChildKind::List: return std::make_shared<List>();
    case desc::ChildKind::Button: return std::make_shared<Button>();
    case desc::ChildKind::Slider: return std::make_shared<Slider>();
    case desc::ChildKind::Component: return std::make_shared<Component>();
    }
    return nullptr;
}

TrackProperty toProperty(desc::TrackProperty p) {
    switch (p) {
    case desc::TrackProperty::XY: return TrackProperty::XY;
    case desc::TrackProperty::Scale: return TrackProperty::Scale;
    case desc::TrackProperty::Rotation: return TrackProperty::Rotation;
    case desc::TrackProperty::Visible: return TrackProperty::Visible;
    case desc::TrackProperty::Alpha: break;
    }
    return TrackProperty::Alpha;
}

std::shared_ptr<Object> buildItem(const Package& pkg, const desc::ItemDesc& item, std::string_view name);

std::shared_ptr<Object> buildChild(const Package& pkg, const desc::ItemDesc& owner, const desc::ChildDesc& c) {
    std::shared_ptr<Object> o;
    // A child is either an instance of another item of the same package or a plain object of its
    // own kind. The first has been built completely by the time it returns, onConstruct included,
    // so the size, position and look set below reach it only after that hook has run.
    if (!c.item.empty()) {
        const desc::ItemDesc* target = pkg.findItem(c.item);
        if (!target) return nullptr;  // ruled out by validation
        o = buildItem(pkg, *target, c.name);
        if (!o) return nullptr;
    } else {
        o = plainObject(c.kind);
        o->setName(c.name);
        // The size a plain object has when the description gives none.
        o->setSize(100, 100);
    }
    if (c.size) o->setSize(static_cast<float>(c.size->x), static_cast<float>(c.size->y));
    o->setPivot(static_cast<float>(c.pivot.x), static_cast<float>(c.pivot.y), c.pivotAsAnchor);
    o->setXY(static_cast<float>(c.xy.x), static_cast<float>(c.xy.y));
    o->setScale(static_cast<float>(c.scale.x), static_cast<float>(c.scale.y));
    o->setRotation(static_cast<float>(c.rotation));
    o->setAlpha(static_cast<float>(c.alpha));
    o->setVisible(c.visible);
    o->setTouchable(c.touchable);
    o->setGrayed(c.grayed);
    std::string label = c.label;
    if (auto* b = branchOverride(c); b && b->label) label = *b->label;
    // An empty label keeps the one buildItem took from the item, also when the empty label comes
    // from the branch.
    if (!label.empty()) o->setLabel(label);
    applyLooks(*o, c.picture, c.caption);

    if (c.text) {
        // The settings below are applied only if the object really is of the matching class; for
        // another class they are skipped without a message.
        if (auto tf = std::dynamic_pointer_cast<TextField>(o)) {
            tf->setFont(c.text->font);
            tf->setFontSize(static_cast<float>(c.text->size));
            tf->setColor(toColor(c.text->color));
            tf->setAlign(toHAlign(c.text->align));
            tf->setVerticalAlign(toVAlign(c.text->valign));
            tf->setSingleLine(c.text->singleLine);
            tf->setText(childText(c));
        }
    }
    if (c.graph)
        if (auto g = std::dynamic_pointer_cast<Graph>(o)) {
            g->setShape(c.graph->shape == "ellipse" ? GraphShape::Ellipse
                        : c.graph->shape == "empty" ? GraphShape::Empty
                                                    : GraphShape::Rect);
            g->setColor(toColor(c.graph->color));
        }
    if (c.movieclip)
        if (auto m = std::dynamic_pointer_cast<MovieClip>(o)) {
            m->setFrameCount(c.movieclip->frames);
            m->setFrameRate(c.movieclip->fps);
            m->setPlaying(c.movieclip->playing);
        }
    if (c.loader)
        if (auto l = std::dynamic_pointer_cast<Loader>(o)) {
            l->setAlign(toHAlign(c.loader->align), toVAlign(c.loader->valign));
            l->setFill(c.loader->fill == "scale"       ? LoaderFill::Scale
                       : c.loader->fill == "scaleFree" ? LoaderFill::ScaleFree
                                                       : LoaderFill::None);
            // Comes after alignment and fill, so these are known when the content arrives. Setting
            // the URL may call createFromUrl and so start a nested build; a content that fails
            // there does not fail this child.
            if (!c.loader->url.empty()) l->setUrl(c.loader->url);
        }
    if (c.list)
        if (auto l = std::dynamic_pointer_cast<List>(o)) {
            l->setLayout(c.list->layout == "row" ? ListLayout::Row
                         : c.list->layout == "flow" ? ListLayout::FlowHorizontal
                                                    : ListLayout::Column);
            l->setSpacing(static_cast<float>(c.list->spacing.x), static_cast<float>(c.list->spacing.y));
            // Zero leaves the list's count at 0, which means that the list's size decides how many
            // items fit.
            if (c.list->lineCount > 0) l->setColumnCount(c.list->lineCount);
            if (c.list->slot.x > 0) l->setSlotSize(static_cast<float>(c.list->slot.x), static_cast<float>(c.list->slot.y));
            if (!c.list->defaultItem.empty())
                if (const auto* d = pkg.findItem(c.list->defaultItem)) l->defaultItemUrl = pkg.url(*d);
            for (std::size_t k = 0; k < c.list->items.size(); ++k) {
                const auto& li = c.list->items[k];
                const desc::ItemDesc* target = pkg.findItem(li.item);
                auto entry = target ? buildItem(pkg, *target, li.name) : nullptr;
                if (!entry) {
                    engine::Log::error(where(pkg, owner) + ": list '" + c.name + "' item " + std::to_string(k) + " '" +
                                       li.name + "' could not be built");
                    // One missing entry gives up the whole list, with the entries added so far.
                    // The null then makes the owner in buildItem fail in the same way.
                    o->dispose();
                    return nullptr;
                }
                l->addChild(entry);
            }
        }
    return o;
}

std::shared_ptr<Object> buildItem(const Package& pkg, const desc::ItemDesc& item, std::string_view name) {
    installHooks();
    const std::string url = pkg.url(item);
    // Open component builds are counted, so with 64 of them in progress the next item is refused,
    // be it a component or a leaf. This bounds a loader whose content leads back to the component
    // that holds it.
    if (frames().size() >= kMaxDepth) {
        engine::Log::error(where(pkg, item) + ": nested more than " + std::to_string(kMaxDepth) + " deep, not built");
        return nullptr;
    }

    // Images and movie clips have no children, controllers or registered class, so they are
    // finished here without a frame.
    if (!desc::isBindable(item.kind)) {
        std::shared_ptr<Object> leaf;
        if (item.kind == desc::ItemKind::MovieClip) {
            auto m = std::make_shared<MovieClip>();
            m->setSource(item.name);
            m->setFrameCount(item.movieclip.frames);
            m->setFrameRate(item.movieclip.fps);
            m->setPlaying(item.movieclip.playing);
            leaf = m;
        } else {
            auto img = std::make_shared<Image>();
            img->setSource(item.name);
            leaf = img;
        }
        leaf->setPackageItem(pkg.name(), item.name, url);
        leaf->setName(name);
        leaf->setSize(static_cast<float>(item.size.x), static_cast<float>(item.size.y));
        leaf->setLabel(itemLabel(item));
        applyLooks(*leaf, item.picture, item.caption);
        return leaf;
    }

    std::shared_ptr<Component> comp;
    // A class registered for this URL takes the place of the standard one. It is looked up at each
    // build, so a registration affects the objects created after it.
    if (const ItemRegistry::Factory* factory = ItemRegistry::find(url)) {
        comp = (*factory)();
        if (!comp) {
            engine::Log::error(where(pkg, item) + ": the registered class gave no object");
            return nullptr;
        }
        // The kind has to fit because the steps below depend on it: a button item made as a plain
        // component, for example, would not take the title and icon. Nothing has been added yet,
        // so the object is simply let go.
        if (comp->kind() != expectedKind(item.kind)) {
            engine::Log::error(where(pkg, item) + ": the registered class is a " + std::string(kindName(comp->kind())) +
                               ", the item is a " + std::string(desc::kindName(item.kind)));
            return nullptr;
        }
    } else {
        comp = defaultComponent(item.kind);
    }

    comp->setPackageItem(pkg.name(), item.name, url);
    comp->setName(name);
    comp->setSize(static_cast<float>(item.size.x), static_cast<float>(item.size.y));
    comp->setLabel(itemLabel(item));
    applyLooks(*comp, item.picture, item.caption);
    comp->setOpaque(item.opaque);

    // Opened before the children, so that builds nested in them are counted as deeper and
    // markBuildFailed can find this object until the function returns.
    FrameScope frame(*comp);
    // Disposing, and not just letting go, makes the object inert for code that kept a pointer to
    // it, such as its own class during onConstruct.
    auto abandon = [&]() -> std::shared_ptr<Object> {
        comp->dispose();
        return nullptr;
    };

    for (std::size_t i = 0; i < item.children.size(); ++i) {
        const desc::ChildDesc& c = item.children[i];
        auto child = buildChild(pkg, item, c);
        if (!child) {
            engine::Log::error(where(pkg, item) + ": child " + std::to_string(i) + " '" + c.name + "' could not be built");
            return abandon();
        }
        // Children go in strictly in the order of the description; the gear loop below finds them
        // again by the same index.
        comp->addChild(std::move(child));
    }

    for (const desc::ControllerDesc& cd : item.controllers) {
        auto controller = std::make_shared<Controller>(cd.name, cd.pages);
        // Actions are copied over before the transitions they refer to exist. That works because
        // the initial pages are set without running actions.
        for (const desc::PageAction& a : cd.actions) {
            PageAction action;
            action.type = a.op == desc::PageAction::Op::Play ? PageAction::Type::Play : PageAction::Type::Stop;
            action.transition = a.transition;
            action.toPages = a.toPages;
            action.fromPages = a.fromPages;
            action.times = a.times;
            action.delay = a.delay;
            controller->addAction(std::move(action));
        }
        comp->addController(std::move(controller));
    }

    for (const desc::TransitionDesc& td : item.transitions) {
        auto t = std::make_shared<Transition>(td.name);
        t->setDuration(td.duration);
        for (const desc::LabelDesc& l : td.labels) t->addLabel(l.name, l.time);
        for (const desc::TrackDesc& tr : td.tracks) {
            Track track;
            track.target = tr.target;
            track.property = toProperty(tr.property);
            for (const desc::KeyDesc& k : tr.keys)
                track.keys.push_back(
                    Keyframe{k.time, static_cast<float>(k.value.x), static_cast<float>(k.value.y), toEase(k.ease)});
            t->addTrack(std::move(track));
        }
        // This records the wish to play; the start comes with playAutoTransitions at the very end,
        // when the object is complete.
        t->setAutoPlay(td.autoPlay, td.autoPlayTimes, td.autoPlayDelay);
        comp->addTransition(std::move(t));
    }

    // Gears, then the initial pages (which apply them); no page actions run here.
    for (std::size_t i = 0; i < item.children.size(); ++i) {
        const desc::Gears& g = item.children[i].gears;
        // The index i stands for the same child here as in item.children, because a failed child
        // has already ended the build and a list's entries are added to the list, not to this
        // component.
        auto child = comp->childAt(static_cast<int>(i));
        if (!child) continue;
        if (g.display) {
            DisplayGear gear;
            gear.controller = comp->getController(g.display->controller);
            gear.pages = g.display->pages;
            child->setDisplayGear(std::move(gear));
        }
        if (g.xy) {
            XYGear gear;
            gear.controller = comp->getController(g.xy->controller);
            for (auto& [page, v] : g.xy->values) gear.values[page] = Vec2{static_cast<float>(v.x), static_cast<float>(v.y)};
            // A duration of 0 tells applyGears to jump to the position, so a disabled tween needs
            // no flag of its own.
            gear.tweenDuration = g.xy->tween.enabled ? g.xy->tween.duration : 0;
            gear.ease = toEase(g.xy->tween.ease);
            child->setXYGear(std::move(gear));
        }
        if (g.look) {
            LookGear gear;
            gear.controller = comp->getController(g.look->controller);
            for (auto& [page, look] : g.look->values) {
                GearLook gl;
                if (look.alpha) gl.alpha = static_cast<float>(*look.alpha);
                if (look.rotation) gl.rotation = static_cast<float>(*look.rotation);
                // Copied as optionals, so a page that says nothing about graying or touch stays
                // different from one that sets false.
                gl.grayed = look.grayed;
                gl.touchable = look.touchable;
                if (look.scale) gl.scale = Vec2{static_cast<float>(look.scale->x), static_cast<float>(look.scale->y)};
                gear.values[page] = gl;
            }
            child->setLookGear(std::move(gear));
        }
    }
    for (std::size_t i = 0; i < item.controllers.size(); ++i)
        if (auto c = comp->controllerAt(static_cast<int>(i))) c->setInitialIndex(item.controllers[i].selected);

    if (item.kind == desc::ItemKind::Button)
        if (auto b = std::dynamic_pointer_cast<Button>(comp)) {
            if (!item.button.icon.empty()) b->setIcon(item.button.icon);
            if (!item.button.title.empty()) b->setTitle(item.button.title);
        }
    if (item.kind == desc::ItemKind::Slider)
        if (auto s = std::dynamic_pointer_cast<Slider>(comp)) {
            // The range goes in before the value, so the value meets the limits it was written
            // for.
            s->setRange(item.slider.min, item.slider.max);
            s->setValue(item.slider.value);
        }

    // The hook for the object's own class. By now the children, controllers, transitions, gears
    // and initial pages are in place, so it may look them up.
    comp->onConstruct();
    // The hook has two ways to refuse: markBuildFailed on this object, or disposing it.
    // Transitions start only after this check, so a refused object does not begin to play. Calling
    // dispose again in abandon does no harm.
    if (frame.failed() || comp->isDisposed()) return abandon();
    comp->playAutoTransitions();
    return comp;
}

}  // namespace

Package::Package(desc::PackageDesc description) {
    // The items are taken out before the rest is moved into the header, and each then lives in its
    // own allocation, so pointers to it stay good. Name and id are copied into the slot before the
    // item is moved.
    std::vector<desc::ItemDesc> items = std::move(description.items);
    header_ = std::move(description);
    header_.items.clear();
    slots_.reserve(items.size());
    for (auto& item : items) {
        Slot slot{item.name, item.id, nullptr};
        slot.item = std::make_unique<const desc::ItemDesc>(std::move(item));
        slots_.push_back(std::move(slot));
    }
    byId_.resize(slots_.size());
    for (std::size_t n = 0; n < byId_.size(); ++n) byId_[n] = n;
    // Slots keep the order of the description, which must be by name since findItem searches them
    // by halves. This second index serves searches by id: ids c, a, b in slots 0, 1, 2 give 1, 2,
    // 0.
    std::sort(byId_.begin(), byId_.end(), [this](std::size_t a, std::size_t b) { return slots_[a].id < slots_[b].id; });
}

Package::Package(desc::PackedPackage packed) : header_(packed.header()) {
    slots_.reserve(packed.size());
    // Just names and ids are taken from the pack. The descriptions stay empty and are made by
    // itemAt when first asked for.
    for (std::size_t n = 0; n < packed.size(); ++n) slots_.push_back(Slot{packed.name(n), packed.id(n), nullptr});
    byId_.resize(slots_.size());
    for (std::size_t n = 0; n < byId_.size(); ++n) byId_[n] = n;
    std::sort(byId_.begin(), byId_.end(), [this](std::size_t a, std::size_t b) { return slots_[a].id < slots_[b].id; });
    // Moved last, because the loops above still read from the parameter.
    packed_ = std::move(packed);
}

const desc::ItemDesc* Package::itemAt(std::size_t n) const {
    const Slot& slot = slots_[n];
    // Fills the slot on first use and returns the same description from then on. If the pack
    // fails, readFilesInstead may fill this slot along with others; if that fails too, the result
    // is null and callers see an item that does not exist.
    if (!slot.item && packed_) {
        std::string why;
        if (auto item = packed_->item(n, why))
            slot.item = std::make_unique<const desc::ItemDesc>(std::move(*item));
        else
            readFilesInstead(why);
    }
    return slot.item.get();
}

// A packed item that does not read back: the rest comes from the package's files,
// checked as ever; the items made already stay as they are.
void Package::readFilesInstead(const std::string& why) const {
    engine::Log::info("ui: package '" + header_.name + "' read from its files (" + why + ")");
    // Dropped first, so later calls of itemAt do not try the pack again. If the files fail as
    // well, the empty slots stay empty and their items cannot be found.
    packed_.reset();
    std::vector<std::string> errors;
    auto description = desc::loadPackage(header_.folder, errors);
    if (!description) {
        for (auto& e : errors) engine::Log::error("ui: " + e);
        engine::Log::error("ui: package '" + header_.name + "': its items cannot be read (" + std::to_string(errors.size()) +
                           " problem" + (errors.size() == 1 ? "" : "s") + ")");
        return;
    }
    for (auto& item : description->items) {
        auto it = std::lower_bound(slots_.begin(), slots_.end(), item.name, [](const Slot& s, const std::string& v) { return s.name < v; });
        // An item from the files must match in both name and id. A slot that is already filled is
        // left alone, because others may hold pointers to its description.
        if (it != slots_.end() && it->name == item.name && it->id == item.id && !it->item)
            it->item = std::make_unique<const desc::ItemDesc>(std::move(item));
    }
}

const desc::ItemDesc* Package::findItem(std::string_view name) const {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), name, [](const Slot& s, std::string_view v) { return s.name < v; });
    // The search stops at the first name not less than the wanted one, so the match still has to
    // be checked.
    if (it == slots_.end() || it->name != name) return nullptr;
    return itemAt(static_cast<std::size_t>(it - slots_.begin()));
}

const desc::ItemDesc* Package::findItemById(std::string_view id) const {
    auto it = std::lower_bound(byId_.begin(), byId_.end(), id, [this](std::size_t n, std::string_view v) { return slots_[n].id < v; });
    if (it == byId_.end() || slots_[*it].id != id) return nullptr;
    return itemAt(*it);
}

std::vector<const desc::ItemDesc*> Package::items() const {
    std::vector<const desc::ItemDesc*> out;
    for (std::size_t n = 0; n < slots_.size(); ++n)
        if (const desc::ItemDesc* item = itemAt(n)) out.push_back(item);
    return out;
}

void Package::dropItems() {
    // Without a pack the descriptions could not be made again, so they are kept. With one,
    // pointers from findItem and items() become invalid here and the next use reads the item anew.
    if (!packed_) return;
    for (auto& slot : slots_) slot.item.reset();
}

const desc::PackageDesc& Package::description() const {
    // A full copy, put together at the first call and kept. It does not share memory with the
    // slots, so dropItems leaves it intact, but asking for it reads in the whole package. Items
    // that cannot be read are left out.
    if (!whole_) {
        whole_ = std::make_unique<desc::PackageDesc>(header_);
        for (const desc::ItemDesc* item : items()) whole_->items.push_back(*item);
    }
    return *whole_;
}

namespace detail {

void markBuildFailed(const Object& object) {
    auto& f = frames();
    // Searches from the innermost build outwards. For an object that is not being built at the
    // moment, nothing happens.
    for (auto it = f.rbegin(); it != f.rend(); ++it)
        if (it->object == &object) {
            it->failed = true;
            return;
        }
}

}  // namespace detail

void Packages::setAssetsRoot(std::filesystem::path root) {
    state().assetsRoot = std::move(root);
}

const std::filesystem::path& Packages::assetsRoot() {
    return state().assetsRoot;
}

namespace {
// One folder below the packages folder, never a path out of it.
bool isPackageName(const std::string& n) {
    // "shop" passes; "", "..", "a/b" and "a\b" do not.
    return !n.empty() && n.find_first_of("/\\") == std::string::npos && n != "." && n != "..";
}
}  // namespace

// Adding a package twice gives back the one already there. Otherwise the package is added whole or
// not at all: one error is enough to log the problems and return null, with the list of packages
// unchanged.
Package* Packages::add(std::string_view name) {
    installHooks();
    if (Package* present = find(name)) return present;
    const std::string n(name);
    if (!isPackageName(n)) {
        engine::Log::error("ui: '" + n + "' is not a package name");
        return nullptr;
    }
    const auto folder = state().assetsRoot / "packages" / n;
    State::Read read;
    auto pre = state().preloads.find(n);
    // A preload counts only if it read the same folder. Taking its result waits until the reading
    // is done.
    if (pre != state().preloads.end() && pre->second.first == folder)
        read = pre->second.second.get();
    else
        read = readPackage(n, folder, state().packedFolder);
    // The entry goes whether or not it was used, since its result can be taken just once and a
    // stale one must not stay.
    if (pre != state().preloads.end()) state().preloads.erase(pre);
    if (!read.note.empty()) engine::Log::info("ui: package '" + n + "' read from its files (" + read.note + ")");
    std::vector<std::string>& errors = read.errors;
    const std::string id = read.packed ? read.packed->header().id : read.description ? read.description->id : std::string();
    if (read.packed || read.description) {
        // Ids must be unique among the added packages, because item URLs are resolved through the
        // package id. This can be checked only now, as packages may have been added since a
        // preload began.
        for (auto& p : state().packages)
            if (p->id() == id)
                errors.push_back("package '" + n + "': id '" + id + "' is already used by package '" + p->name() + "'");
    }
    if (!errors.empty() || !(read.packed || read.description)) {
        for (auto& e : errors) engine::Log::error("ui: " + e);
        engine::Log::error("ui: package '" + n + "' not added (" + std::to_string(errors.size()) + " problem" +
                           (errors.size() == 1 ? "" : "s") + ")");
        return nullptr;
    }
    if (read.packed)
        state().packages.push_back(std::make_unique<Package>(std::move(*read.packed)));
    else
        state().packages.push_back(std::make_unique<Package>(std::move(*read.description)));
    return state().packages.back().get();
}

void Packages::preload(const std::vector<std::string>& names) {
    for (const auto& n : names) {
        // Names already added or already being read are skipped, so a name given twice is read
        // once. A bad name is passed over in silence here and reported by add.
        if (find(n) || state().preloads.count(n) || !isPackageName(n)) continue;
        auto folder = state().assetsRoot / "packages" / n;
        // The packed form's head takes a fraction of a millisecond: read here. Only
        // the files, which take many, are read beside the caller.
        State::Read packed;
        std::future<State::Read> read;
        if (readPackedForm(n, folder, state().packedFolder, packed)) {
            // A result that is already there is wrapped in a finished future, so add can treat
            // both cases alike.
            std::promise<State::Read> ready;
            ready.set_value(std::move(packed));
            read = ready.get_future();
        } else {
            // The task holds its own folder and note and touches no shared state. Its errors
            // travel with the result and are logged when add collects it.
            read = std::async(std::launch::async, [folder, note = std::move(packed.note)] {
                State::Read r;
                r.note = note;
                r.description = desc::loadPackage(folder, r.errors);
                return r;
            });
        }
        state().preloads.emplace(n, std::make_pair(std::move(folder), std::move(read)));
    }
}

void Packages::setPackedFolder(std::filesystem::path folder) {
    state().packedFolder = std::move(folder);
}

const std::filesystem::path& Packages::packedFolder() {
    return state().packedFolder;
}

void Packages::remove(std::string_view name) {
    auto& ps = state().packages;
    // Destroys the package, so pointers to it or to its item descriptions end here. Objects
    // already built hold their own copies of names and URL and live on.
    ps.erase(std::remove_if(ps.begin(), ps.end(), [&](const std::unique_ptr<Package>& p) { return p->name() == name; }),
             ps.end());
}

Package* Packages::find(std::string_view name) {
    for (auto& p : state().packages)
        if (p->name() == name) return p.get();
    return nullptr;
}

void Packages::dropItemDescriptions() {
    // A build in progress holds references to the descriptions it works from, so nothing is
    // dropped until the last one has ended.
    if (!frames().empty()) return;
    for (auto& p : state().packages) p->dropItems();
}

Package* Packages::findById(std::string_view id) {
    for (auto& p : state().packages)
        if (p->id() == id) return p.get();
    return nullptr;
}

std::vector<Package*> Packages::all() {
    std::vector<Package*> out;
    for (auto& p : state().packages) out.push_back(p.get());
    return out;
}

void Packages::setBranch(std::string_view branch) {
    // Affects what is built from now on; existing objects keep their labels, texts and captions.
    state().branch = branch == kTrunk ? std::string() : std::string(branch);
}

const std::string& Packages::branch() {
    return state().branch;
}

bool Packages::setStringSource(const pugi::xml_document& document) {
    pugi::xml_node root = document.child("resources");
    if (!root) {
        engine::Log::error("ui: the string source has no \"resources\" root; no strings set");
        state().strings.clear();
        return false;
    }
    // Collected aside and swapped in as a whole, so strings of an earlier source do not linger.
    std::map<std::string, std::string, std::less<>> strings;
    for (pugi::xml_node s : root.children("string")) {
        pugi::xml_attribute key = s.attribute("name");
        if (!key) continue;
        // For a name given twice the later entry wins: "Yes" followed by "OK" leaves "OK". An
        // element without text gives an empty string.
        strings.insert_or_assign(key.value(), s.child_value());
    }
    state().strings = std::move(strings);
    return true;
}

bool Packages::setStringSourceText(std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        engine::Log::error(std::string("ui: the string source is not valid XML: ") + r.description() + " at offset " +
                           std::to_string(r.offset));
        // A source that does not parse empties the table as well, so texts then come from the
        // descriptions and not from the earlier source.
        state().strings.clear();
        return false;
    }
    return setStringSource(doc);
}

void Packages::setStrings(std::map<std::string, std::string, std::less<>> strings) {
    state().strings = std::move(strings);
}

void Packages::clearStringSource() {
    state().strings.clear();
}

std::optional<std::string> Packages::lookupString(std::string_view key) {
    auto& s = state().strings;
    auto it = s.find(key);
    if (it == s.end()) return std::nullopt;
    return it->second;
}

void Packages::registerFont(std::string_view fontName, std::string_view alias) {
    if (alias.empty()) return;
    state().fontAliases.insert_or_assign(std::string(alias), std::string(fontName));
}

void Packages::setDefaultFont(std::string_view fontName) {
    state().defaultFont = std::string(fontName);
}

std::string Packages::defaultFont() {
    // A default set by the program wins, even an empty one. After that comes the first package, in
    // the order added, that names a default.
    if (state().defaultFont) return *state().defaultFont;
    for (auto& p : state().packages)
        if (!p->header().defaultFont.empty()) return p->header().defaultFont;
    return {};
}

std::string Packages::fontFamily(std::string_view font) {
    std::string f = font.empty() ? defaultFont() : std::string(font);
    auto& aliases = state().fontAliases;
    // Follows aliases one after another, at most 16 steps, so a circle such as a to b to a comes
    // to an end. An alias for itself stops at once.
    for (int guard = 0; guard < 16; ++guard) {
        auto it = aliases.find(f);
        if (it == aliases.end() || it->second == f) break;
        f = it->second;
    }
    // The name reached is then looked up among the packages' fonts, where the first match gives
    // the family. If none has it, the name itself is returned as the family.
    for (auto& p : state().packages)
        for (auto& pf : p->header().fonts)
            if (pf.name == f) return pf.family;
    return f;
}

void Packages::reset() {
    State& s = state();
    // The folders read in the background must be finished before the rest is cleared.
    s.preloads.clear();  // waits for any still being read
    s.packages.clear();
    s.branch.clear();
    s.strings.clear();
    s.fontAliases.clear();
    s.defaultFont.reset();
    // Goes back to the value the build set, or to empty, by way of a fresh State. The assets root
    // is kept as it was.
    s.packedFolder = State{}.packedFolder;
}

std::shared_ptr<const Picture> pictureOf(const desc::PictureDesc& d) {
    auto p = std::make_shared<Picture>();
    p->w = static_cast<float>(d.frame.x);
    p->h = static_cast<float>(d.frame.y);
    for (const auto& g : d.glyphs)
        p->glyphs.push_back({g.glyph, static_cast<float>(g.at.x), static_cast<float>(g.at.y), static_cast<float>(g.size), g.flip,
                             static_cast<float>(g.rotation), static_cast<float>(g.alpha)});
    // An unknown shape name gives no shape, while the glyphs are still shown.
    p->shape = d.shape == "rect"      ? Picture::Shape::Rect
               : d.shape == "round"   ? Picture::Shape::Round
               : d.shape == "ellipse" ? Picture::Shape::Ellipse
                                      : Picture::Shape::None;
    p->color = toColor(d.color);
    return p;
}

std::string captionText(const desc::CaptionDesc& caption) {
    const std::string& br = state().branch;
    auto it = caption.find(br.empty() ? desc::kTrunkLanguage : std::string_view(br));
    // A caption missing in the branch's language falls back to the trunk's, and to an empty text
    // if that is missing too.
    if (it == caption.end()) it = caption.find(desc::kTrunkLanguage);
    return it == caption.end() ? std::string() : it->second;
}

std::shared_ptr<Object> create(std::string_view packageName, std::string_view itemName) {
    Package* pkg = Packages::find(packageName);
    if (!pkg) {
        engine::Log::error("ui: cannot create '" + std::string(itemName) + "': package '" + std::string(packageName) +
                           "' is not added");
        return nullptr;
    }
    const desc::ItemDesc* item = pkg->findItem(itemName);
    if (!item) {
        engine::Log::error("ui: cannot create '" + std::string(itemName) + "': package '" + std::string(packageName) +
                           "' has no such item");
        return nullptr;
    }
    // The object is named after its item. Children get their names from the owner's description
    // instead.
    return buildItem(*pkg, *item, item->name);
}

std::shared_ptr<Object> createFromUrl(std::string_view url) {
    for (auto& p : state().packages) {
        auto id = desc::itemIdFromUrl(url, p->id());
        if (!id) continue;
        // A URL that fits a package's id but names an item it does not have is not final: the
        // search goes on with the next package. Once an item is found, its build decides the
        // result, even if that is null.
        if (const desc::ItemDesc* item = p->findItemById(*id)) return buildItem(*p, *item, item->name);
    }
    engine::Log::error("ui: cannot create '" + std::string(url) + "': no added package has that item");
    return nullptr;
}

}  // namespace ui
