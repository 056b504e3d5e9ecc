/*
 * Checks the preference stores from the outside: what a caller reads back, what lands on disk and
 * what the log says. The plain tests use in-memory stores, while the file tests run in a temporary
 * folder of their own with a sink that collects log lines. A file test mostly follows one path:
 * set values, flush, wait for the writer, then open a second store on the same path to see what
 * was really saved. Failures are brought about through a file fault hook, blocked paths, a held
 * lock or a killed child process, and a manual clock stands in for time where retries matter.
 */
#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
namespace fs = std::filesystem;
using engine::FilePrefStore;
using engine::Log;
using engine::LogLevel;
using engine::MemoryPrefStore;
using engine::Preferences;
using engine::PrefStore;

// A file that cannot be opened gives an empty string rather than an error, so a comparison with
// non-empty expected bytes also fails when the file is missing.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content but creates no folders, so the parent must exist. The stream closes
// on return, which makes the bytes visible to a store opened in the next statement.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A frame's end, then what it handed to the writer written.
void flushAndWait(FilePrefStore& s) {
    // The flush just hands the state over. Without the wait after it, a check of writes(),
    // lastWriteOk() or the file would race with the writer.
    s.flush();
    s.waitForWrites();
}

// Counts the calls of the changed() hook and inherits everything else, so the count shows exactly
// when the base class reports a change.
class CountingStore : public PrefStore {
public:
    int changes = 0;

protected:
    void changed() override { ++changes; }
};

TEST(PrefStoreTest, MissingKeysAndWrongTypesReadTheDefault) {
    MemoryPrefStore s;
    s.setInt("TiLiNum", 7);
    s.setString("userID", "abc");

    // Without a second argument the defaults are 0 and the empty text.
    EXPECT_EQ(s.getInt("nothing"), 0);
    EXPECT_EQ(s.getInt("nothing", 5), 5);
    EXPECT_EQ(s.getString("nothing"), "");
    EXPECT_EQ(s.getString("LifeTime", "0"), "0");
    EXPECT_FALSE(s.hasKey("nothing"));

    EXPECT_EQ(s.getInt("TiLiNum"), 7);
    EXPECT_EQ(s.getString("userID"), "abc");
    EXPECT_EQ(s.getInt("userID", 9), 9);         // a text read as an int
    EXPECT_EQ(s.getString("TiLiNum", "x"), "x");  // an int read as a text
    EXPECT_TRUE(s.hasKey("userID"));

    // A key holds one value of one type. Setting a text replaces the int, so reading it as an int
    // now gives the default 0 and not the earlier 7.
    s.setString("TiLiNum", "now a text");
    EXPECT_EQ(s.getInt("TiLiNum"), 0);
    EXPECT_EQ(s.getString("TiLiNum"), "now a text");
    s.deleteKey("TiLiNum");
    EXPECT_FALSE(s.hasKey("TiLiNum"));
    // What is left is userID: the reads of "nothing" above must not have added an entry for it.
    EXPECT_EQ(s.entries().size(), 1u);
}

TEST(PrefStoreTest, EveryChangeIsReported) {
    CountingStore s;
    s.setInt("a", 1);
    s.setString("b", "x");
    s.setInt("a", 2);
    s.deleteKey("b");
    // Two sets of "a", one of "b" and one delete make 4. Overwriting a key that exists counts like
    // adding it.
    EXPECT_EQ(s.changes, 4);
    (void)s.getInt("a");
    (void)s.getString("b");
    (void)s.hasKey("a");
    // Reads must leave the count alone, or looking at a value would be reported as a change.
    EXPECT_EQ(s.changes, 4);
}

TEST(PreferencesTest, MemoryStoreUntilOneIsSet) {
    // The store behind Preferences is shared by the whole process, so the test first resets it and
    // does not depend on what ran before. Null selects a memory store.
    Preferences::setStore(nullptr);
    EXPECT_NE(dynamic_cast<MemoryPrefStore*>(&Preferences::store()), nullptr);
    Preferences::setInt("IsRated", 1);
    EXPECT_EQ(Preferences::getInt("IsRated"), 1);

    auto own = std::make_unique<CountingStore>();
    // Ownership leaves with the move below, so this pointer is used just while the store is
    // installed, before setStore(nullptr) replaces it.
    CountingStore* raw = own.get();
    Preferences::setStore(std::move(own));
    EXPECT_EQ(&Preferences::store(), raw);
    // Values do not carry over from the store that was replaced: IsRated was set in the memory
    // store.
    EXPECT_FALSE(Preferences::hasKey("IsRated"));
    Preferences::setString("Zarvo1Language", "Japan");
    EXPECT_EQ(Preferences::getString("Zarvo1Language"), "Japan");
    EXPECT_EQ(raw->changes, 1);

    Preferences::setStore(nullptr);
    EXPECT_FALSE(Preferences::hasKey("Zarvo1Language"));
}

