#pragma once
// The frame loop, both clocks, the timed waits and the deferred scene load.
//
// One frame, in this order:
//   1 start steps of components created since the last frame
//   2 input            (hook)
//   3 each-frame steps
//   4 game-time waits that are due (Component::after, Timer)
//   5 tweens           (hook)
//   6 UI update        (hook)
//   7 real-time continuations that are due
//   8 deferred destroys, then a requested scene load (once the store is done
//     with the changes made before it: see StoreWait)
//   9 render           (hook)
//  10 the preference store writes the frame's changes (also after loadSceneNow
//     and at reset)
// Game time during frame k is k * dt; it advances after the frame.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Object;
class Component;
class FieldReader;

class RealClock {
public:
    virtual ~RealClock() = default;
    virtual double now() const = 0;  // seconds
};

class SystemClock : public RealClock {
public:
    double now() const override;
};

class ManualClock : public RealClock {
public:
    double now() const override { return t_; }
    void advance(double seconds) { t_ += seconds; }

private:
    double t_ = 0;
};

// Cancels a real-time delay; copies share one flag.
class CancelToken {
public:
    CancelToken() : flag_(std::make_shared<bool>(false)) {}
    void cancel() const { *flag_ = true; }
    bool cancelled() const { return *flag_; }

private:
    std::shared_ptr<bool> flag_;
};

enum class Phase { Input, Tween, Ui, Render };

class Runtime {
public:
    static Runtime& get();

    // Drops every object, wait and scene description; time back to 0. Hooks stay.
    void reset();

    // --- clocks ---
    double time() const { return time_; }
    std::uint64_t frameIndex() const { return frame_; }
    double realTime() const;
    void setRealClock(std::shared_ptr<RealClock> clock);
    RealClock& realClock() const { return *realClock_; }

    // --- the loop ---
    void frame(double dt);
    int addHook(Phase phase, std::function<void(double dt)> fn);
    void removeHook(int id);

    // --- world ---
    Object& createObject(std::string name);
    void forEachObject(const std::function<void(Object&)>& fn) const;
    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    bool loading() const { return loading_; }

    // --- scenes ---
    using Factory = std::function<std::shared_ptr<Component>()>;
    void registerComponent(std::string type, Factory factory);
    template <class T>
    void registerComponent(std::string type) {
        registerComponent(std::move(type), [] { return std::make_shared<T>(); });
    }
    bool hasComponentType(std::string_view type) const;
    // Reads every *.json scene description in the folder; returns false and
    // logs (file, object, field) for a broken one.
    bool loadSceneDescriptions(const std::string& folder);
    bool addSceneDescription(const nlohmann::json& scene, const std::string& source);
    bool addSceneDescription(std::shared_ptr<const nlohmann::json> scene, const std::string& source);
    bool hasScene(std::string_view name) const;
    // Deferred to the end of the frame. An unknown name is logged and ignored.
    void requestScene(std::string_view name);
    // Loads at once (start of the game, tests).
    bool loadSceneNow(std::string_view name);
    // How a requested load waits for the store's write of what was changed
    // before it (a scene change must not outrun the ending it records).
    enum class StoreWait {
        // The frame waits: simulated time does not move, so runs stay the same.
        Block,
        // The frames go on, showing what they show (the loading cover), and the
        // load comes once the writer is done, or after kStoreWaitLimit anyway.
        Frames,
    };
    static constexpr double kStoreWaitLimit = 1.0;  // seconds of real time
    void setStoreWait(StoreWait wait) { storeWait_ = wait; }
    const std::string& activeSceneName() const { return activeScene_; }
    // The frame at whose end the active scene was loaded; its objects start in
    // the next frame, which is the first to draw them.
    std::uint64_t sceneLoadFrame() const { return sceneLoadFrame_; }
    const std::string& pendingScene() const { return pendingScene_; }

    // --- waits ---
    void scheduleWait(Component& owner, double seconds, std::function<void()> fn);
    // A delay started by a due continuation counts from that one's due time, so a chain of
    // turns keeps its pace however late each fired; after a gap it counts from now.
    void delayReal(std::chrono::milliseconds ms, std::function<void()> fn, CancelToken token);
    // Seconds until the next real-time continuation is due (0 if one is due), none without one.
    std::optional<double> secondsToNextRealWait() const;
    std::size_t pendingWaits() const { return waits_.size(); }

    void scheduleStart(Component& c);
    void markForDestroy(Object& o);

private:
    Runtime();
    void runStarts();
    void runWaits();
    void runReal();
    void runHooks(Phase phase, double dt);
    void endOfFrame();
    void performLoad(const std::string& name);
    bool storeReadyForLoad();
    void destroyRoot(Object& o);

    struct Wait {
        double due;
        std::uint64_t seq;
        std::uint64_t minFrame;
        std::weak_ptr<Component> owner;
        unsigned epoch;
        std::function<void()> fn;
    };
    struct RealWait {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
        CancelToken token;
    };
    struct Hook {
        int id;
        Phase phase;
        std::function<void(double)> fn;
    };

    double time_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t sceneLoadFrame_ = 0;
    std::uint64_t seq_ = 0;
    std::shared_ptr<RealClock> realClock_;
    std::vector<std::shared_ptr<Object>> roots_;
    std::vector<std::weak_ptr<Component>> toStart_;
    std::vector<Wait> waits_;
    std::vector<RealWait> realWaits_;
    std::optional<double> firingDue_;  // the due time of the continuation running now
    std::vector<Hook> hooks_;
    int nextHook_ = 1;
    std::map<std::string, Factory, std::less<>> factories_;
    // Shared with the parsed files kept for the next launch and with a load under way.
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    StoreWait storeWait_ = StoreWait::Block;
    std::optional<double> storeWaitSince_;  // real time the pending load began to wait
    std::uint64_t storeMark_ = 0;
    bool loading_ = false;
    bool inFrame_ = false;
    std::vector<std::shared_ptr<Component>>* creating_ = nullptr;
    bool destroyRequested_ = false;
    friend class Object;
};

// Facades with the names the game reads best.
struct Scenes {
    static void load(std::string_view name) { Runtime::get().requestScene(name); }
    static const std::string& activeName() { return Runtime::get().activeSceneName(); }
};

struct Async {
    static void delay(std::chrono::milliseconds ms, std::function<void()> fn, CancelToken token = {}) {
        Runtime::get().delayReal(ms, std::move(fn), std::move(token));
    }
};

}  // namespace engine
