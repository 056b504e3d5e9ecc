#pragma once
// The preference store: integers and texts by key. Missing keys read 0 and "".
// The file-backed store gathers the changes and writes them all at once when
// flushed (temp file, fsync, rename, fsync of the folder); the engine flushes
// at the end of every frame, after a scene load and at a reset, so a crash
// loses at most the changes of the frame it came in. It never crashes on a
// damaged file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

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
    // Persists the changes made since the last flush, if any.
    virtual void flush() {}

protected:
    // Called after every change; the file store persists here.
    virtual void changed() {}
    std::map<std::string, Value, std::less<>> values_;
};

// For unit tests: nothing leaves memory.
class MemoryPrefStore : public PrefStore {};

class FilePrefStore : public PrefStore {
public:
    // Loads the file if it exists, after removing temp files that interrupted
    // writes left. A damaged or unreadable file is moved aside (same folder,
    // suffix ".damaged-<n>"), logged, and the store starts empty; a file with
    // single unusable entries is moved aside too, but the store keeps the valid
    // keys (and writes them) and the log names the dropped keys, never a value.
    explicit FilePrefStore(std::filesystem::path file);
    // Writes what is still pending.
    ~FilePrefStore() override;
    FilePrefStore(const FilePrefStore&) = delete;
    FilePrefStore& operator=(const FilePrefStore&) = delete;
    const std::filesystem::path& file() const { return file_; }
    void flush() override;
    // Whether changes wait for the next flush.
    bool pending() const { return pending_; }
    // True when the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    // Whole-file writes so far (each one temp file, two syncs, a rename).
    std::uint64_t writes() const { return writes_; }
    // Where a damaged file was kept aside at load, empty if none.
    const std::filesystem::path& setAside() const { return setAside_; }

protected:
    void changed() override;

private:
    void load();
    void removeLeftoverTemps();
    void write();
    // Moves the file to the first free "<file>.damaged-<n>"; empty (and logged with head) on failure.
    std::filesystem::path keepAside(const std::string& head);
    void setAsideDamaged(const std::string& reason);
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    bool pending_ = false;
    bool lastWriteOk_ = true;
    std::uint64_t writes_ = 0;
    int failedWrites_ = 0;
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
};

}  // namespace engine
