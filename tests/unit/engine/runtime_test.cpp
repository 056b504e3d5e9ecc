// Frame loop, clocks, timed waits and scene loads.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "tween/sequence.h"

namespace {

// Drives the engine runtime one frame at a time on a hand-moved clock and checks the order of
// creation, start and destroy steps, when scene loads take effect, when timed waits run and when
// preference changes reach the disk. Components append to a shared trace or list, and the tests
// compare it after a known number of frames. Game time moves with the step given to frame(), real
// time with the manual clock, so moving just one of them stands for a hitch or a sleep. The later
// tests put a real writer thread behind a gate and check that a scene load waits for it.
constexpr double kDt = 1.0 / 60.0;
std::vector<std::string> trace;

// The id comes from the scene description. It is read before onCreate() runs, so the first trace
// entry already carries it, as in "create a1".
struct Probe : engine::Component {
    std::string id;
    void applyFields(const engine::FieldReader& f) override { id = f.text("id"); }
    void onCreate() override { trace.push_back("create " + id); }
    void onStart() override { trace.push_back("start " + id); }
    void onDestroy() override { trace.push_back("destroy " + id); }
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        // The runtime is shared by all tests in the process, so scenes, components and waits left
        // by an earlier test have to go before this one sets up its own.
        rt().reset();
        tween::Player::clear();
        tween::Player::install();
        clock = std::make_shared<engine::ManualClock>();
        // The manual clock starts at 0 and moves only when a test advances it, so real-time delays
        // do not depend on how fast the machine runs.
        rt().setRealClock(clock);
        rt().registerComponent<Probe>("Probe");
        trace.clear();
    }
    static engine::Runtime& rt() { return engine::Runtime::get(); }
    // The clock moves after the frame, so frame n sees the real time of n - 1 steps. A delay of
    // 1000 ms started before the first frame is therefore due in frame 61, when the clock has made
    // 60 steps of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt().frame(kDt);
            clock->advance(kDt);
        }
    }
    // Makes one root object per id, in the given order, with the id as both object name and Probe
    // field. An empty list gives a valid scene without objects. The ASSERT inside ends just this
    // helper, not the test that called it.
    void addScene(const std::string& name, const std::vector<std::string>& ids) {
        nlohmann::json objs = nlohmann::json::array();
        // nlohmann::json turns a braced list of pairs that start with a string into an object and
        // other lists into an array. The extra braces around the component keep "components" an
        // array with one object in it.
        for (auto& id : ids)
            objs.push_back({{"name", id}, {"components", {{{"type", "Probe"}, {"fields", {{"id", id}}}}}}});
        ASSERT_TRUE(rt().addSceneDescription({{"name", name}, {"objects", objs}}, "test"));
    }
    std::shared_ptr<engine::ManualClock> clock;
};

// A component whose creation could not make what it needs is never started.
struct Broken : engine::Component {
    void onCreate() override {
        trace.push_back("create broken");
        // Cancelling touches this component alone: the Probe on the same object is still started.
        cancelStart();
    }
    void onStart() override { trace.push_back("start broken"); }
};

TEST_F(RuntimeTest, AComponentThatCancelsItsStartIsNeverStarted) {
    rt().registerComponent<Broken>("Broken");
    ASSERT_TRUE(rt().addSceneDescription(
        {{"name", "B"}, {"objects", {{{"name", "b"}, {"components", {{{"type", "Broken"}}, {{"type", "Probe"}, {"fields", {{"id", "p"}}}}}}}}}},
        "test"));
    ASSERT_TRUE(rt().loadSceneNow("B"));
    // One frame would do for a start step; two more show that the cancelled start is not merely
    // late.
    frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"create broken", "create p", "start p"}));
}

TEST_F(RuntimeTest, EveryCreationStepRunsBeforeAnyStartStep) {
    addScene("A", {"a1", "a2"});
    ASSERT_TRUE(rt().loadSceneNow("A"));
    EXPECT_EQ(rt().activeSceneName(), "A");
    frames(1);
    // If each object were created and started in turn, the trace would read create a1, start a1,
    // create a2, start a2. A start step can thus count on the other objects of its scene being
    // there.
    EXPECT_EQ(trace, (std::vector<std::string>{"create a1", "create a2", "start a1", "start a2"}));
}

