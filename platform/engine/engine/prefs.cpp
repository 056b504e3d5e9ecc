#include "engine/prefs.h"

#include "engine/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// PrefStore

int PrefStore::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return def;
}

std::string PrefStore::getString(std::string_view key, std::string def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
    changed();
}

void PrefStore::setString(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), Value(std::move(value)));
    changed();
}

void PrefStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    changed();
}

// ---------------------------------------------------------------------------
// FilePrefStore

namespace {

// A store this big is not ours; refuse it rather than run out of memory.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

fs::path folderOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// Empty on success, else why not. Some file systems cannot sync a folder;
// they say so with EINVAL and that is not a failure of ours.
std::string syncFolder(const fs::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return "cannot open the folder to sync it: " + errnoText(errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return "cannot sync the folder: " + errnoText(errno);
    return {};
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult readWhole(const fs::path& file, std::string& out, std::string& reason) {
    // O_NONBLOCK so that a FIFO at the path cannot hang the start.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        // ENOTDIR: a folder on the way is a file, so there is no store yet;
        // the first write reports the problem.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        reason = "cannot open it: " + errnoText(errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        reason = "cannot examine it: " + errnoText(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        return ReadResult::Failed;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
        reason = "it is larger than 64 MiB";
        return ReadResult::Failed;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = "cannot read it: " + errnoText(errno);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > kMaxFileBytes) {
            reason = "it is larger than 64 MiB";
            return ReadResult::Failed;
        }
    }
    return ReadResult::Ok;
}

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Whether a well-formed UTF-8 sequence starts at i; its length in n.
bool validUtf8At(const std::string& s, std::size_t i, std::size_t& n) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) {
        n = 1;
        return true;
    }
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return false;
    }
    if (i + n > s.size()) return false;
    if (b(i + 1) < lo || b(i + 1) > hi) return false;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return false;
    return true;
}

// Keys are the game's own names, but a damaged file can hold anything.
std::string shortKey(const std::string& key) {
    constexpr std::size_t kMax = 64;
    if (key.size() <= kMax) return key;
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80) --cut;
    return key.substr(0, cut) + "...";
}

std::string describe(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_float: return "a number with a fraction";
    case nlohmann::json::value_t::null: return "null";
    default: return "a number";
    }
}

bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = 0;
        if (!validUtf8At(s, i, n)) return false;
        i += n;
    }
    return true;
}

// Every byte that is not part of a well-formed UTF-8 sequence becomes U+FFFD.
std::string replaceBadUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = 0;
        if (validUtf8At(s, i, n)) {
            out.append(s, i, n);
            i += n;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

// Messages name the place of the fault, never a value: some values are private.
// A file that is no JSON object is damaged as a whole (false); a single entry
// that is no integer fitting an int and no valid text is dropped and named in
// `dropped`, the others are kept.
bool parseStore(const std::string& text, std::map<std::string, PrefStore::Value, std::less<>>& out,
                std::string& reason, std::vector<std::string>& dropped) {
    if (text.empty()) {
        reason = "the file is empty";
        return false;
    }
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; })) {
        reason = "the file holds only zero bytes";
        return false;
    }
    // A stray byte inside one text must not cost the other keys: such texts are
    // read with a replacement character and then dropped.
    const bool repaired = !validUtf8(text);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(repaired ? replaceBadUtf8(text) : text);
    } catch (const nlohmann::json::parse_error& e) {
        reason = "not valid JSON, error at byte " + std::to_string(e.byte);
        return false;
    } catch (const nlohmann::json::exception&) {
        reason = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        reason = "the top level is " + describe(doc) + ", not an object";
        return false;
    }
    for (const auto& [key, v] : doc.items()) {
        const bool badKey = repaired && key.find(kReplacement) != std::string::npos;
        if (v.is_number_integer() && !badKey) {
            bool fits = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  v.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                dropped.push_back("\"" + shortKey(key) + "\" (a number that does not fit an int)");
                continue;
            }
            out.insert_or_assign(key, PrefStore::Value(static_cast<int>(v.get<std::int64_t>())));
        } else if (v.is_string() && !badKey) {
            if (repaired && v.get_ref<const std::string&>().find(kReplacement) != std::string::npos) {
                dropped.push_back("\"" + shortKey(key) + "\" (a text that is not valid UTF-8)");
                continue;
            }
            out.insert_or_assign(key, PrefStore::Value(v.get<std::string>()));
        } else if (badKey) {
            dropped.push_back("a key that is not valid UTF-8");
        } else {
            dropped.push_back("\"" + shortKey(key) + "\" (" + describe(v) + ", neither an integer nor a text)");
        }
    }
    return true;
}

// Writes bytes to a temp file beside the target, syncs it, renames it over the
// target and syncs the folder: a crash at any moment leaves the old or the new
// file, never a torn one. Empty on success, else the reason.
std::string replaceFile(const fs::path& file, const std::string& bytes) {
    const fs::path dir = folderOf(file);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create the folder " + dir.string() + ": " + ec.message();

    std::string tmp = (dir / (file.filename().string() + ".tmp-XXXXXX")).string();
    Fd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.get() < 0) return "cannot create a temporary file in " + dir.string() + ": " + errnoText(errno);
    auto fail = [&tmp](const char* what) {
        std::string why = std::string(what) + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return why;
    };

    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write the temporary file");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return fail("cannot sync the temporary file");
    if (::close(fd.release()) != 0) return fail("cannot close the temporary file");
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("cannot rename the temporary file over it");
    return syncFolder(dir);
}

}  // namespace