// Gives a test an empty folder and a record of what was logged. A test that runs several cases in
// a loop has to clear logged_ itself, or lines of the previous case are counted too.
class PrefFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tailwag-prefs-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of the
        // string, and afterwards tmpl holds the name of the new folder.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // The line is a view that may not outlive the call, so it is stored as a string. The
        // lambda refers to this fixture, which is why TearDown removes the sink first.
        sink_ = Log::addSink([this](LogLevel level, std::string_view line) { logged_.emplace_back(level, line); });
    }
    void TearDown() override {
        Log::removeSink(sink_);
        std::error_code ec;
        // The error_code form does not throw, so a failed cleanup cannot break the teardown.
        fs::remove_all(dir_, ec);
    }

    // Returns copies, so the result stays valid after logged_ is cleared.
    std::vector<std::string> lines(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& [l, line] : logged_)
            if (l == level) out.push_back(line);
        return out;
    }
    // Searches the lines of all levels, which is what the checks for leaked values need: a value
    // must not show up even in an Info line.
    bool anyLineHas(std::string_view part) const {
        for (const auto& entry : logged_)
            if (entry.second.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
    int sink_ = 0;
    // Has no lock of its own. Read or clear it when no handed-over write is still running, for
    // example after flushAndWait.
    std::vector<std::pair<LogLevel, std::string>> logged_;
};

TEST_F(PrefFileTest, WritesAndReadsBackInAFreshStore) {
    // Neither "nested" nor "data" exists yet, so the store has to create the folders on the way.
    const fs::path file = dir_ / "nested" / "data" / "prefs.json";
    const std::string jsonText = R"({"1":2,"3":[4,"五"],"k":"v\"q"})";
    {
        FilePrefStore s(file);
        EXPECT_TRUE(s.entries().empty());
        EXPECT_TRUE(lines(LogLevel::Warning).empty());
        EXPECT_TRUE(lines(LogLevel::Error).empty());
        // A missing file is a normal first run: one Info line, with no warning and no error.
        EXPECT_EQ(lines(LogLevel::Info).size(), 1u);

        s.setInt("TiLiNum", 5);
        s.setInt("negative", -42);
        // The two ends of the int range must survive the trip through JSON, where a number has no
        // fixed width.
        s.setInt("min", INT_MIN);
        s.setInt("max", INT_MAX);
        s.setInt("zero", 0);
        s.setString("Zarvo1Language", "TraditionalChinese");
        s.setString("chinese", "你好，世界");
        s.setString("japanese", "ゲームを始める");
        s.setString("korean", "한국어");
        s.setString("emoji", "🐶");
        s.setString("LevelsState", jsonText);
        s.setString("escapes", "quote \" backslash \\ newline \n tab \t");
        s.setString("empty", "");
        s.setString("用户", "键也可以是中文");
        s.setString("gone", "soon");
        s.deleteKey("gone");
        // No flush has run, so this is the answer before a first write. The write itself happens
        // when the store is destroyed at the end of this block.
        EXPECT_TRUE(s.lastWriteOk());
    }
    FilePrefStore again(file);
    EXPECT_TRUE(again.setAside().empty());
    // Five ints and nine texts. "gone" was deleted before the write and is not among them.
    EXPECT_EQ(again.entries().size(), 14u);
    EXPECT_EQ(again.getInt("TiLiNum"), 5);
    EXPECT_EQ(again.getInt("negative"), -42);
    EXPECT_EQ(again.getInt("min"), INT_MIN);
    EXPECT_EQ(again.getInt("max"), INT_MAX);
    // Asks for the key and not its value, since getInt would give 0 for a missing key as well. The
    // same goes for "empty" below.
    EXPECT_TRUE(again.hasKey("zero"));
    EXPECT_EQ(again.getString("chinese"), "你好，世界");
    EXPECT_EQ(again.getString("japanese"), "ゲームを始める");
    EXPECT_EQ(again.getString("korean"), "한국어");
    EXPECT_EQ(again.getString("emoji"), "🐶");
    EXPECT_EQ(again.getString("LevelsState"), jsonText);
    EXPECT_EQ(again.getString("escapes"), "quote \" backslash \\ newline \n tab \t");
    EXPECT_TRUE(again.hasKey("empty"));
    EXPECT_EQ(again.getString("用户"), "键也可以是中文");
    EXPECT_FALSE(again.hasKey("gone"));

    // The file itself: one object, ints as integers, texts as UTF-8 strings.
    const std::string raw = readBytes(file);
    EXPECT_NE(raw.find("你好，世界"), std::string::npos);
    const auto doc = nlohmann::json::parse(raw);
    ASSERT_TRUE(doc.is_object());
    EXPECT_TRUE(doc.at("min").is_number_integer());
    EXPECT_TRUE(doc.at("LevelsState").is_string());
    // Nothing but the file and the folder's lock is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) names.push_back(entry.path().filename());
    // A directory is listed in no defined order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
}