// Keeps what a flush would have written, as a file store puts it on disk.
class RecordingStore : public engine::PrefStore {
public:
    // This has the type of the base class's values, comparator included, since flush() assigns
    // them whole and the test compares the two maps.
    std::map<std::string, Value, std::less<>> disk;
    int writes = 0;
    void flush() override {
        // A flush with nothing changed since the last one leaves the counter alone, so writes
        // counts real writes and not calls.
        if (!pending_) return;
        pending_ = false;
        disk = values_;
        ++writes;
    }

protected:
    // A change only sets the mark. However many changes come before the next flush, they cost one
    // write.
    void changed() override { pending_ = true; }

private:
    bool pending_ = false;
};

struct Writer : engine::Component {
    void onCreate() override {
        // Thirteen changes in one creation step are the case where writing at each change would
        // show at once: 13 writes instead of 1.
        for (int i = 0; i < 13; ++i) engine::Preferences::setInt("default" + std::to_string(i), i);
    }
    void onFrame(double) override {
        // A key that was never set reads as 0, so the first frame stores 1.
        const int n = engine::Preferences::getInt("frames") + 1;
        engine::Preferences::setInt("frames", n);
        // Even frames make two changes and odd frames one, so the count of writes would differ
        // between them if each change were written by itself.
        if (n % 2 == 0) engine::Preferences::setString("even", std::to_string(n));
    }
};

TEST_F(RuntimeTest, TheChangesOfAFrameAreWrittenOnceAtItsEnd) {
    auto own = std::make_unique<RecordingStore>();
    // The store's ownership passes to Preferences on the next line. This reference is good until
    // another store is set, which is why that comes last in the test.
    RecordingStore& store = *own;
    engine::Preferences::setStore(std::move(own));
    rt().registerComponent<Writer>("Writer");
    ASSERT_TRUE(rt().addSceneDescription({{"name", "W"}, {"objects", {{{"name", "w"}, {"components", {{{"type", "Writer"}}}}}}}}, "test"));
    // A load outside a frame: its creation steps' changes are written when it is done.
    ASSERT_TRUE(rt().loadSceneNow("W"));
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.disk.size(), 13u);
    for (int f = 1; f <= 4; ++f) {
        // The load made write 1, so the four frames bring the count to 2, 3, 4 and 5, with frames
        // 2 and 4 adding one each despite their two changes.
        frames(1);
        // Between frames the disk holds everything so far.
        EXPECT_EQ(store.writes, 1 + f);
        EXPECT_EQ(store.disk, store.entries());
    }
    EXPECT_EQ(store.getString("even"), "4");
    // A frame without changes writes nothing.
    rt().reset();
    // The reset took the Writer away, so nothing changes the store any more and the count stays at
    // 1 + 4 = 5.
    frames(2);
    EXPECT_EQ(store.writes, 5);
    engine::Preferences::setStore(nullptr);
}

TEST_F(RuntimeTest, LoadIsDeferredPastTheCallerAndPersistentObjectsSurvive) {
    addScene("A", {"a1", "keep"});
    addScene("B", {"b1"});
    rt().loadSceneNow("A");
    frames(1);
    engine::findFirst<Probe>();  // a1
    for (auto& r : rt().roots())
        if (r->name() == "keep") r->markPersistent();
    trace.clear();
    // This only records the request. A component may call it from its own frame step and goes on
    // running in a scene that still stands.
    engine::Scenes::load("B");
    EXPECT_EQ(rt().activeSceneName(), "A") << "the load must wait for the end of the frame";
    EXPECT_TRUE(trace.empty());
    frames(1);
    EXPECT_EQ(rt().activeSceneName(), "B");
    // The old scene is torn down before the new one is made. The load comes at the end of the
    // frame, past its start steps, so b1 is started one frame later.
    EXPECT_EQ(trace, (std::vector<std::string>{"destroy a1", "create b1"}));
    frames(1);
    EXPECT_EQ(trace.back(), "start b1");
    std::vector<std::string> names;
    for (auto& r : rt().roots()) names.push_back(r->name());
    // The surviving object keeps its place ahead of the roots the new scene adds.
    EXPECT_EQ(names, (std::vector<std::string>{"keep", "b1"}));
}

