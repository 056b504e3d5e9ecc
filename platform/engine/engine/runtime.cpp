/*
 * Runs the whole game through one Runtime object, which owns the root objects, the queued starts,
 * both kinds of waits and the scene descriptions. Work asked for while a frame runs is mostly
 * queued and picked up at a fixed step: starts, game-time waits and real-time delays by their own
 * run methods, destroys and scene requests by endOfFrame. Scene descriptions are checked when they
 * are added, so performLoad reads them without checking their types again. Component types have to
 * be registered before a scene that uses them is loaded.
 */
#include "engine/runtime.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs.h"

namespace engine {

namespace {
// Tolerance in seconds for due times, against rounding in summed steps. Ten steps of 0.1 add up to
// slightly less than 1.0, and without it a wait due at 1.0 would fire one frame late.
constexpr double kEps = 1e-9;
}

double SystemClock::now() const {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed. Its starting point is
    // arbitrary, so only differences between two readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Runtime& Runtime::get() {
    static Runtime rt;
    return rt;
}

Runtime::Runtime() : realClock_(std::make_shared<SystemClock>()) {}

// Objects marked to survive a scene change go too. Component factories, the real clock and the
// store wait mode stay.
void Runtime::reset() {
    // Over a copy: a destroy step may create objects.
    for (auto roots = roots_; auto& r : roots) r->destroyNow();
    roots_.clear();
    toStart_.clear();
    waits_.clear();
    realWaits_.clear();
    firingDue_.reset();
    scenes_.clear();
    activeScene_.clear();
    pendingScene_.clear();
    storeWaitSince_.reset();
    time_ = 0;
    frame_ = 0;
    destroyRequested_ = false;
    Preferences::sync();
}

double Runtime::realTime() const { return realClock_->now(); }
// Due times already in realWaits_ are readings of the previous clock and are not converted.
void Runtime::setRealClock(std::shared_ptr<RealClock> clock) { realClock_ = std::move(clock); }

// Ids start at 1 and keep counting across reset(), so 0 can stand for "no hook". Hooks of one
// phase run in the order they were added.
int Runtime::addHook(Phase phase, std::function<void(double)> fn) {
    hooks_.push_back({nextHook_, phase, std::move(fn)});
    return nextHook_++;
}

void Runtime::removeHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Runtime::runHooks(Phase phase, double dt) {
    // Over a copy, so a hook may add or remove hooks. One added now first runs the next time its
    // phase comes; one removed now still runs in this pass.
    auto hooks = hooks_;
    for (auto& h : hooks)
        if (h.phase == phase) h.fn(dt);
}

// The runtime owns the object; the reference stays good while roots_ grows, because the vector
// holds pointers.
Object& Runtime::createObject(std::string name) {
    roots_.push_back(std::make_shared<Object>(std::move(name)));
    return *roots_.back();
}

void Runtime::forEachObject(const std::function<void(Object&)>& fn) const {
    // A parent is visited before its children.
    std::function<void(Object&)> walk = [&](Object& o) {
        fn(o);
        for (auto& c : o.children()) walk(*c);
    };
    auto roots = roots_;
    for (auto& r : roots) walk(*r);
}

// The weak reference does not keep the component alive until its start; runStarts skips those that
// are gone.
void Runtime::scheduleStart(Component& c) { toStart_.push_back(c.weak_from_this()); }

// Only sets flags; the object stays usable until endOfFrame sweeps it. destroyRequested_ spares
// that sweep in frames where nothing was marked.
void Runtime::markForDestroy(Object& o) {
    if (o.destroyed_) return;
    o.pendingDestroy_ = true;
    destroyRequested_ = true;
}

void Runtime::scheduleWait(Component& owner, double seconds, std::function<void()> fn) {
    // The epoch is remembered so that runWaits can drop the wait if the object's activation has
    // changed by then.
    unsigned epoch = owner.object_ ? owner.object_->activationEpoch() : 0;
    // Never inside the frame of the call: outside a frame the next one is already later.
    std::uint64_t minFrame = inFrame_ ? frame_ + 1 : frame_;
    // Negative times count as zero. A wait of 0 asked for during frame 5 gets minFrame 6; asked
    // for between frames 5 and 6 it also gets 6, since frame_ has already moved on.
    waits_.push_back({time_ + std::max(0.0, seconds), seq_++, minFrame, owner.weak_from_this(), epoch, std::move(fn)});
}

void Runtime::delayReal(std::chrono::milliseconds ms, std::function<void()> fn, CancelToken token) {
    const double now = realTime();
    const double span = static_cast<double>(ms.count()) / 1000.0;
    // Example: a continuation due at 10.0 fires at 10.03 and asks for 100 ms, so the next is due
    // at 10.1, not 10.13. Had it fired at 10.5, then 10.1 would be past and the next is due at
    // 10.6.
    double due = (firingDue_ ? *firingDue_ : now) + span;
    if (due <= now + kEps) due = now + span;  // no catching up after a gap
    realWaits_.push_back({due, seq_++, std::move(fn), std::move(token)});
}

std::optional<double> Runtime::secondsToNextRealWait() const {
    std::optional<double> next;
    // Cancelled waits stay in the list until runReal drops them, so they must be passed over here.
    for (auto& w : realWaits_)
        if (!w.token.cancelled() && (!next || w.due < *next)) next = w.due;
    if (!next) return std::nullopt;
    return std::max(0.0, *next - realTime());
}

void Runtime::frame(double dt) {
    inFrame_ = true;
    runStarts();
    runHooks(Phase::Input, dt);
    // Activity is checked once per object, before its components run. A component not yet started
    // is skipped, so one created earlier in this frame, after the start step, gets its first
    // onFrame in the next.
    forEachObject([dt](Object& o) {
        if (o.isDestroyed() || !o.isActive()) return;
        auto comps = o.components();
        for (auto& c : comps)
            if (c->started_ && !c->destroyed_) c->onFrame(dt);
    });
    runWaits();
    runHooks(Phase::Tween, dt);
    runHooks(Phase::Ui, dt);
    runReal();
    // Comes before the render hooks, so they see the world after the destroys and after a scene
    // load.
    endOfFrame();
    runHooks(Phase::Render, dt);
    // The changes of the whole frame reach the disk in one write.
    Preferences::flush();
    inFrame_ = false;
    time_ += dt;
    ++frame_;
}

void Runtime::runStarts() {
    // Starts added while starting run in this same phase (they belong to this frame).
    while (!toStart_.empty()) {
        // Taken out of the member first, because onStart may queue more starts while the batch is
        // being walked. The outer loop ends only when no start step adds another.
        auto batch = std::move(toStart_);
        toStart_.clear();
        for (auto& w : batch) {
            auto c = w.lock();
            // The started_ check also makes it harmless to queue a component twice.
            if (!c || c->destroyed_ || c->started_ || c->startCancelled_) continue;
            if (c->object_ && c->object_->pendingDestroyInChain()) continue;  // goes at the end of this frame
            // Set before the call, so a component queued again from its own onStart does not start
            // a second time.
            c->started_ = true;
            c->onStart();
        }
    }
}

// Due waits are moved out before any of them runs, so a callback can schedule new waits without
// disturbing this pass.
void Runtime::runWaits() {
    std::vector<Wait> due;
    std::vector<Wait> rest;
    for (auto& w : waits_) {
        if (w.minFrame <= frame_ && w.due <= time_ + kEps)
            due.push_back(std::move(w));
        else
            rest.push_back(std::move(w));
    }
    waits_ = std::move(rest);
    // Earliest due first, and in order of scheduling on a tie. The comparison is exact: a
    // tolerance here would break the consistent ordering that sorting requires.
    std::stable_sort(due.begin(), due.end(), [](const Wait& a, const Wait& b) {
        if (a.due != b.due) return a.due < b.due;
        return a.seq < b.seq;
    });
    for (auto& w : due) {
        // The lock keeps the component alive while its callback runs.
        auto owner = w.owner.lock();
        if (!owner || owner->destroyed_ || !owner->object_) continue;
        Object& o = *owner->object_;
        // Checked right before each call, since an earlier callback may have changed the object. A
        // wait that fails here is dropped, not put off until the object is active again.
        if (o.isDestroyed() || !o.isActive() || o.activationEpoch() != w.epoch) continue;
        w.fn();
    }
}

void Runtime::runReal() {
    // Read once for the whole pass. A delay of zero asked for by a continuation lands in
    // realWaits_ and runs in the next frame at the earliest.
    double now = realTime();
    std::vector<RealWait> due;
    std::vector<RealWait> rest;
    for (auto& w : realWaits_) {
        if (w.token.cancelled()) continue;
        if (w.due <= now + kEps)
            due.push_back(std::move(w));
        else
            rest.push_back(std::move(w));
    }
    realWaits_ = std::move(rest);
    std::stable_sort(due.begin(), due.end(), [](const RealWait& a, const RealWait& b) {
        if (a.due != b.due) return a.due < b.due;
        return a.seq < b.seq;
    });
    for (auto& w : due) {
        // Asked again because an earlier continuation of this same batch may have cancelled it.
        if (w.token.cancelled()) continue;
        // Visible only while fn runs; delayReal uses it as the starting point for a follow-up
        // delay.
        firingDue_ = w.due;
        w.fn();
        firingDue_.reset();
    }
}

void Runtime::endOfFrame() {
    if (destroyRequested_) {
        // Cleared before the sweep, so a mark made by a destroy step raises it again and is
        // handled in the next frame at the latest.
        destroyRequested_ = false;
        std::function<void(Object&)> sweep = [&](Object& o) {
            if (o.pendingDestroy_) {
                o.destroyNow();
                return;
            }
            for (auto& c : o.children()) sweep(*c);
        };
        // Over a copy: a destroy step may create objects.
        for (auto roots = roots_; auto& r : roots) sweep(*r);
        for (auto& r : roots_) {
            std::erase_if(r->children_, [](const auto& c) { return c->destroyed_; });
        }
        std::erase_if(roots_, [](const auto& r) { return r->destroyed_; });
    }
    // While the store is not ready the name stays pending, and the next frame asks again.
    if (!pendingScene_.empty() && storeReadyForLoad()) {
        std::string name = std::move(pendingScene_);
        // Emptied before the load, so a scene requested by a creation step is kept for a later
        // frame.
        pendingScene_.clear();
        performLoad(name);
    }
}

// The first call for a load takes the mark and the starting time; calls in later frames measure
// against those same two values.
bool Runtime::storeReadyForLoad() {
    PrefStore& store = Preferences::store();
    if (!storeWaitSince_) {
        // What this frame changed so far goes now, not at its end.
        storeMark_ = store.flushMark();
        storeWaitSince_ = realTime();
    }
    if (storeWait_ == StoreWait::Block) {
        store.waitUntilWritten(storeMark_);
    } else if (!store.writtenUpTo(storeMark_)) {
        // With a wait begun at 20.0, a frame at 20.6 still says no, and one at 21.0 logs the
        // warning and lets the load go ahead.
        if (realTime() - *storeWaitSince_ + kEps < kStoreWaitLimit) return false;
        Log::warning("scene \"" + pendingScene_ + "\": the store is still writing after " +
                     std::to_string(static_cast<int>(kStoreWaitLimit)) + " s; loading without waiting for it");
    }
    // Ends this wait, so the next load takes a fresh mark.
    storeWaitSince_.reset();
    return true;
}

// ---------------------------------------------------------------- scenes

void Runtime::registerComponent(std::string type, Factory factory) { factories_[std::move(type)] = std::move(factory); }

bool Runtime::hasComponentType(std::string_view type) const { return factories_.find(type) != factories_.end(); }

namespace {
// Checks the shape that performLoad relies on when it converts values, down through all children,
// and stops at the first fault. Whether a component type is registered is found out only at load.
// Positions count from 0: "object 0/child 2" is the third child of the first object.
bool checkObject(const nlohmann::json& o, const std::string& where) {
    if (!o.is_object()) {
        Log::error(where + ": an object must be a JSON object");
        return false;
    }
    if (o.contains("name") && !o["name"].is_string()) {
        Log::error(where + ", field \"name\": expected a text");
        return false;
    }
    if (o.contains("active") && !o["active"].is_boolean()) {
        Log::error(where + ", field \"active\": expected true or false");
        return false;
    }
    if (o.contains("components")) {
        if (!o["components"].is_array()) {
            Log::error(where + ", field \"components\": expected a list");
            return false;
        }
        int i = 0;
        for (auto& c : o["components"]) {
            std::string cw = where + ", component " + std::to_string(i++);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Log::error(cw + ", field \"type\": expected a text");
                return false;
            }
            if (c.contains("fields") && !c["fields"].is_object()) {
                Log::error(cw + " (" + c["type"].get<std::string>() + "), field \"fields\": expected an object");
                return false;
            }
        }
    }
    if (o.contains("children")) {
        if (!o["children"].is_array()) {
            Log::error(where + ", field \"children\": expected a list");
            return false;
        }
        int i = 0;
        for (auto& c : o["children"])
            if (!checkObject(c, where + "/child " + std::to_string(i++))) return false;
    }
    return true;
}
}  // namespace