TEST_F(PrefFileTest, ChangesWaitForTheFlushAndGoInOneWrite) {
    const fs::path file = dir_ / "prefs.json";
    FilePrefStore s(file);
    flushAndWait(s);
    EXPECT_EQ(s.writes(), 0u);  // nothing changed, nothing written
    // Fifteen changes in all, with the two after the loop. They must still cost a single write.
    for (int i = 0; i < 13; ++i) s.setInt("key" + std::to_string(i), i);
    s.setString("userID", "abc");
    s.deleteKey("key0");
    EXPECT_TRUE(s.pending());
    // Before the flush the changes live in memory alone.
    EXPECT_FALSE(fs::exists(file));
    flushAndWait(s);
    EXPECT_FALSE(s.pending());
    EXPECT_EQ(s.writes(), 1u);
    flushAndWait(s);
    // A flush with nothing new to save leaves the count at 1.
    EXPECT_EQ(s.writes(), 1u);
    FilePrefStore again(file);
    // 13 numbered keys plus userID, less key0, make 13.
    EXPECT_EQ(again.entries().size(), 13u);
    EXPECT_EQ(again.getInt("key12"), 12);
    EXPECT_FALSE(again.hasKey("key0"));

    // What is still pending is written when the store goes.
    {
        FilePrefStore last(file);
        last.setInt("TiLiNum", 4);
    }
    // The temporary store reads the file after the block above has closed, so the 4 can only have
    // come from the destructor's write.
    EXPECT_EQ(FilePrefStore(file).getInt("TiLiNum"), 4);
}