TEST_F(RuntimeTest, UnknownSceneIsLoggedAndIgnored) {
    addScene("A", {"a1"});
    rt().loadSceneNow("A");
    engine::Scenes::load("");
    engine::Scenes::load("Nowhere");
    // A request takes effect at the end of a frame, so frames have to run before an unchanged
    // scene proves anything.
    frames(2);
    EXPECT_EQ(rt().activeSceneName(), "A");
    EXPECT_EQ(trace.front(), "create a1");
}

TEST_F(RuntimeTest, WaitsOfComponentsDieWithTheirSceneAndDeactivation) {
    addScene("A", {"a1", "a2"});
    addScene("B", {});
    rt().loadSceneNow("A");
    frames(1);
    // Roots stand in the order of the scene description, so index 0 is a1 and index 1 is a2.
    auto& objs = rt().roots();
    auto* p1 = objs[0]->get<Probe>();
    auto* p2 = objs[1]->get<Probe>();
    int ran = 0;
    p1->after(0.5, [&] { ++ran; });
    p2->after(0.5, [&] { ++ran; });
    objs[1]->setActive(false);
    objs[1]->setActive(true);  // reactivating does not bring the wait back
    // 40 frames are about 0.67 s, past the 0.5 s of both waits. Only p1's runs, as p2 lost its
    // wait when its object was switched off.
    frames(40);
    EXPECT_EQ(ran, 1);
    p1->after(0.5, [&] { ++ran; });
    engine::Scenes::load("B");
    // The load comes at the end of the first of these frames, about 29 frames before the wait
    // would be due. The probes are gone from then on, so p1 and p2 must not be used again.
    frames(60);
    EXPECT_EQ(ran, 1) << "a wait of an unloaded scene must never run";
}

TEST_F(RuntimeTest, ClockTable) {
    addScene("A", {"a1"});
    addScene("B", {});
    rt().loadSceneNow("A");
    frames(1);
    auto* p = rt().roots()[0]->get<Probe>();
    std::vector<std::string> order;

    // A delay of 0 never runs inside the call.
    p->after(0, [&] { order.push_back("zero"); });
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"zero"}));

    // Same frame: due time first, then start order.
    order.clear();
    // Started first but due last, so running the waits in start order would put it in front. The
    // two equal delays after it can only be told apart by start order. The 70 frames below are
    // about 1.17 s and cover all three.
    p->after(1.05, [&] { order.push_back("1.05"); });
    p->after(1.0, [&] { order.push_back("1.0 first"); });
    p->after(1.0, [&] { order.push_back("1.0 second"); });
    frames(70);
    EXPECT_EQ(order, (std::vector<std::string>{"1.0 first", "1.0 second", "1.05"}));

    // Tweens survive a scene load; a real-time delay fires once after a long gap.
    order.clear();
    // No component owns this sequence, so unloading scene A does not end it. It runs on game time
    // and needs 30 frames.
    tween::sequence().interval(0.5).callback([&] { order.push_back("tween"); });
    engine::Async::delay(std::chrono::milliseconds(1000), [&] { order.push_back("real"); });
    engine::CancelToken token;
    engine::Async::delay(std::chrono::milliseconds(10), [&] { order.push_back("cancelled"); }, token);
    // The delay was already started with the token, and cancelling still reaches it. Its 10 ms are
    // long over by the end of the test, so its absence from the list is not a matter of time.
    token.cancel();
    engine::Scenes::load("B");
    frames(1);
    // Real time jumps far past the 1000 ms while game time stands still. The real delay fires in
    // the next frame and the tween still needs its remaining frames, which gives the order real,
    // tween.
    clock->advance(100.0);  // a long hitch in real time
    frames(40);
    EXPECT_EQ(order, (std::vector<std::string>{"real", "tween"}));
}

