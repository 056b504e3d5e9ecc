#pragma once
// The preference store: integers and texts by key. Missing keys read 0 and "".
// The file-backed store gathers the changes and, when flushed, hands them to a
// writer thread of its own that writes them all at once (temp file, fsync,
// rename, fsync of the folder), so no frame waits on the disk; the engine
// flushes at the end of every frame and after a scene load, syncs (waits for
// the writer) at a reset, and has a scene load wait until what was changed
// before it is written. A crash loses at most the changes not yet written. It never crashes on a damaged file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PrefStore {
public:
    using Value = std::variant<int, std::string>;
    virtual ~PrefStore() = default;

    int getInt(std::string_view key, int def = 0) const;
    std::string getString(std::string_view key, std::string def = "") const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string value);
    void deleteKey(std::string_view key);
    const std::map<std::string, Value, std::less<>>& entries() const { return values_; }
    // Persists the changes made since the last flush, if any (the end of a frame).
    virtual void flush() {}
    // As flush, but now whatever holds writes back (a quit, a reset).
    virtual void sync() { flush(); }
    // Flushes, and gives a mark for the state handed over: a scene load waits
    // until the store is done with it (written, found unchanged, or failed).
    virtual std::uint64_t flushMark() {
        flush();
        return 0;
    }
    // Whether the store is done with what it held at `mark`; never blocks.
    virtual bool writtenUpTo(std::uint64_t /*mark*/) { return true; }
    // Returns once the store is done with what it held at `mark`.
    virtual void waitUntilWritten(std::uint64_t /*mark*/) {}
    // The keys found unusable when the store was read, by name (the game gives
    // them their first-run values).
    const std::vector<std::string>& droppedKeys() const { return droppedKeys_; }

protected:
    // Called after every change; the file store persists here.
    virtual void changed() {}
    std::map<std::string, Value, std::less<>> values_;
    std::vector<std::string> droppedKeys_;
};

// For unit tests: nothing leaves memory.
class MemoryPrefStore : public PrefStore {};

class FolderLock;

class FilePrefStore : public PrefStore {
public:
    using Values = std::map<std::string, Value, std::less<>>;
    // Seconds on the clock that paces retries; the engine's real clock when empty.
    using Clock = std::function<double()>;
    // A failed write is tried again this long after, not every frame.
    static constexpr double kRetryAfter = 2.0;

    // Locks the folder for this process (a second game on it plays on without
    // saving), removes temp files that interrupted writes left, and loads the
    // file if it exists. A damaged file is moved aside (same folder, suffix
    // ".damaged-<n>"), logged, and the store starts empty; a file with single
    // unusable entries keeps the valid keys, and is rewritten with them (before
    // the constructor returns) only once a copy of it is kept aside; the log
    // names the dropped keys, never a value. A file that exists but cannot be
    // read is left as it is: the store plays on in memory and says once that
    // progress will not be saved.
    explicit FilePrefStore(std::filesystem::path file, Clock clock = {});
    // Writes what is still pending, then stops the writer.
    ~FilePrefStore() override;
    FilePrefStore(const FilePrefStore&) = delete;
    FilePrefStore& operator=(const FilePrefStore&) = delete;
    const std::filesystem::path& file() const { return file_; }
    // Hands the changes since the last hand-over to the store's writer thread,
    // which writes them (temp file, fsync, rename, fsync of the folder) while
    // the frames go on; a newer state replaces one still waiting.
    void flush() override;
    // Writes what is pending now, whatever the retry pace, once the writer has
    // finished the write under way; returns when it is written (or failed).
    void sync() override;
    // Waits until the writer has written (or failed to write) what it was
    // handed, and takes its results (the outcomes below, the log lines).
    void waitForWrites();
    // A mark counts the hand-overs; a newer state written covers the older ones.
    std::uint64_t flushMark() override;
    bool writtenUpTo(std::uint64_t mark) override;
    void waitUntilWritten(std::uint64_t mark) override;
    // Whether changes are not known to be written yet (also after a failed write).
    bool pending() const { return dirty_ || inFlight_ > 0 || failed_; }
    // True when the last write the store knows of reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    // Whole-file writes tried so far (each one temp file, two syncs, a rename);
    // a state equal to the one written is not written again.
    std::uint64_t writes() const { return writes_; }
    // Where a damaged file was kept aside, empty if none.
    const std::filesystem::path& setAside() const { return setAside_; }
    // Why nothing of this run is saved (the store could not be read, another
    // game holds the folder); empty while saving. Said once in the log.
    const std::string& notSaving() const { return notSaving_; }

protected:
    void changed() override;

private:
    class Writer;
    // What one write did, said on the main thread (the log is not for the writer).
    struct Outcome {
        std::uint64_t handOver = 0;    // which hand-over it wrote (0: not the writer's)
        bool tried = false;
        std::string error;             // empty: written (or nothing to write)
        std::filesystem::path aside;   // the copy of the original kept aside by this write
        bool busy = false;             // another game holds the folder: nothing written
        std::string lockTrouble;       // the lock could not be taken (the write went ahead)
        bool replacedBadUtf8 = false;
    };

    void load();
    void stopSaving(std::string why);
    void removeLeftoverTemps();
    void handOver();
    void collect();
    void apply(const Outcome& o);
    // Writes one state: on the writer thread, or on the main thread while the
    // writer is idle with nothing waiting (the constructor, a sync).
    Outcome write(const Values& state);
    // The first free "<file>.damaged-<n>", made to hold the original bytes; empty (and why) on failure.
    std::filesystem::path keepCopyAside(std::string& why);
    void setAsideDamaged(const std::string& reason);
    double now() const;

    std::filesystem::path file_;
    Clock clock_;
    std::unique_ptr<Writer> writer_;
    // Main thread.
    std::filesystem::path setAside_;
    std::string droppedText_;  // the dropped entries, for the log
    std::string notSaving_;
    bool dirty_ = false;       // changed since the last hand-over
    int inFlight_ = 0;         // handed over, result not taken yet
    std::uint64_t handed_ = 0; // hand-overs so far
    std::uint64_t done_ = 0;   // the last hand-over whose result was taken (or made moot by a sync)
    bool failed_ = false;      // the last result taken was a failure
    bool lastWriteOk_ = true;
    std::uint64_t writes_ = 0;
    int failedWrites_ = 0;
    double retryAt_ = 0;
    // Used by write() only.
    std::shared_ptr<FolderLock> lock_;
    bool lockFailed_ = false;
    // The file as read, while it still has to be kept aside before the first rewrite.
    std::optional<std::string> original_;
    std::optional<Values> written_;  // the state the file holds
};

// The store the game uses; a memory store until the application sets one.
class Preferences {
public:
    static PrefStore& store();
    // A null store puts a fresh memory store in place.
    static void setStore(std::unique_ptr<PrefStore> store);
    static int getInt(std::string_view key, int def = 0) { return store().getInt(key, def); }
    static std::string getString(std::string_view key, std::string def = "") {
        return store().getString(key, std::move(def));
    }
    static bool hasKey(std::string_view key) { return store().hasKey(key); }
    static void setInt(std::string_view key, int value) { store().setInt(key, value); }
    static void setString(std::string_view key, std::string value) { store().setString(key, std::move(value)); }
    static void flush() { store().flush(); }
    static void sync() { store().sync(); }
};

}  // namespace engine