// Copies the document, so the caller may change or drop its own afterwards.
bool Runtime::addSceneDescription(const nlohmann::json& scene, const std::string& source) {
    return addSceneDescription(std::make_shared<const nlohmann::json>(scene), source);
}

bool Runtime::addSceneDescription(std::shared_ptr<const nlohmann::json> shared, const std::string& source) {
    const nlohmann::json& scene = *shared;
    if (!scene.is_object() || !scene.contains("name") || !scene["name"].is_string() ||
        scene["name"].get<std::string>().empty()) {
        Log::error(source + ": field \"name\": a scene needs a non-empty name");
        return false;
    }
    std::string name = scene["name"];
    if (scene.contains("objects")) {
        if (!scene["objects"].is_array()) {
            Log::error(source + ": scene \"" + name + "\", field \"objects\": expected a list");
            return false;
        }
        int i = 0;
        for (auto& o : scene["objects"])
            if (!checkObject(o, source + ": scene \"" + name + "\", object " + std::to_string(i++))) return false;
    }
    // A later description with the same name replaces the earlier one. A load under way holds its
    // own reference and is not affected.
    scenes_[name] = std::move(shared);
    return true;
}

bool Runtime::loadSceneDescriptions(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Log::error("scene folder missing: " + folder);
        return false;
    }
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting makes it the same on each run which of two files
    // naming the same scene wins.
    std::sort(files.begin(), files.end());
    // Every launch reads the same files: a file unchanged since (same size and
    // time) is not parsed again in this process.
    struct Parsed {
        std::uintmax_t size;
        std::int64_t time;
        std::shared_ptr<const nlohmann::json> doc;
    };
    // Outlives reset(), which empties scenes_ but not this.
    static std::map<std::string, Parsed> parsed;
    bool ok = true;
    for (auto& f : files) {
        struct stat st {};
        // Without a stamp the file is parsed each time and not kept.
        const bool stamped = ::stat(f.c_str(), &st) == 0;
        const auto size = static_cast<std::uintmax_t>(st.st_size);
        const std::int64_t time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (auto it = parsed.find(f.string()); stamped && it != parsed.end() && it->second.size == size && it->second.time == time) {
            // The call stands before "&& ok", so the remaining files are still added after one has
            // failed.
            ok = addSceneDescription(it->second.doc, f.string()) && ok;
            continue;
        }
        FileRead read = readSmallFile(f);
        if (read.status != ReadStatus::Ok) {
            Log::error(f.string() + ": cannot be read: " + (read.reason.empty() ? "it is gone" : read.reason));
            ok = false;
            continue;
        }
        // The last argument turns exceptions off; bad text gives a discarded value instead, tested
        // next.
        auto j = std::make_shared<const nlohmann::json>(nlohmann::json::parse(read.bytes, nullptr, false));
        if (j->is_discarded()) {
            Log::error(f.string() + ": not valid JSON");
            ok = false;
            continue;
        }
        const bool added = addSceneDescription(j, f.string());
        // Only a description without faults is kept: a broken one is reported at every load.
        if (added && stamped) parsed[f.string()] = {size, time, std::move(j)};
        ok = added && ok;
    }
    return ok;
}

