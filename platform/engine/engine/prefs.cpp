#include "engine/prefs.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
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
                std::string& reason, std::vector<std::string>& dropped, std::vector<std::string>& droppedKeys) {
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
                droppedKeys.push_back(key);
                continue;
            }
            out.insert_or_assign(key, PrefStore::Value(static_cast<int>(v.get<std::int64_t>())));
        } else if (v.is_string() && !badKey) {
            if (repaired && v.get_ref<const std::string&>().find(kReplacement) != std::string::npos) {
                dropped.push_back("\"" + shortKey(key) + "\" (a text that is not valid UTF-8)");
                droppedKeys.push_back(key);
                continue;
            }
            out.insert_or_assign(key, PrefStore::Value(v.get<std::string>()));
        } else if (badKey) {
            dropped.push_back("a key that is not valid UTF-8");
        } else {
            dropped.push_back("\"" + shortKey(key) + "\" (" + describe(v) + ", neither an integer nor a text)");
            droppedKeys.push_back(key);
        }
    }
    return true;
}

// The JSON of the whole store, as written; `replaced` when a key or text was not
// valid UTF-8 and went out with replacement characters.
std::string storeBytes(const std::map<std::string, PrefStore::Value, std::less<>>& values, bool& replaced) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;  // a named variable: clang 14 cannot capture a structured binding
        std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
    }
    std::string bytes;
    try {
        bytes = doc.dump(1, '\t', false);
    } catch (const nlohmann::json::type_error&) {
        replaced = true;
        bytes = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    }
    bytes += '\n';
    return bytes;
}

std::string keysText(std::size_t n) { return std::to_string(n) + (n == 1 ? " key" : " keys"); }

}  // namespace

// An exclusive lock on "<file>.lock", held while a store of this process uses the
// folder. Stores of one process share it (a relaunch makes the new store before the
// old one goes); another process finds it taken.
class FolderLock {
public:
    enum class Result { Held, Busy, NoFolder, Failed };

    static Result take(const fs::path& path, std::shared_ptr<FolderLock>& out, std::string& why) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == ENOENT) return Result::NoFolder;
            why = "cannot open " + path.string() + ": " + errnoText(errno);
            return Result::Failed;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            why = "cannot examine " + path.string() + ": " + errnoText(errno);
            ::close(fd);
            return Result::Failed;
        }
        const Key key{st.st_dev, st.st_ino};
        std::lock_guard guard(mutex());
        if (auto it = held().find(key); it != held().end())
            if (auto present = it->second.lock()) {
                ::close(fd);
                out = std::move(present);
                return Result::Held;
            }
        int err = injectedFault(FileOp::Lock, path);
        if (err == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) err = errno;
        if (err != 0) {
            ::close(fd);
            if (err == EWOULDBLOCK) return Result::Busy;
            why = "cannot lock " + path.string() + ": " + errnoText(err);
            return Result::Failed;
        }
        out = std::shared_ptr<FolderLock>(new FolderLock(fd, key));
        held()[key] = out;
        return Result::Held;
    }

    ~FolderLock() {
        std::lock_guard guard(mutex());
        if (auto it = held().find(key_); it != held().end() && it->second.expired()) held().erase(it);
        ::close(fd_);  // and with it the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    using Key = std::pair<dev_t, ino_t>;
    FolderLock(int fd, Key key) : fd_(fd), key_(key) {}
    // Never destroyed: the game's store goes at exit, after other statics.
    static std::mutex& mutex() {
        static auto* m = new std::mutex;
        return *m;
    }
    static std::map<Key, std::weak_ptr<FolderLock>>& held() {
        static auto* h = new std::map<Key, std::weak_ptr<FolderLock>>;
        return *h;
    }
    int fd_;
    Key key_;
};

// The writer thread: one state waits at most (a newer one replaces it), results
// go back to the main thread in order.
class FilePrefStore::Writer {
public:
    explicit Writer(FilePrefStore& store) : store_(store), thread_([this] { run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // False when it replaced a state still waiting (whose result then never comes).
    bool hand(Values state, std::uint64_t handOver) {
        bool fresh = false;
        {
            std::lock_guard lock(mutex_);
            fresh = !waiting_.has_value();
            waiting_ = std::move(state);
            waitingHandOver_ = handOver;
        }
        wake_.notify_one();
        return fresh;
    }
    std::vector<Outcome> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(done_, {});
    }
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !waiting_ && !writing_; });
    }
    // Until the hand-over `n`, or a later one that replaced it, is written.
    void waitFinished(std::uint64_t n) {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this, n] { return finished_ >= n; });
    }
    // Waits for the write under way only, and takes back a state still waiting
    // (true then): the caller writes a newer one itself, without a hand-off.
    bool settle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !writing_; });
        if (waiting_) finished_ = waitingHandOver_;  // the caller's write covers it
        return std::exchange(waiting_, std::nullopt).has_value();
    }