TEST_F(RuntimeTest, TweenSequencesStepFromTheEndOfThePreviousStep) {
    std::vector<std::pair<std::string, std::uint64_t>> at;
    tween::sequence()
        .interval(2)
        .callback([&] { at.push_back({"A", rt().frameIndex()}); })
        .interval(0.5)
        .callback([&] { at.push_back({"B", rt().frameIndex()}); });
    tween::sequence().interval(2).callback([&] { at.push_back({"C", rt().frameIndex()}); });
    // 2 s are 120 frames and 0.5 s are 30 more, so B is due at 120 + 30 = 150. Were its interval
    // counted from the start of the sequence, it would come at 30. The callbacks write to a local
    // list, and 200 frames let them all finish while it exists.
    frames(200);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], (std::pair<std::string, std::uint64_t>{"A", 120}));
    // A and C fall in the same frame, and the sequence made first goes first.
    EXPECT_EQ(at[1], (std::pair<std::string, std::uint64_t>{"C", 120}));
    EXPECT_EQ(at[2], (std::pair<std::string, std::uint64_t>{"B", 150}));
}

TEST_F(RuntimeTest, OwnedSequenceDiesWithItsOwner) {
    addScene("A", {"a1"});
    addScene("B", {});
    rt().loadSceneNow("A");
    frames(1);
    auto* p = rt().roots()[0]->get<Probe>();
    int ran = 0;
    // The life token ties the sequence to the component. The twin below has no owner and survives
    // the load, so a count of 1 shows both that the owned one ended and that the load did not stop
    // all tweens.
    tween::sequence().owner(p->lifeToken()).interval(0.5).callback([&] { ++ran; });
    tween::sequence().interval(0.5).callback([&] { ++ran; });
    engine::Scenes::load("B");
    frames(60);
    EXPECT_EQ(ran, 1);
}

TEST_F(RuntimeTest, DuplicateDestroyedAtEndOfFrameAndRefsGoInert) {
    addScene("A", {"a1"});
    rt().loadSceneNow("A");
    frames(1);
    auto* p = rt().roots()[0]->get<Probe>();
    // A Ref can be asked after its target is gone and then gives null. The bare pointer p has no
    // such check and must not be used after the next frame.
    engine::Ref<Probe> ref(p);
    engine::destroy(p->object());
    EXPECT_NE(ref.get(), nullptr) << "destruction waits for the end of the frame";
    frames(1);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(engine::findFirst<Probe>(), nullptr);
}

// A destroy step that makes new root objects while the old ones are torn down.
struct Spawner : engine::Component {
    void onDestroy() override {
        // New roots appear while the runtime is still walking the old ones, so the walk has to
        // stand a root list that grows under it. Four per spawner make the list grow well past its
        // first size.
        for (int i = 0; i < 4; ++i) engine::createObject("leftover");
    }
};

TEST_F(RuntimeTest, DestroyStepsMayCreateObjectsDuringALoadAndAtTheEndOfAFrame) {
    rt().registerComponent<Spawner>("Spawner");
    nlohmann::json objs = nlohmann::json::array();
    for (int i = 0; i < 6; ++i) objs.push_back({{"name", "s" + std::to_string(i)}, {"components", {{{"type", "Spawner"}}}}});
    ASSERT_TRUE(rt().addSceneDescription({{"name", "Spawning"}, {"objects", objs}}, "test"));
    addScene("After", {"b1"});
    auto countNamed = [&](const std::string& name) {
        int n = 0;
        // Destroyed objects may still be listed until they are removed, so they are left out. The
        // comparison adds 1 for a match and 0 otherwise.
        rt().forEachObject([&](engine::Object& o) { n += !o.isDestroyed() && o.name() == name; });
        return n;
    };

    ASSERT_TRUE(rt().loadSceneNow("Spawning"));
    frames(1);
    // The roots follow the description, so the front one is s0. Its four leftovers are made at the
    // end of the frame, after the destroy request was carried out.
    engine::destroy(*rt().roots().front());
    frames(1);  // end of frame: one spawner goes
    EXPECT_EQ(countNamed("s0"), 0);
    EXPECT_EQ(countNamed("leftover"), 4);

    rt().requestScene("After");
    frames(1);  // the load: the other five go
    EXPECT_EQ(rt().activeSceneName(), "After");
    // The five spawners make 5 x 4 = 20 more objects during the load. What becomes of those is not
    // checked here, just that the old spawners are gone and the new scene stands with exactly one
    // b1.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(countNamed("s" + std::to_string(i)), 0);
    EXPECT_EQ(countNamed("b1"), 1);
}