TEST_F(PrefFileTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each of these fails as a whole. The array, the bare text and the bare number are valid JSON,
    // but a store needs an object at the top, so they are treated like text that does not parse.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", R"({"TiLiNum": 5, "userID": "secret-7781", "LevelsState": "{\"1\":)"},
        {"zero-filled", std::string(4096, '\0')},
        {"not JSON", "TiLiNum=5\nuserID=secret-7781\n"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\xff\xfe", 10)},
        {"array", R"(["secret-7781", 1, 2])"},
        {"bare text", R"("secret-7781")"},
        {"bare number", "12"},
        {"invalid UTF-8 outside a text", "{\"TiLiNum\": 5\xff}"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged_.clear();
        // A folder for each case keeps the name ending in ".damaged-1" free, so the expected name
        // is the same every time.
        const fs::path folder = dir_ / std::to_string(index++);
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.json";
        writeBytes(file, c.bytes);

        FilePrefStore s(file);
        EXPECT_TRUE(s.entries().empty());
        fs::path aside = file;
        aside += ".damaged-1";
        EXPECT_EQ(s.setAside(), aside);
        // The damaged file was moved, not copied: its name is free again and the bytes are found
        // unchanged under the new one.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(readBytes(aside), c.bytes);
        const auto warnings = lines(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
        // Several cases carry this text as if it were a player's data. The log may name the two
        // paths but must not quote the content.
        EXPECT_FALSE(anyLineHas("secret-7781"));

        // The store is usable as on a first run.
        s.setInt("TiLiNum", 3);
        flushAndWait(s);
        EXPECT_TRUE(s.lastWriteOk());
        EXPECT_EQ(FilePrefStore(file).getInt("TiLiNum"), 3);
    }
}

TEST_F(PrefFileTest, AnUnusableEntryIsDroppedAndTheOtherKeysAreKept) {
    struct Case {
        const char* name;
        std::string entry;  // the bad entry, beside two good ones
        const char* named;  // what the log says of it
    };
    // Here the object parses and one entry in it cannot be used. 57.0 is a float although its
    // value is whole. 4294967296 is 2^32, which a plain cast to a 32-bit int would turn into 0,
    // and -2147483649 is one below INT_MIN.
    const std::vector<Case> cases = {
        {"float value", R"("TiLiNum": 57.0)", "\"TiLiNum\""},
        {"bool value", R"("IsRated": true)", "\"IsRated\""},
        {"null value", R"("IsRated": null)", "\"IsRated\""},
        {"nested object", R"("LevelsState": {"secret-7781": 1})", "\"LevelsState\""},
        {"huge number", R"("TiLiNum": 1e30)", "\"TiLiNum\""},
        {"int too large", R"("TiLiNum": 4294967296)", "\"TiLiNum\""},
        {"int too small", R"("TiLiNum": -2147483649)", "\"TiLiNum\""},
        {"invalid UTF-8 in a text", "\"userName\": \"secret-7781\xff\"", "\"userName\""},
        {"invalid UTF-8 in a key", "\"secret-7781\xfe\": 1", "not valid UTF-8"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged_.clear();
        const fs::path folder = dir_ / ("entry" + std::to_string(index++));
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.json";
        const std::string bytes = "{\"Level\": 7, " + c.entry + ", \"userID\": \"é-7781\"}";
        writeBytes(file, bytes);

        FilePrefStore s(file);
        // Level and userID remain. One bad entry must not cost the player the others, unlike a
        // file that does not parse at all.
        EXPECT_EQ(s.entries().size(), 2u);
        EXPECT_EQ(s.getInt("Level"), 7);
        // The two-byte é shows that the check for invalid UTF-8 lets valid non-ASCII text through.
        EXPECT_EQ(s.getString("userID"), "é-7781");
        fs::path aside = file;
        aside += ".damaged-1";
        EXPECT_EQ(s.setAside(), aside);
        // The file aside is the original byte for byte, the bad entry included, so nothing that
        // was dropped from the store is lost.
        EXPECT_EQ(readBytes(aside), bytes);
        // The file holds the good keys at once, and a new start reads them quietly.
        logged_.clear();
        // No change and no flush came before this, so the cleaned file must have been written
        // while the first store loaded. A warning here would mean that the bad entry was still in
        // it.
        FilePrefStore again(file);
        EXPECT_EQ(again.entries(), s.entries());
        EXPECT_TRUE(lines(LogLevel::Warning).empty());
        logged_.clear();
        FilePrefStore(file).setInt("x", 1);
        EXPECT_FALSE(anyLineHas("secret-7781"));
    }
    // The log names the key, never its value.
    logged_.clear();
    const fs::path file = dir_ / "named.json";
    writeBytes(file, R"({"Level": 7, "TiLiNum": 57.0, "userName": "secret-7781"})");
    FilePrefStore s(file);
    const auto warnings = lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"TiLiNum\""), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("57"), std::string::npos) << warnings[0];
    EXPECT_FALSE(anyLineHas("secret-7781"));
}

TEST_F(PrefFileTest, TempFilesOfInterruptedWritesAreRemovedAtLoad) {
    const fs::path file = dir_ / "prefs.json";
    writeBytes(file, R"({"Level": 3})");
    // Both names are the store's file name, then ".tmp-", then six characters, which is the form
    // that counts as the store's own.
    for (auto* name : {"prefs.json.tmp-a1B2c3", "prefs.json.tmp-ZZZZZZ"}) writeBytes(dir_ / name, R"({"Level": 2})");
    // Not ours: another store's temp file, and names that only look alike.
    for (auto* name : {"other.json.tmp-a1B2c3", "prefs.json.tmp-a1B2c3d", "prefs.json.tmp-"})
        writeBytes(dir_ / name, "x");
    FilePrefStore s(file);
    // The value comes from the real file. The leftovers say 2 and must not be taken for newer
    // progress.
    EXPECT_EQ(s.getInt("Level"), 3);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp-ZZZZZZ"));
    EXPECT_TRUE(fs::exists(dir_ / "other.json.tmp-a1B2c3"));
    // Seven characters after the dash, and none in the next check, do not fit the form, so these
    // files stay.
    EXPECT_TRUE(fs::exists(dir_ / "prefs.json.tmp-a1B2c3d"));
    EXPECT_TRUE(fs::exists(dir_ / "prefs.json.tmp-"));
    EXPECT_TRUE(anyLineHas("removed 2 temporary files"));
}

TEST_F(PrefFileTest, SetAsideTakesTheFirstFreeName) {
    const fs::path file = dir_ / "prefs.json";
    fs::path first = file;
    first += ".damaged-1";
    fs::path second = file;
    second += ".damaged-2";
    writeBytes(first, "older");
    // The text does not parse, which sends the file aside during the load below.
    writeBytes(file, "{broken");

    FilePrefStore s(file);
    // The name ending in 1 is taken, so 2 is used. Overwriting the older file would destroy an
    // earlier rescue copy.
    EXPECT_EQ(s.setAside(), second);
    EXPECT_EQ(readBytes(first), "older");
    EXPECT_EQ(readBytes(second), "{broken");
}

TEST_F(PrefFileTest, FailedWriteIsLoggedAndReported) {
    struct Case {
        const char* name;
        fs::path file;
        // Makes writing fail after the store loaded; works as root too.
        void (*block)(const fs::path& file);
    };
    // In the first case the target path becomes a folder with something in it, which a rename
    // cannot replace. In the second a plain file stands where the parent folder should be, so
    // nothing can be created below it.
    const std::vector<Case> cases = {
        {"target is a non-empty folder", dir_ / "a" / "prefs.json",
         [](const fs::path& file) {
             fs::create_directories(file / "inside");
         }},
        {"folder on the way is a file", dir_ / "b" / "blocker" / "prefs.json",
         [](const fs::path& file) {
             fs::create_directories(file.parent_path().parent_path());
             writeBytes(file.parent_path(), "not a folder");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the store because the store's time function refers to it, and locals are
        // destroyed in reverse order.
        engine::ManualClock clock;
        FilePrefStore s(c.file, [&clock] { return clock.now(); });
        // Runs after the constructor, so the load finds a clear path and the failure belongs to
        // the write alone.
        c.block(c.file);
        logged_.clear();
        s.setString("userID", "secret-7781");
        flushAndWait(s);
        EXPECT_FALSE(s.lastWriteOk());
        const auto errors = lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.file.string()), std::string::npos) << errors[0];
        EXPECT_FALSE(anyLineHas("secret-7781"));
        // The change still holds in memory, and no temp file is left behind.
        EXPECT_EQ(s.getString("userID"), "secret-7781");
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

        // More failing changes and retries say nothing more.
        for (int i = 0; i < 50; ++i) {
            // Moves past the retry pause, since otherwise the flush would be held back and the
            // loop would not exercise repeated failures.
            clock.advance(FilePrefStore::kRetryAfter);
            s.setInt("counter", i);
            flushAndWait(s);
        }
        EXPECT_EQ(lines(LogLevel::Error).size(), 1u);

        // Once the way is clear again, the next try writes everything, and says so once.
        fs::remove_all(c.file.parent_path());
        logged_.clear();
        clock.advance(FilePrefStore::kRetryAfter);
        s.setInt("TiLiNum", 2);
        flushAndWait(s);
        EXPECT_TRUE(s.lastWriteOk());
        // The one Info line reports the recovery. The successful write after it must add none, so
        // the count is still 1 further down.
        EXPECT_EQ(lines(LogLevel::Info).size(), 1u);
        s.setInt("TiLiNum", 3);
        flushAndWait(s);
        EXPECT_EQ(lines(LogLevel::Info).size(), 1u);
        s.setInt("TiLiNum", 2);
        flushAndWait(s);
        FilePrefStore again(c.file);
        // This text was set while writing failed, so finding it shows that the recovering write
        // held the full state and not just the latest change.
        EXPECT_EQ(again.getString("userID"), "secret-7781");
        EXPECT_EQ(again.getInt("TiLiNum"), 2);
    }
}

// Builds a text that tells which counter it was made from, so a text paired with the wrong counter
// is noticed. For counter 5 the unit is 9 bytes, and 2223 of them give 20007, the first length
// that reaches 20000.
std::string longText(int counter) {
    const std::string unit = std::to_string(counter) + "|尾巴|";
    std::string out;
    while (out.size() < 20000) out += unit;
    return out;
}

// Body of the forked child. It must not return, or the child would carry on with the parent's test
// run.
[[noreturn]] void writeForever(const fs::path& file, int progressFd) {
    Log::setEcho(false);
    FilePrefStore s(file);
    // Continues from the saved value, so the counter grows from round to round. The parent relies
    // on that when it compares with the last one.
    int counter = s.getInt("counter");
    for (;;) {
        // One frame's changes, then their write by the writer (waited for: each byte sent is one write done).
        ++counter;
        s.setInt("counter", counter);
        s.setString("long", longText(counter));
        flushAndWait(s);
        char done = 1;
        // _exit ends the child without running the exit handlers and static destructors it
        // inherited from the parent through fork.
        if (::write(progressFd, &done, 1) != 1) ::_exit(2);
    }
}

TEST_F(PrefFileTest, KilledWriterLeavesTheOldOrTheNewContent) {
    const fs::path file = dir_ / "prefs.json";
    {
        FilePrefStore seed(file);
        // Counter 0 with its matching text is valid old content, so a child killed before its
        // first write still leaves a pair that can be checked.
        seed.setString("long", longText(0));
        seed.setInt("counter", 0);
    }
    // A fixed seed repeats the same sequence of counts and delays, though where exactly the kill
    // lands still depends on scheduling.
    std::mt19937 rng(20240611u);
    std::uniform_int_distribution<int> iterations(0, 2);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int last = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writeForever(file, fds[1]);
        }
        ::close(fds[1]);
        // Let the child finish a few writes, then kill it at a random moment.
        const int wanted = iterations(rng);
        char byte = 0;
        // The parent has closed its own write end, so read returns 0 if the child dies early and
        // the loop ends instead of blocking. With wanted at 0 nothing is read, and the kill may
        // even hit the child while it loads.
        for (int got = 0; got < wanted && ::read(fds[0], &byte, 1) == 1;) ++got;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone. Until then its lock on the folder could still be
        // held and the store opened below would not be the folder's only user.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(fds[0]);

        logged_.clear();
        FilePrefStore s(file);
        // A file cut off in the middle would not parse and would be set aside, so an empty path
        // here means that the content was whole.
        EXPECT_TRUE(s.setAside().empty());
        EXPECT_TRUE(lines(LogLevel::Warning).empty());
        EXPECT_TRUE(lines(LogLevel::Error).empty());
        ASSERT_TRUE(s.hasKey("counter"));
        const int counter = s.getInt("counter");
        // Equal is allowed, because the child may be killed before it finishes a write. A smaller
        // value would mean that finished progress was lost.
        EXPECT_GE(counter, last);
        // Both changes of a frame land together or not at all.
        EXPECT_EQ(s.getString("long"), longText(counter)) << "counter " << counter;
        last = counter;
    }
    // Guards the test itself: if no child ever got a write through, the rounds above would have
    // proved nothing.
    EXPECT_GT(last, 0);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
}