private:
    void run() {
        for (;;) {
            Values state;
            std::uint64_t handOver = 0;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
                if (!waiting_) return;
                state = std::move(*waiting_);
                handOver = waitingHandOver_;
                waiting_.reset();
                writing_ = true;
            }
            Outcome o = store_.write(state);
            o.handOver = handOver;
            {
                std::lock_guard lock(mutex_);
                done_.push_back(std::move(o));
                finished_ = handOver;
                writing_ = false;
            }
            idle_.notify_all();
        }
    }

    FilePrefStore& store_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Values> waiting_;
    std::uint64_t waitingHandOver_ = 0;
    std::uint64_t finished_ = 0;  // the last hand-over written (or taken back)
    bool writing_ = false;
    bool stop_ = false;
    std::vector<Outcome> done_;
    std::thread thread_;  // last: starts once the rest is made
};

namespace {
// The lock's file, beside the store's.
fs::path lockPath(const fs::path& file) {
    fs::path path = file;
    path += ".lock";
    return path;
}
}  // namespace

FilePrefStore::FilePrefStore(fs::path file, Clock clock) : file_(std::move(file)), clock_(std::move(clock)) { load(); }

FilePrefStore::~FilePrefStore() {
    sync();
    writer_.reset();
}

double FilePrefStore::now() const { return clock_ ? clock_() : Runtime::get().realTime(); }

void FilePrefStore::load() {
    std::string why;
    switch (FolderLock::take(lockPath(file_), lock_, why)) {
    case FolderLock::Result::Held:
        // Temp files are another writer's while that one may still run: removed only under the lock.
        removeLeftoverTemps();
        break;
    case FolderLock::Result::NoFolder:  // nothing to guard yet: taken at the first write
        break;
    case FolderLock::Result::Busy:
        stopSaving("another game is running on " + folderOf(file_).string());
        break;
    case FolderLock::Result::Failed:
        // Without a lock the store still saves, as it would on a file system without locks.
        lockFailed_ = true;
        Log::warning("prefs: " + why + "; a second game on this folder would not be noticed");
        break;
    }
    FileRead read = readSmallFile(file_, kMaxFileBytes);
    switch (read.status) {
    case ReadStatus::Missing:
        Log::info("prefs: no file at " + file_.string() + " yet, starting with an empty store");
        return;
    case ReadStatus::Unreadable:
        // Moving it aside or writing over it could lose progress that a fixed permission brings back.
        stopSaving("cannot read " + file_.string() + " (" + read.reason + ")");
        return;
    case ReadStatus::Unusable:
        setAsideDamaged(read.reason);
        return;
    case ReadStatus::Ok:
        break;
    }
    Values loaded;
    std::vector<std::string> dropped;
    std::string reason;
    if (!parseStore(read.bytes, loaded, reason, dropped, droppedKeys_)) {
        droppedKeys_.clear();
        setAsideDamaged(reason);
        return;
    }
    values_ = std::move(loaded);
    if (dropped.empty()) {
        written_ = values_;
        Log::info("prefs: read " + file_.string() + " (" + keysText(values_.size()) + ")");
        return;
    }
    for (auto& d : dropped) droppedText_ += (droppedText_.empty() ? "" : ", ") + d;
    droppedText_ = "prefs: " + file_.string() + " holds entries that cannot be used: " + droppedText_ +
                   "; keeping the other " + keysText(values_.size());
    if (!notSaving_.empty()) {
        Log::warning(droppedText_ + "; the file is left as it is");
        return;
    }
    // The file is rewritten at once with only what the store holds, after a copy of it is kept aside.
    original_ = std::move(read.bytes);
    apply(write(values_));
    if (original_)
        Log::warning(droppedText_ + "; the file stays as it is until a copy of it is kept aside and it is rewritten");
}

