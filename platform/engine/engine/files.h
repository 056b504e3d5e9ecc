#pragma once
// Reading and replacing the small files of the game (assets, the store, caches).
// A read opens without blocking and takes a regular file only, up to a size cap,
// so a FIFO, a device or a huge file at a path can neither hang nor exhaust the
// game. A replace writes a fresh temp file created exclusively beside the target
// and renames it over the target: a link at any name is never followed and a
// crash leaves the old or the new file, never a torn one.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class FileOp { Open, Read, Create, Write, Sync, Rename, Lock };

// For tests: the hook is asked before each of these operations and returns an
// errno to make it fail with, 0 to let it run. Null removes it.
using FileFault = std::function<int(FileOp, const std::filesystem::path&)>;
void setFileFault(FileFault fault);
// The injected errno for this operation, 0 when none.
int injectedFault(FileOp op, const std::filesystem::path& path);

std::string errnoText(int err);

enum class ReadStatus {
    Ok,
    Missing,     // nothing at the path (or a folder on the way is a file)
    Unreadable,  // it exists but cannot be opened or read (permission, I/O error)
    Unusable,    // not a regular file, or larger than the cap
};

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string reason;  // why, when not Ok: "cannot open it: Permission denied"
};

inline constexpr std::size_t kMaxAssetBytes = std::size_t{64} << 20;

FileRead readSmallFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxAssetBytes);

// Creates `file` exclusively (an existing name, a link included, fails with
// EEXIST, reported in `err`), writes the bytes and syncs them when asked; a
// failed attempt leaves nothing at the name. Empty on success, else why.
std::string createFile(const std::filesystem::path& file, std::string_view bytes, bool sync, int* err = nullptr);

// A fresh "<file>.tmp-XXXXXX" beside `file` holding the bytes; its name in `tmp`.
std::string writeTempFile(const std::filesystem::path& file, std::string_view bytes, bool sync, std::filesystem::path& tmp);

// Renames `tmp` over `file` and syncs the folder when asked; `tmp` is removed if
// the rename fails.
std::string renameOver(const std::filesystem::path& tmp, const std::filesystem::path& file, bool sync);

// writeTempFile, then renameOver. The folder must exist.
std::string replaceFile(const std::filesystem::path& file, std::string_view bytes, bool sync);

// Empty on success. A file system that cannot sync a folder is no failure.
std::string syncFolder(const std::filesystem::path& dir);

inline std::filesystem::path folderOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

}  // namespace engine