// Makes file operations fail while it lives.
class Faults {
public:
    // The hook is one for the whole process, so it affects any store in use while this object
    // lives, and one Faults at a time is the rule.
    explicit Faults(engine::FileFault fault) { engine::setFileFault(std::move(fault)); }
    ~Faults() { engine::setFileFault(nullptr); }
    // A copy would clear the hook in its own destructor while the first object still counts on it.
    Faults(const Faults&) = delete;
    Faults& operator=(const Faults&) = delete;
};

// `op` fails with `err` on every file whose name contains `part`.
engine::FileFault failing(engine::FileOp op, std::string part, int err) {
    // 0 lets the operation go ahead, anything else is the errno it fails with. Just the last part
    // of the path is compared, and as a substring: "prefs.json" also matches "prefs.json.lock" and
    // the temp files.
    return [op, part = std::move(part), err](engine::FileOp o, const fs::path& p) {
        return o == op && p.filename().string().find(part) != std::string::npos ? err : 0;
    };
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Looks for any temp file, whichever store it belongs to. The folder itself must exist.
bool anyTempIn(const fs::path& dir) {
    for (const auto& name : namesIn(dir))
        if (name.find(".tmp-") != std::string::npos) return true;
    return false;
}

TEST_F(PrefFileTest, TheOriginalOfAStoreWithUnusableEntriesStaysUntilItsRewriteSucceeded) {
    using engine::FileOp;
    const std::string bytes = R"({"Level": 7, "TiLiNum": 57.0, "userID": "abc"})";
    struct Case {
        const char* name;
        FileOp op;
        const char* part;  // of the file name the step fails on
    };
    // Together these break the steps of a rescue: creating, writing and syncing the new file,
    // making and filling the copy aside, and the final rename.
    const std::vector<Case> cases = {
        {"the new file cannot be created", FileOp::Create, ".tmp-"},
        {"the new file cannot be written", FileOp::Write, ".tmp-"},
        {"the new file cannot be synced", FileOp::Sync, ".tmp-"},
        {"the copy aside cannot be made", FileOp::Create, ".damaged-"},
        {"the copy aside cannot be written", FileOp::Write, ".damaged-"},
        {"the rename over the original fails", FileOp::Rename, "prefs.json"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / std::to_string(index++);
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.json";
        writeBytes(file, bytes);
        // Before every file operation, the original or a copy of it aside holds the player's progress.
        bool alwaysHeld = true;
        // Compares whole contents, so a half-written copy aside does not count as holding the
        // progress. A missing original reads as empty and fails the first test.
        auto held = [&] {
            if (readBytes(file) == bytes) return true;
            for (const auto& name : namesIn(folder))
                if (name.find(".damaged-") != std::string::npos && readBytes(folder / name) == bytes) return true;
            return false;
        };
        auto fault = failing(c.op, c.part, ENOSPC);
        bool full = true;  // the disk, until room is made again
        // Wraps the failing step so that held() is asked before each operation, including those
        // that succeed. The lambda refers to the locals above, which outlive it because they are
        // declared first.
        Faults faults([&](FileOp op, const fs::path& p) {
            if (!held()) alwaysHeld = false;
            return full ? fault(op, p) : 0;
        });
        {
            logged_.clear();
            FilePrefStore s(file);
            EXPECT_EQ(s.getInt("Level"), 7);
            // The rewrite without the bad entry is still owed, even though the player has changed
            // nothing.
            EXPECT_TRUE(s.pending());
            EXPECT_EQ(readBytes(file), bytes);
            EXPECT_FALSE(anyTempIn(folder));
            EXPECT_TRUE(anyLineHas("\"TiLiNum\"")) << "the dropped key is named";
            EXPECT_EQ(lines(LogLevel::Error).size(), 1u);
            // The game is quit while the disk is still full.
        }
        // The destructor has tried once more on the full disk. That failure must leave the
        // original untouched too.
        EXPECT_EQ(readBytes(file), bytes);

        // The next start, with room again, finds the same store, keeps it aside and rewrites it.
        full = false;
        logged_.clear();
        {
            FilePrefStore s(file);
            EXPECT_EQ(s.getInt("Level"), 7);
            EXPECT_EQ(s.getString("userID"), "abc");
            // An assertion, since an empty path would make the read on the next line meaningless.
            ASSERT_FALSE(s.setAside().empty());
            EXPECT_EQ(readBytes(s.setAside()), bytes);
            // A single warning has to carry both facts, where the original went and which key was
            // dropped.
            const auto warnings = lines(LogLevel::Warning);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(s.setAside().string()), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("\"TiLiNum\""), std::string::npos) << warnings[0];
        }
        FilePrefStore again(file);
        EXPECT_EQ(again.getInt("Level"), 7);
        EXPECT_FALSE(again.hasKey("TiLiNum"));
        EXPECT_TRUE(again.setAside().empty());
        EXPECT_FALSE(anyTempIn(folder));
        // Checked at the end so that it covers the failed start, the quit and the successful
        // rewrite.
        EXPECT_TRUE(alwaysHeld);
    }
}

TEST_F(PrefFileTest, AFailedWriteStaysPendingAndIsTriedAgainAtABoundedPace) {
    const fs::path file = dir_ / "prefs.json";
    engine::ManualClock clock;
    bool full = true;
    // Fails the write step for any file while full is set, and the test flips that flag without
    // installing a new hook.
    Faults faults([&full](engine::FileOp op, const fs::path&) { return full && op == engine::FileOp::Write ? ENOSPC : 0; });
    {
        FilePrefStore s(file, [&clock] { return clock.now(); });
        s.setInt("TiLiNum", 95);
        flushAndWait(s);
        EXPECT_FALSE(s.lastWriteOk());
        EXPECT_TRUE(s.pending());
        // Taken after the failed try, so the check below holds whether or not writes() counts
        // failures.
        const auto tried = s.writes();
        // The frames until the retry time try nothing, whatever they change.
        for (int frame = 1; frame * (1.0 / 60) < FilePrefStore::kRetryAfter - 1e-6; ++frame) {
            clock.advance(1.0 / 60);
            if (frame % 10 == 0) s.setInt("LifeTime", frame);
            flushAndWait(s);
        }
        EXPECT_EQ(s.writes(), tried);
        full = false;
        // There is room again, but the pause is not over, so this flush must do nothing.
        flushAndWait(s);
        EXPECT_TRUE(s.pending()) << "tried before its time";
        EXPECT_FALSE(fs::exists(file));
        // Two more frames of time take the clock past the limit: with the 1 second of the example,
        // from 59/60 to 61/60.
        clock.advance(1.0 / 30);
        flushAndWait(s);
        EXPECT_TRUE(s.lastWriteOk());
        EXPECT_FALSE(s.pending());
        EXPECT_EQ(FilePrefStore(file).getInt("TiLiNum"), 95);

        // A quit writes what a failed write left, without waiting for the retry time.
        full = true;
        s.setInt("TiLiNum", 90);
        flushAndWait(s);
        EXPECT_FALSE(s.lastWriteOk());
        // The clock has not moved since the failure, so a plain flush would still be held back.
        // The destructor at the end of this block has to write regardless.
        full = false;
    }
    EXPECT_EQ(FilePrefStore(file).getInt("TiLiNum"), 90);
    // Flushes held back during the pause are not counted as failures, however many there were.
    EXPECT_TRUE(anyLineHas("wrote " + file.string() + " again after 1 failed write"));
}

// A store that exists but cannot be read: left as it is, nothing written, said once.
void expectUnreadableStoreLeftAlone(const fs::path& file, const std::string& why) {
    // Shared by the tests that make a file unreadable in different ways. The caller sets up the
    // failure first, and checks the bytes afterwards because this function compares names alone.
    const fs::path folder = file.parent_path();
    // Nothing but the folder's lock is added.
    auto before = namesIn(folder);
    before.push_back("prefs.json.lock");
    std::sort(before.begin(), before.end());
    {
        FilePrefStore s(file);
        EXPECT_TRUE(s.entries().empty());
        // The reason has to contain both the system's error text and the path, so that a player
        // can find the file.
        EXPECT_NE(s.notSaving().find(why), std::string::npos) << s.notSaving();
        EXPECT_NE(s.notSaving().find(file.string()), std::string::npos) << s.notSaving();
        EXPECT_TRUE(s.setAside().empty());
        s.setInt("TiLiNum", 100);
        flushAndWait(s);
        // Neither a flush nor an explicit sync may write here: the store starts out empty, and
        // saving it would replace progress that is merely unreadable for now.
        s.sync();
        EXPECT_EQ(s.writes(), 0u);
    }
    // Compared after the block, so a write, a temp file or a file set aside by the destructor
    // would show up as well.
    EXPECT_EQ(namesIn(folder), before);
}

TEST_F(PrefFileTest, AStoreThatCannotBeReadIsLeftAsItIsAndNothingIsSaved) {
    using engine::FileOp;
    const std::string bytes = R"({"Level": 7, "TiLiNum": 57})";
    struct Case {
        const char* name;
        FileOp op;
        int err;
        const char* said;
    };
    // The content is valid in both cases and the fault lies in reaching it, so the file must not
    // be treated as damaged and moved away.
    const std::vector<Case> cases = {
        {"permission denied", FileOp::Open, EACCES, "Permission denied"},
        {"an I/O error", FileOp::Read, EIO, "Input/output error"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / std::to_string(index++);
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.json";
        writeBytes(file, bytes);
        logged_.clear();
        {
            // The inner block removes the fault before the store is opened again further down,
            // which has to succeed.
            Faults faults(failing(c.op, "prefs.json", c.err));
            expectUnreadableStoreLeftAlone(file, c.said);
        }
        EXPECT_EQ(readBytes(file), bytes);
        const auto errors = lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("progress will not be saved"), std::string::npos) << errors[0];
        // Once it can be read again, the progress is back.
        EXPECT_EQ(FilePrefStore(file).getInt("Level"), 7);
    }
}

TEST_F(PrefFileTest, AStoreWithoutReadPermissionIsLeftAsItIs) {
    // Root ignores the permission bits, so the failure this test needs would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
    const std::string bytes = R"({"Level": 7})";
    const fs::path file = dir_ / "prefs.json";
    writeBytes(file, bytes);
    // Takes access from the file but not from its folder. A rename or a replacement would still be
    // possible there, so it is the store that has to hold back.
    fs::permissions(file, fs::perms::none);
    expectUnreadableStoreLeftAlone(file, "Permission denied");
    // Given back before the comparison, because readBytes would otherwise return an empty string.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_EQ(FilePrefStore(file).getInt("Level"), 7);
}

TEST_F(PrefFileTest, ASecondGameOnTheFolderPlaysWithoutSaving) {
    const fs::path file = dir_ / "prefs.json";
    writeBytes(file, R"({"Level": 7})");
    // The other game's write in progress.
    const fs::path temp = dir_ / "prefs.json.tmp-a1B2c3";
    writeBytes(temp, R"({"Level": 8})");
    // The other game: its own open of the lock file, as another process has.
    const int other = ::open((dir_ / "prefs.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    // flock belongs to one open of the file, so a second open conflicts with it even within this
    // process. LOCK_NB makes a lock that is already taken fail the test instead of hanging it.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    {
        FilePrefStore s(file);
        EXPECT_EQ(s.getInt("Level"), 7);
        EXPECT_NE(s.notSaving().find("another game is running"), std::string::npos) << s.notSaving();
        // The name has the form of a leftover that a load removes. While the other game holds the
        // lock the file may be in use, and deleting it would ruin that game's write.
        EXPECT_TRUE(fs::exists(temp));
        s.setInt("Level", 1);
        flushAndWait(s);
        EXPECT_EQ(s.writes(), 0u);
        EXPECT_EQ(lines(LogLevel::Error).size(), 1u);
    }
    EXPECT_EQ(FilePrefStore(file).getInt("Level"), 7);  // still held: read, not written
    ::close(other);
    // With the other game gone, a start cleans up and saves.
    {
        FilePrefStore s(file);
        EXPECT_TRUE(s.notSaving().empty());
        // With the lock obtained, nobody can still be writing this file, so now it is a leftover
        // and goes.
        EXPECT_FALSE(fs::exists(temp));
        s.setInt("Level", 9);
    }
    EXPECT_EQ(FilePrefStore(file).getInt("Level"), 9);
}

TEST_F(PrefFileTest, AFrameNeverWaitsForTheWriteAndTheLastStateWins) {
    const fs::path file = dir_ / "prefs.json";
    std::mutex mutex;
    std::condition_variable cv;
    // Shared between the test and the writer and read or set under the mutex while both run.
    bool holding = false, released = false, heldTooLong = false;
    // The writer is held inside its first write, before the temp file's sync.
    Faults faults([&](engine::FileOp op, const fs::path& p) {
        // Other operations pass at once, so the hold happens at one known point: the temp file
        // exists but has not yet replaced the target.
        if (op != engine::FileOp::Sync || p.filename().string().find(".tmp-") == std::string::npos) return 0;
        std::unique_lock lock(mutex);
        // Lets the second write through, which comes after the release.
        if (released) return 0;
        holding = true;
        cv.notify_all();
        // Bounded only so that a frame that waits for the writer fails the test instead of hanging it.
        heldTooLong = !cv.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
        return 0;
    });
    // Declared after the hook and the locals it uses, so the store, with any last write, is gone
    // before they are.
    FilePrefStore s(file);
    s.setInt("TiLiNum", 1);
    // A plain flush, because waiting for the write here would block on the very hold this test
    // sets up.
    s.flush();
    {
        std::unique_lock lock(mutex);
        // Makes sure that the writer is inside the first write, so the flushes below really meet a
        // write in progress.
        cv.wait(lock, [&] { return holding; });
    }
    // Frames go on while the write is held; each hands over a newer state.
    for (int v = 2; v <= 5; ++v) {
        s.setInt("TiLiNum", v);
        s.flush();
    }
    // Nothing has reached the target yet, neither the held state nor the newer ones.
    EXPECT_TRUE(s.pending());
    EXPECT_FALSE(fs::exists(file));
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    cv.notify_all();
    s.waitForWrites();
    EXPECT_FALSE(heldTooLong);
    EXPECT_FALSE(s.pending());
    // The first write carries 1 and the second 5. The states 2, 3 and 4 were replaced before the
    // writer came to them.
    EXPECT_EQ(s.writes(), 2u) << "the held state, then only the last one";
    EXPECT_EQ(FilePrefStore(file).getInt("TiLiNum"), 5);
}

TEST_F(PrefFileTest, AStateEqualToTheWrittenOneIsNotWrittenAgain) {
    const fs::path file = dir_ / "prefs.json";
    writeBytes(file, R"({"Level": 7, "userID": "abc"})");
    // What was loaded counts as the written state, so a change is measured against the file even
    // before this store has written anything.
    FilePrefStore s(file);
    struct Step {
        const char* name;
        std::function<void()> change;
        // Counts up over the whole test and is not per step: 0, 0, 1, 1, 2.
        std::uint64_t writes;  // after the frame's end
    };
    const std::vector<Step> steps = {
        {"the value it has", [&] { s.setInt("Level", 7); }, 0},
        {"changed and changed back", [&] {
             s.setInt("Level", 8);
             s.setInt("Level", 7);
         }, 0},
        {"a new value", [&] { s.setInt("Level", 9); }, 1},
        {"the same again", [&] {
             s.setString("userID", "abc");
             s.setInt("Level", 9);
         }, 1},
        {"a key gone", [&] { s.deleteKey("userID"); }, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        flushAndWait(s);
        EXPECT_EQ(s.writes(), step.writes);
        // Holds for the steps without a write too: a state that equals the file has nothing left
        // to save, although setters were called.
        EXPECT_FALSE(s.pending());
    }
    EXPECT_FALSE(FilePrefStore(file).hasKey("userID"));
}

}  // namespace