void FilePrefStore::stopSaving(std::string why) {
    if (!notSaving_.empty()) return;
    notSaving_ = std::move(why);
    Log::error("prefs: " + notSaving_ + "; progress will not be saved in this run");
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

fs::path FilePrefStore::keepCopyAside(std::string& why) {
    for (int n = 1; n <= 10000; ++n) {
        fs::path aside = file_;
        aside += ".damaged-" + std::to_string(n);
        int err = 0;
        why = createFile(aside, *original_, true, &err);
        if (why.empty()) {
            syncFolder(folderOf(file_));  // best effort: the rename over the file syncs it again
            return aside;
        }
        if (err != EEXIST) return {};
    }
    why = "no free name to keep " + file_.string() + " aside";
    return {};
}

void FilePrefStore::setAsideDamaged(const std::string& reason) {
    values_.clear();
    const std::string head = "prefs: cannot use " + file_.string() + " (" + reason + ")";
    if (!notSaving_.empty()) {
        Log::warning(head + "; starting with an empty store, the file left as it is");
        return;
    }
    for (int n = 1; n <= 10000; ++n) {
        fs::path aside = file_;
        aside += ".damaged-" + std::to_string(n);
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (errno != ENOENT) {
            Log::error(head + "; cannot check " + aside.string() + ": " + errnoText(errno) +
                       "; starting with an empty store");
            return;
        }
        if (::rename(file_.c_str(), aside.c_str()) != 0) {
            Log::error(head + "; cannot keep it aside as " + aside.string() + ": " + errnoText(errno) +
                       "; starting with an empty store");
            return;
        }
        syncFolder(folderOf(file_));  // best effort; the move itself already happened
        setAside_ = aside;
        Log::warning(head + "; kept it aside as " + aside.string() + "; starting with an empty store");
        return;
    }
    Log::error(head + "; no free name to keep it aside; starting with an empty store");
}

void FilePrefStore::changed() { dirty_ = true; }

void FilePrefStore::flush() {
    collect();
    if (!notSaving_.empty()) return;
    const bool retry = failed_ && inFlight_ == 0;
    if (!dirty_ && !retry) return;
    // A failed write is tried again at a bounded pace, not every frame.
    if (failedWrites_ > 0 && now() < retryAt_) return;
    handOver();
}

void FilePrefStore::sync() {
    // The last write is made here, once the writer is out of the way: a quit
    // waits for no thread to be woken.
    bool takenBack = false;
    if (writer_ && writer_->settle()) {
        takenBack = true;
        --inFlight_;
    }
    collect();
    // Whatever was handed over is written by now, or by the write below.
    done_ = handed_;
    if (!notSaving_.empty() || !(dirty_ || failed_ || takenBack)) return;
    dirty_ = false;
    failed_ = false;
    apply(write(values_));
}

void FilePrefStore::waitForWrites() {
    if (writer_) writer_->waitIdle();
    collect();
}

std::uint64_t FilePrefStore::flushMark() {
    flush();
    return handed_;
}

bool FilePrefStore::writtenUpTo(std::uint64_t mark) {
    collect();
    return done_ >= mark;
}

void FilePrefStore::waitUntilWritten(std::uint64_t mark) {
    collect();
    if (done_ >= mark || !writer_) return;
    writer_->waitFinished(mark);
    collect();
}

void FilePrefStore::handOver() {
    dirty_ = false;
    failed_ = false;
    if (!writer_) writer_ = std::make_unique<Writer>(*this);
    // A copy: the frames go on changing the store while it is written.
    if (writer_->hand(values_, ++handed_)) ++inFlight_;
}

void FilePrefStore::collect() {
    if (!writer_) return;
    for (const Outcome& o : writer_->take()) {
        --inFlight_;
        done_ = std::max(done_, o.handOver);
        apply(o);
    }
}

void FilePrefStore::apply(const Outcome& o) {
    if (o.busy) {
        stopSaving("another game is running on " + folderOf(file_).string());
        return;
    }
    if (!o.lockTrouble.empty())
        Log::warning("prefs: " + o.lockTrouble + "; a second game on this folder would not be noticed");
    if (o.replacedBadUtf8)
        Log::warning("prefs: a key or text for " + file_.string() +
                     " is not valid UTF-8; it is written with replacement characters");
    if (!o.aside.empty()) {
        setAside_ = o.aside;
        Log::warning(droppedText_ + "; kept the file aside as " + o.aside.string());
    }
    if (o.tried) ++writes_;
    lastWriteOk_ = o.error.empty();
    if (!lastWriteOk_) {
        failed_ = true;
        retryAt_ = now() + kRetryAfter;
        // Said once: a full disk would otherwise log every retry.
        if (++failedWrites_ == 1)
            Log::error("prefs: cannot write " + file_.string() + ": " + o.error +
                       "; changes are kept in memory only until a write succeeds");
        return;
    }
    failed_ = false;
    if (failedWrites_ > 0) {
        Log::info("prefs: wrote " + file_.string() + " again after " + std::to_string(failedWrites_) +
                  (failedWrites_ == 1 ? " failed write" : " failed writes"));
        failedWrites_ = 0;
    }
}

FilePrefStore::Outcome FilePrefStore::write(const Values& state) {
    Outcome o;
    // A write that changes no key is no write.
    if (!original_ && written_ && *written_ == state) return o;
    o.tried = true;
    const fs::path dir = folderOf(file_);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        o.error = "cannot create the folder " + dir.string() + ": " + ec.message();
        return o;
    }
    if (!lock_ && !lockFailed_) {
        std::string why;
        switch (FolderLock::take(lockPath(file_), lock_, why)) {
        case FolderLock::Result::Held:
        case FolderLock::Result::NoFolder:
            break;
        case FolderLock::Result::Busy:  // another game took the folder first
            o.tried = false;
            o.busy = true;
            return o;
        case FolderLock::Result::Failed:
            lockFailed_ = true;
            o.lockTrouble = why;
            break;
        }
    }
    const std::string bytes = storeBytes(state, o.replacedBadUtf8);
    if (!original_) {
        o.error = replaceFile(file_, bytes, true);
    } else {
        // At every moment the original or its copy aside holds what the player had.
        fs::path tmp;
        o.error = writeTempFile(file_, bytes, true, tmp);
        if (o.error.empty()) {
            o.aside = keepCopyAside(o.error);
            if (o.aside.empty()) {
                ::unlink(tmp.c_str());
            } else {
                original_.reset();
                o.error = renameOver(tmp, file_, true);
            }
        }
    }
    if (o.error.empty()) written_ = state;
    return o;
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
