/*
 * Reads small files whole and replaces files through a temporary one, with a hook that can make
 * most of the system calls fail on demand. A replacement runs writeTempFile, then renameOver,
 * which ends in syncFolder when syncing is asked, so the bytes reach the disk before the name
 * points at them. The writing functions return an empty string for success and a reason otherwise;
 * readSmallFile reports through FileRead instead.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;

namespace {

// The mutex guards the pointer, not the hook's run. Shared ownership keeps a hook alive while one
// thread calls it and another replaces it.
struct FaultState {
    std::mutex mutex;
    std::shared_ptr<const FileFault> fault;
};

// Never destroyed: a store written at exit asks it after other statics are gone.
FaultState& faults() {
    static auto* s = new FaultState;
    return *s;
}

// Sole owner of a descriptor, closed on every early return; a negative value means none. The
// destructor ignores close errors, so writers close by hand through release().
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Leaves -1 behind, so the destructor cannot close the same number again after it has been
    // reused.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Runs the operation unless a fault is injected; -1 with errno set either way on failure.
template <class F>
auto guarded(FileOp op, const fs::path& path, F&& f) -> decltype(f()) {
    // The real call is skipped when the hook names an error. Reads and writes retry on EINTR and
    // ask the hook again, so a hook must not return EINTR forever.
    if (int err = injectedFault(op, path)) {
        errno = err;
        return -1;
    }
    return f();
}

// Whole multiples of 1048576 print as MiB: 67108864 gives "64 MiB", 1000 gives "1000 bytes".
std::string bytesText(std::size_t n) {
    if (n % (std::size_t{1} << 20) == 0) return std::to_string(n >> 20) + " MiB";
    return std::to_string(n) + " bytes";
}

// Writes all bytes and syncs when asked; empty on success.
std::string writeAll(int fd, const fs::path& path, std::string_view bytes, bool sync) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered: if 6 of 10 go through, the next pass offers 4
        // from offset 6.
        ssize_t n = guarded(FileOp::Write, path, [&] { return ::write(fd, bytes.data() + done, bytes.size() - done); });
        if (n < 0) {
            if (errno == EINTR) continue;
            return "cannot write " + path.string() + ": " + errnoText(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (sync && guarded(FileOp::Sync, path, [&] { return ::fsync(fd); }) != 0)
        return "cannot sync " + path.string() + ": " + errnoText(errno);
    return {};
}

}  // namespace

void setFileFault(FileFault fault) {
    auto& s = faults();
    std::lock_guard lock(s.mutex);
    // An operation that has already copied the old hook may still run it after this returns.
    s.fault = fault ? std::make_shared<const FileFault>(std::move(fault)) : nullptr;
}

int injectedFault(FileOp op, const fs::path& path) {
    std::shared_ptr<const FileFault> fault;
    {
        auto& s = faults();
        std::lock_guard lock(s.mutex);
        // Copied under the lock and called outside it, so a hook may itself use these functions
        // without deadlocking on the mutex.
        fault = s.fault;
    }
    return fault ? (*fault)(op, path) : 0;
}

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// The status moves from Missing through Unusable to Ok, which is set only at end of file. Every
// failure returns with bytes empty, so partial content never reaches the caller.
FileRead readSmallFile(const fs::path& file, std::size_t maxBytes) {
    FileRead r;
    // O_NONBLOCK: a FIFO at the path must not hang the reader.
    Fd fd(guarded(FileOp::Open, file, [&] { return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }));
    if (fd.get() < 0) {
        // ENOTDIR: a folder on the way is a file, so nothing is there.
        if (errno == ENOENT || errno == ENOTDIR) return r;
        r.status = ReadStatus::Unreadable;
        r.reason = "cannot open it: " + errnoText(errno);
        return r;
    }
    struct stat st {};
    // Examines the open descriptor, not the path, so the file checked is the one read even if the
    // name is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) {
        r.status = ReadStatus::Unreadable;
        r.reason = "cannot examine it: " + errnoText(errno);
        return r;
    }
    // Preset for the type and size failures below; a failed read overrides it with Unreadable.
    r.status = ReadStatus::Unusable;
    if (!S_ISREG(st.st_mode)) {
        r.reason = "it is not a regular file";
        return r;
    }
    const std::string tooLarge = "it is larger than " + bytesText(maxBytes);
    // A file of exactly maxBytes is accepted.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        r.reason = tooLarge;
        return r;
    }
    r.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = guarded(FileOp::Read, file, [&] { return ::read(fd.get(), buf, sizeof buf); });
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = ReadStatus::Unreadable;
            r.reason = "cannot read it: " + errnoText(errno);
            r.bytes.clear();
            return r;
        }
        // Reads to end of file instead of trusting st_size, since some files, such as those in
        // /proc, report 0 yet have content.
        if (n == 0) break;
        r.bytes.append(buf, static_cast<std::size_t>(n));
        // A file that grows while it is read.
        if (r.bytes.size() > maxBytes) {
            r.reason = tooLarge;
            r.bytes.clear();
            return r;
        }
    }
    r.status = ReadStatus::Ok;
    return r;
}

std::string createFile(const fs::path& file, std::string_view bytes, bool sync, int* err) {
    if (err) *err = 0;
    Fd fd(guarded(FileOp::Create, file, [&] {
        // Mode 0600 gives access to the owner alone.
        return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }));
    // Nothing is unlinked here: the name may belong to a file that was already there.
    if (fd.get() < 0) {
        if (err) *err = errno;
        return "cannot create " + file.string() + ": " + errnoText(errno);
    }
    std::string why = writeAll(fd.get(), file, bytes, sync);
    // Some file systems report a failed write only at close, so its result counts. release() comes
    // first, so Fd does not close it again.
    if (why.empty() && ::close(fd.release()) != 0) why = "cannot close " + file.string() + ": " + errnoText(errno);
    if (!why.empty()) {
        if (err) *err = errno;
        ::unlink(file.c_str());
    }
    return why;
}

// Sets tmp on success only, and the caller then owns that file. It sits in the target's folder
// because rename cannot cross file systems.
std::string writeTempFile(const fs::path& file, std::string_view bytes, bool sync, fs::path& tmp) {
    const fs::path dir = folderOf(file);
    std::string name = (dir / (file.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp creates with O_EXCL: a name that exists, a link included, is never opened.
    const fs::path pattern = name;
    // The hook is given the pattern, copied beforehand because mkostemp overwrites the six X's in
    // name. Later write and sync faults see the final name.
    Fd fd(guarded(FileOp::Create, pattern, [&] { return ::mkostemp(name.data(), O_CLOEXEC); }));
    if (fd.get() < 0) return "cannot create a temporary file in " + dir.string() + ": " + errnoText(errno);
    std::string why = writeAll(fd.get(), name, bytes, sync);
    if (why.empty() && ::close(fd.release()) != 0) why = "cannot close " + name + ": " + errnoText(errno);
    if (!why.empty()) {
        ::unlink(name.c_str());
        return why;
    }
    tmp = name;
    return {};
}

std::string renameOver(const fs::path& tmp, const fs::path& file, bool sync) {
    if (guarded(FileOp::Rename, file, [&] { return ::rename(tmp.c_str(), file.c_str()); }) != 0) {
        // The message is built before unlink, which can change errno.
        std::string why = "cannot rename the temporary file over " + file.string() + ": " + errnoText(errno);
        ::unlink(tmp.c_str());
        return why;
    }
    // Syncing the folder makes the rename itself durable. If that fails, a reason is returned
    // although the new file is already in place.
    return sync ? syncFolder(folderOf(file)) : std::string{};
}

std::string replaceFile(const fs::path& file, std::string_view bytes, bool sync) {
    fs::path tmp;
    std::string why = writeTempFile(file, bytes, sync, tmp);
    // Whichever step fails removes the temporary file itself, so no cleanup is needed here.
    return why.empty() ? renameOver(tmp, file, sync) : why;
}

std::string syncFolder(const fs::path& dir) {
    // A folder can only be opened for reading, which is enough for fsync. This open does not pass
    // through the hook.
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return "cannot open the folder " + dir.string() + " to sync it: " + errnoText(errno);
    // Some file systems cannot sync a folder; they say so with EINVAL.
    if (guarded(FileOp::Sync, dir, [&] { return ::fsync(fd.get()); }) != 0 && errno != EINVAL && errno != ENOTSUP)
        return "cannot sync the folder " + dir.string() + ": " + errnoText(errno);
    return {};
}

}  // namespace engine