FilePrefStore::FilePrefStore(fs::path file) : file_(std::move(file)) { load(); }

FilePrefStore::~FilePrefStore() { flush(); }

void FilePrefStore::load() {
    removeLeftoverTemps();
    std::string text;
    std::string reason;
    switch (readWhole(file_, text, reason)) {
    case ReadResult::Missing:
        Log::info("prefs: no file at " + file_.string() + " yet, starting with an empty store");
        return;
    case ReadResult::Failed:
        setAsideDamaged(reason);
        return;
    case ReadResult::Ok:
        break;
    }
    std::map<std::string, Value, std::less<>> loaded;
    std::vector<std::string> dropped;
    if (!parseStore(text, loaded, reason, dropped)) {
        setAsideDamaged(reason);
        return;
    }
    values_ = std::move(loaded);
    if (!dropped.empty()) {
        std::string names;
        for (auto& d : dropped) names += (names.empty() ? "" : ", ") + d;
        const std::string head = "prefs: " + file_.string() + " holds entries that cannot be used: " + names;
        const fs::path aside = keepAside(head);
        if (!aside.empty()) {
            setAside_ = aside;
            Log::warning(head + "; kept the file aside as " + aside.string() + "; keeping the other " +
                         std::to_string(values_.size()) + (values_.size() == 1 ? " key" : " keys"));
        }
        // The file now holds only what the store holds.
        write();
        return;
    }
    Log::info("prefs: read " + file_.string() + " (" + std::to_string(values_.size()) +
              (values_.size() == 1 ? " key)" : " keys)"));
}

void FilePrefStore::removeLeftoverTemps() {
    // A write interrupted by a kill leaves its temp file ("<name>.tmp-XXXXXX"): a whole copy
    // of an older state that nothing reads.
    const std::string prefix = file_.filename().string() + ".tmp-";
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folderOf(file_), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0)
        Log::info("prefs: removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
                  " left by an interrupted write in " + folderOf(file_).string());
}

fs::path FilePrefStore::keepAside(const std::string& head) {
    for (int n = 1; n <= 10000; ++n) {
        fs::path aside = file_;
        aside += ".damaged-" + std::to_string(n);
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (errno != ENOENT) {
            Log::error(head + "; cannot check " + aside.string() + ": " + errnoText(errno));
            return {};
        }
        if (::rename(file_.c_str(), aside.c_str()) != 0) {
            Log::error(head + "; cannot keep it aside as " + aside.string() + ": " + errnoText(errno));
            return {};
        }
        syncFolder(folderOf(file_));  // best effort; the move itself already happened
        return aside;
    }
    Log::error(head + "; no free name to keep it aside");
    return {};
}

void FilePrefStore::setAsideDamaged(const std::string& reason) {
    values_.clear();
    const std::string head = "prefs: cannot use " + file_.string() + " (" + reason + ")";
    const fs::path aside = keepAside(head);
    if (aside.empty()) {
        Log::error(head + "; starting with an empty store");
        return;
    }
    setAside_ = aside;
    Log::warning(head + "; kept it aside as " + aside.string() + "; starting with an empty store");
}

void FilePrefStore::changed() { pending_ = true; }

void FilePrefStore::flush() {
    if (!pending_) return;
    // A failed write is not retried every frame: the next change tries again.
    pending_ = false;
    write();
}

void FilePrefStore::write() {
    ++writes_;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values_) {
        const std::string& key = entry.first;  // a named variable: clang 14 cannot capture a structured binding
        std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
    }
    std::string bytes;
    try {
        bytes = doc.dump(1, '\t', false);
    } catch (const nlohmann::json::type_error&) {
        Log::warning("prefs: a key or text for " + file_.string() +
                     " is not valid UTF-8; it is written with replacement characters");
        bytes = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    }
    bytes += '\n';

    const std::string error = replaceFile(file_, bytes);
    lastWriteOk_ = error.empty();
    if (!lastWriteOk_) {
        // Said once: a full disk would otherwise log every change.
        if (++failedWrites_ == 1)
            Log::error("prefs: cannot write " + file_.string() + ": " + error +
                       "; changes are kept in memory only until a write succeeds");
    } else if (failedWrites_ > 0) {
        Log::info("prefs: wrote " + file_.string() + " again after " + std::to_string(failedWrites_) +
                  (failedWrites_ == 1 ? " failed write" : " failed writes"));
        failedWrites_ = 0;
    }
}

// ---------------------------------------------------------------------------
// Preferences

namespace {
std::unique_ptr<PrefStore>& currentStore() {
    static std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
    return store;
}
}  // namespace

PrefStore& Preferences::store() { return *currentStore(); }

void Preferences::setStore(std::unique_ptr<PrefStore> store) {
    currentStore() = store ? std::move(store) : std::make_unique<MemoryPrefStore>();
}

}  // namespace engine