struct SelfDestroying : engine::Component {
    void onCreate() override {
        trace.push_back("create doomed");
        // The request is made while the creation step is still running, so the object has to last
        // until that step returns.
        engine::destroy(object());
    }
    void onStart() override { trace.push_back("start doomed"); }
};

TEST_F(RuntimeTest, AnObjectDestroyedInItsCreationStepNeverStarts) {
    rt().registerComponent<SelfDestroying>("SelfDestroying");
    ASSERT_TRUE(rt().addSceneDescription(
        {{"name", "D"}, {"objects", {{{"name", "x"}, {"components", {{{"type", "SelfDestroying"}}}}}}}}, "test"));
    addScene("A", {"a1"});
    rt().loadSceneNow("A");
    frames(1);
    // A deferred load makes the object at the end of a frame, so its start step would fall in the
    // next one. By then the destroy request must already count.
    engine::Scenes::load("D");
    frames(3);
    EXPECT_EQ(trace.back(), "create doomed");
    EXPECT_EQ(engine::findFirst<SelfDestroying>(), nullptr);
}

TEST_F(RuntimeTest, BrokenSceneDescriptionsAreReportedByField) {
    std::vector<std::string> lines;
    int sink = engine::Log::addSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    // The three descriptions fail in different ways: no name, a number where the type's name
    // belongs, and a string where a true or false belongs.
    EXPECT_FALSE(rt().addSceneDescription({{"objects", nlohmann::json::array()}}, "x.json"));
    EXPECT_FALSE(rt().addSceneDescription({{"name", "S"}, {"objects", {{{"components", {{{"type", 3}}}}}}}}, "y.json"));
    EXPECT_FALSE(rt().addSceneDescription({{"name", "S"}, {"objects", {{{"active", "yes"}}}}}, "z.json"));
    // The sink writes to a local list, so it has to be removed before the test can return. The
    // ASSERT below may return early, hence the removal first.
    engine::Log::removeSink(sink);
    // One line per refused description, so the index below tells which one a message belongs to.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("x.json"), std::string::npos);
    EXPECT_NE(lines[1].find("\"type\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"active\""), std::string::npos);
}

}  // namespace