bool Runtime::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void Runtime::requestScene(std::string_view name) {
    if (!hasScene(name)) {
        Log::error("no scene named \"" + std::string(name) + "\"; staying in \"" + activeScene_ + "\"");
        return;
    }
    // A second request before the load replaces the first, but does not restart a store wait
    // already begun.
    pendingScene_ = std::string(name);
}

// Does not wait for the store and leaves pendingScene_ alone, so a scene requested earlier still
// loads at the end of a coming frame.
bool Runtime::loadSceneNow(std::string_view name) {
    if (!hasScene(name)) {
        Log::error("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    performLoad(std::string(name));
    Preferences::flush();
    return true;
}

void Runtime::destroyRoot(Object& o) { o.destroyNow(); }

void Runtime::performLoad(const std::string& name) {
    sceneLoadFrame_ = frame_;
    // Held here: a creation step may add descriptions.
    const std::shared_ptr<const nlohmann::json> held = scenes_.at(name);
    const nlohmann::json& scene = *held;
    // The old scene goes first: everything not marked to survive.
    // Over a copy: a destroy step may create objects.
    for (auto roots = roots_; auto& r : roots)
        if (!r->persistent_) destroyRoot(*r);
    std::erase_if(roots_, [](const auto& r) { return r->destroyed_; });
    // Set between the two halves: destroy steps still read the old scene's name, creation steps
    // the new one.
    activeScene_ = name;

    struct Pending {
        std::shared_ptr<Component> c;
        // Points into the held document or at the static empty object, so it stays valid for the
        // whole load.
        const nlohmann::json* fields;
        std::string context;
    };
    std::vector<Pending> pending;
    std::vector<std::shared_ptr<Object>> created;
    // Builds an object with its components and children, but applies no fields and runs no
    // creation step. Fields may refer to objects by path, so the whole scene has to exist first.
    std::function<std::shared_ptr<Object>(const nlohmann::json&, const std::string&)> build =
        [&](const nlohmann::json& d, const std::string& path) {
            auto o = std::make_shared<Object>(d.value("name", std::string{}));
            if (d.contains("active")) o->active_ = d["active"].get<bool>();
            std::string opath = path.empty() ? o->name_ : path + "/" + o->name_;
            if (d.contains("components")) {
                for (auto& cd : d["components"]) {
                    std::string type = cd["type"];
                    auto it = factories_.find(type);
                    std::string ctx = "scene \"" + name + "\", object \"" + opath + "\", component " + type;
                    if (it == factories_.end()) {
                        Log::error(ctx + ": unknown component type");
                        // Only this component is left out; the rest of the object is still built.
                        continue;
                    }
                    auto c = it->second();
                    c->object_ = o.get();
                    o->components_.push_back(c);
                    static const nlohmann::json empty = nlohmann::json::object();
                    pending.push_back({c, cd.contains("fields") ? &cd["fields"] : &empty, ctx});
                }
            }
            if (d.contains("children"))
                for (auto& cd : d["children"]) o->addChild(build(cd, opath));
            return o;
        };
    if (scene.contains("objects"))
        for (auto& d : scene["objects"]) created.push_back(build(d, ""));
    for (auto& o : created) roots_.push_back(o);

    // Finds an object of this scene by path; surviving objects from before are not searched. For
    // "Canvas/Menu/Play" the root is "Canvas" and find gets "Menu/Play". The first live root with
    // that name decides, even if the rest is not found below it.
    auto resolve = [created](std::string_view path) -> Object* {
        auto slash = path.find('/');
        auto head = path.substr(0, slash);
        for (auto& o : created) {
            if (o->name() != head || o->isDestroyed()) continue;
            return slash == std::string_view::npos ? o.get() : o->find(path.substr(slash + 1));
        }
        return nullptr;
    };
    // All fields are set before the first onCreate, so a creation step can rely on the fields of
    // other components in the scene.
    for (auto& p : pending) p.c->applyFields(FieldReader(*p.fields, p.context, resolve));

    // Every creation step of the scene before any start step.
    loading_ = true;
    std::vector<std::shared_ptr<Component>> extra;
    creating_ = &extra;
    for (auto& p : pending)
        if (!p.c->destroyed_) p.c->onCreate();
    // Components attached during creation steps get theirs in this same batch.
    for (std::size_t i = 0; i < extra.size(); ++i)
        if (!extra[i]->destroyed_) extra[i]->onCreate();
    // The list is local to this load, so the pointer must not outlive it.
    creating_ = nullptr;
    loading_ = false;
    // Described components start first, in build order, then those attached during creation.
    // Destroyed ones may be queued too; runStarts skips them.
    for (auto& p : pending) scheduleStart(*p.c);
    for (auto& c : extra) scheduleStart(*c);
}

}  // namespace engine
