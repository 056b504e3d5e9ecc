#pragma once
// The preference store: integers and texts by key. Missing keys read 0 and "".
// The file-backed store writes through at every change (temp file, fsync,
// rename, fsync of the folder) and never crashes on a damaged file.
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

protected:
    // Called after every change; the file store persists here.
    virtual void changed() {}
    std::map<std::string, Value, std::less<>> values_;
};

// For unit tests: nothing leaves memory.
class MemoryPrefStore : public PrefStore {};

class FilePrefStore : public PrefStore {
public:
    // Loads the file if it exists. A damaged or unreadable file is moved aside
    // (same folder, suffix ".damaged-<n>"), logged, and the store starts empty.
    explicit FilePrefStore(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }
    // True when the last write reached the disk.
    bool lastWriteOk() const { return lastWriteOk_; }
    // Where a damaged file was kept aside at load, empty if none.
    const std::filesystem::path& setAside() const { return setAside_; }

protected:
    void changed() override;

private:
    void load();
    void setAsideDamaged(const std::string& reason);
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    bool lastWriteOk_ = true;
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
};

}  // namespace engine