namespace {
// A once-a-second loop that reschedules itself, as the play-time loop does.
struct SecondLoop {
    int turns = 0;
    void start() {
        // The callback holds a bare pointer to the loop, so no frame may run once the loop is
        // gone, unless the runtime was reset first. Each turn starts exactly one successor, so at
        // most one delay is pending.
        engine::Async::delay(std::chrono::milliseconds(1000), [this] {
            ++turns;
            start();
        });
    }
};

TEST_F(RuntimeTest, AChainOfRealDelaysKeepsItsPaceWhenFramesAreSparse) {
    // An idle window ticks slowly, so each turn fires some tens of milliseconds late;
    // the next one still counts from when this one was due.
    SecondLoop loop;
    loop.start();
    // 300000 / 70 gives 4285 frames, or 299.95 s. Counted from when it fired, each turn would need
    // 15 frames of 0.07 s, that is 1.05 s, and about 285 turns would fit. Counted from when it was
    // due, 299 do.
    for (int i = 0; i < 300 * 1000 / 70; ++i) {
        rt().frame(0.07);
        clock->advance(0.07);
    }
    EXPECT_GE(loop.turns, 299);
    EXPECT_LE(loop.turns, 300);
    // The window can wake for the next turn instead of waiting for its next tick.
    auto next = rt().secondsToNextRealWait();
    ASSERT_TRUE(next.has_value());
    EXPECT_LE(*next, 1.0);
}

TEST_F(RuntimeTest, AChainOfRealDelaysNeverCatchesUpAfterAGap) {
    SecondLoop loop;
    loop.start();
    // The first turn is due at 1 s, which frame 61 is the first to see.
    frames(61);
    EXPECT_EQ(loop.turns, 1);
    clock->advance(10.0);  // the machine slept
    frames(1);
    EXPECT_EQ(loop.turns, 2);
    frames(30);
    EXPECT_EQ(loop.turns, 2);  // no burst of the missed turns
    // With the 30 before, these make 61 frames since the late turn. The third turn comes 1 s after
    // the late one ran, so after a long gap the count starts afresh instead of from the missed due
    // time.
    frames(31);
    EXPECT_EQ(loop.turns, 3);
    EXPECT_FALSE([] {
        // A reset drops the pending turn too, so no callback is left that points to the local
        // loop.
        engine::Runtime::get().reset();
        return engine::Runtime::get().secondsToNextRealWait().has_value();
    }());
}

// --- a scene load and the store's last write ---

namespace fs = std::filesystem;

// Holds the store's writer inside each write (before the temp file's sync)
// until opened; bounded, so that a frame that waits for it fails instead of hanging.
class WriterGate {
public:
    WriterGate() {
        // The hook runs on the thread that writes the file. It returns 0 on each path, so it
        // delays the operation and never makes it fail.
        engine::setFileFault([this](engine::FileOp op, const fs::path& p) {
            if (op != engine::FileOp::Sync || p.filename().string().find(".tmp-") == std::string::npos) return 0;
            std::unique_lock lock(mutex_);
            held_ = true;
            cv_.notify_all();
            // Waiting gives up the mutex, so waitHeld() and open() can get in meanwhile. Once the
            // gate is open the condition holds at once, and later writes pass without a stop.
            if (!cv_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; })) heldTooLong_ = true;
            return 0;
        });
    }
    ~WriterGate() {
        // Opening comes first: a writer still inside the hook would otherwise sit there until its
        // 30 s are over.
        open();
        engine::setFileFault(nullptr);
    }
    WriterGate(const WriterGate&) = delete;
    WriterGate& operator=(const WriterGate&) = delete;
    void waitHeld() {
        std::unique_lock lock(mutex_);
        // The flag is never taken back, so this returns at once if the writer got to the gate
        // before the caller did.
        cv_.wait(lock, [this] { return held_; });
    }
    void open() {
        {
            // The lock ends with this block, before the wake-up, so the woken writer can take the
            // mutex straight away.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    bool heldTooLong() {
        std::lock_guard lock(mutex_);
        return heldTooLong_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool held_ = false, open_ = false, heldTooLong_ = false;
};

// The runtime makes components by their registered name, without arguments from the test. The path
// and the result therefore pass through globals.
fs::path storeFile;
// What the file held when the new scene was made, "" without a file.
std::optional<std::string> seenAtLoad;

std::string fileText(const fs::path& p) {
    // A missing file leaves the stream failed, and the two iterators then give an empty string
    // instead of an error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct StoreReader : engine::Component {
    // This runs in the creation step, so it records what was on disk at the moment of the load. It
    // sets a value even without a file; no value at all means the scene was never made.
    void onCreate() override { seenAtLoad = fileText(storeFile); }
};

class SceneStoreTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "tailwag-scene-store-XXXXXX").string();
        // mkdtemp() replaces the X's in place and needs a writable buffer, hence the string's own
        // data.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        storeFile = dir_ / "prefs.json";
        seenAtLoad.reset();
        sink_ = engine::Log::addSink([this](engine::LogLevel, std::string_view line) { logged_.emplace_back(line); });
        rt().registerComponent<StoreReader>("StoreReader");
        addScene("A", {"a"});
        ASSERT_TRUE(rt().addSceneDescription(
            {{"name", "B"}, {"objects", {{{"name", "b"}, {"components", {{{"type", "StoreReader"}}}}}}}}, "test"));
        auto own = std::make_unique<engine::FilePrefStore>(storeFile);
        // The store belongs to Preferences after the next line. This pointer is for waiting on its
        // writer and is good until TearDown() sets another store.
        store_ = own.get();
        engine::Preferences::setStore(std::move(own));
        ASSERT_TRUE(rt().loadSceneNow("A"));
        // The writes of this first load have to be finished before a test puts up its gate, or the
        // gate would catch one of them instead of the write it is meant for.
        store_->waitForWrites();
    }
    void TearDown() override {
        // The store goes before its directory is deleted. The wait mode is put back because the
        // runtime is shared with the tests that follow.
        engine::Preferences::setStore(nullptr);
        rt().setStoreWait(engine::Runtime::StoreWait::Block);
        engine::Log::removeSink(sink_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool logHas(std::string_view part) const {
        for (const auto& line : logged_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // A frame that records an ending and asks for the next scene.
    void endingThenLoad() {
        engine::Preferences::setInt("TiLiNum", 42);
        engine::Scenes::load("B");
        // The write and the load fall due at the end of the same frame, which is the case where
        // the new scene could read an old file.
        frames(1);
    }
    static bool holds42(const std::string& text) { return text.find("\"TiLiNum\": 42") != std::string::npos; }

    fs::path dir_;
    int sink_ = 0;
    std::vector<std::string> logged_;
    engine::FilePrefStore* store_ = nullptr;
};

TEST_F(SceneStoreTest, HeadlessALoadWaitsForTheWriteWithoutMovingTheClock) {
    // The gate has to stand before the change is made, so that its write runs into it.
    WriterGate gate;
    // The writer is let go a while after it is held; the load must not come before it.
    std::thread opener([&gate] {
        gate.waitHeld();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.open();
    });
    // This frame blocks this thread until the write is through, so the gate has to be opened from
    // another one.
    endingThenLoad();
    opener.join();
    EXPECT_FALSE(gate.heldTooLong());
    EXPECT_EQ(rt().activeSceneName(), "B");
    ASSERT_TRUE(seenAtLoad.has_value());
    EXPECT_TRUE(holds42(*seenAtLoad)) << *seenAtLoad;
    // The blocked time is real time of the machine. Neither game time nor the manual clock may
    // take it in.
    EXPECT_DOUBLE_EQ(rt().time(), kDt) << "one frame of game time, however long the write took";
    EXPECT_DOUBLE_EQ(clock->now(), kDt);
}

TEST_F(SceneStoreTest, InTheWindowTheFramesGoOnUntilTheWriterIsDone) {
    rt().setStoreWait(engine::Runtime::StoreWait::Frames);
    struct Case {
        const char* name;
        bool changes;        // the frame of the request changes the store
        int heldFrames;      // frames the writer is held for (-1: longer than the limit)
        int framesToLoad;    // frames until the new scene stands
        bool warned;
    };
    // Adding 0.5 before the cast rounds to the nearest frame. A quotient that comes out a hair
    // under a whole number would otherwise lose one.
    const int limitFrames = static_cast<int>(engine::Runtime::kStoreWaitLimit / kDt + 0.5);
    const std::vector<Case> cases = {
        {"nothing to write: the load comes at the frame's end", false, 0, 1, false},
        {"the writer done after 10 frames", true, 10, 11, false},
        {"the writer stuck: the load goes ahead after the limit", true, -1, limitFrames + 1, true},
    };
    int value = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round looks for its own number, 2 in the second case and 3 in the third, so a value
        // left in the file by an earlier round cannot pass for the new one.
        const std::string stored = "\"TiLiNum\": " + std::to_string(++value);
        logged_.clear();
        seenAtLoad.reset();
        ASSERT_TRUE(rt().loadSceneNow("A"));
        store_->waitForWrites();
        {
            WriterGate gate;
            if (c.changes) engine::Preferences::setInt("TiLiNum", value);
            engine::Scenes::load("B");
            int frame = 0;
            // The cap ends the loop if the load never comes, and the frame count below then
            // reports it.
            while (rt().activeSceneName() != "B" && frame < 2 * limitFrames) {
                // With 10 held frames the gate opens after frame 10 and the writer finishes here.
                // Frame 11 is then the first to find it done, and the scene loads in it. A value
                // of -1 never matches, so the gate stays shut for the whole loop.
                if (frame == c.heldFrames) {
                    gate.open();
                    store_->waitForWrites();
                }
                frames(1);
                ++frame;
                // The writer runs on its own thread and may not have come to the gate yet. Waiting
                // for it makes sure that the frames that follow really meet a write in progress.
                if (c.changes && frame == 1) gate.waitHeld();
            }
            EXPECT_EQ(frame, c.framesToLoad);
            EXPECT_FALSE(gate.heldTooLong());
        }
        // In the stuck case the gate's destructor has just let the writer go. Its write has to end
        // before the next round begins.
        store_->waitForWrites();
        EXPECT_EQ(logHas("still writing"), c.warned);
        ASSERT_TRUE(seenAtLoad.has_value());
        // Unless the wait ran out, the new scene finds the change on disk.
        if (c.changes && !c.warned) {
            EXPECT_NE(seenAtLoad->find(stored), std::string::npos) << *seenAtLoad;
        }
    }
}

}  // namespace

