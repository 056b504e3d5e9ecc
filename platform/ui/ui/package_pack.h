#pragma once
// The packed form of a package: what loadPackage made of a valid package
// folder, written at build time, so that a start reads one file instead of
// parsing and checking every item file, and builds an item's description only
// when the item is first asked for.
//
// The form names the files it was made from, and the folders that hold them,
// with their sizes and times; it stands in for the folder only while every one
// of them is unchanged (a folder's time changes when a file in it is added,
// removed or renamed). Otherwise (or when the form is
// missing, of another version or damaged) the caller reads the folder itself.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/package_desc.h"

namespace ui::desc {

// The form of a package that loadPackage read without a problem (its sources filled).
std::string packPackage(const PackageDesc& package);

class PackedPackage {
public:
    // The package without its items (name, id, fonts, branches, folder).
    const PackageDesc& header() const { return header_; }
    std::size_t size() const { return entries_.size(); }
    const std::string& name(std::size_t n) const { return entries_[n].name; }
    const std::string& id(std::size_t n) const { return entries_[n].id; }
    // The n-th item by name, read from the file now; nullopt, with the reason,
    // when its bytes are not the ones written.
    std::optional<ItemDesc> item(std::size_t n, std::string& why) const;

    struct File;

private:
    friend std::optional<PackedPackage> readPacked(const std::filesystem::path& file, const std::filesystem::path& folder,
                                                   std::string& why, bool& missing);
    struct Entry {
        std::string name;
        std::string id;
        std::size_t offset = 0;
        std::size_t length = 0;
        std::uint64_t hash = 0;
    };
    PackageDesc header_;
    std::vector<Entry> entries_;  // sorted by name
    std::shared_ptr<const File> file_;  // kept open: a form replaced meanwhile is not this one
};

// The form in `file` standing for the package folder `folder` (only its head
// is read here); nullopt with the reason when it is missing (`missing` set),
// damaged, of another version, or no longer matches the folder.
std::optional<PackedPackage> readPacked(const std::filesystem::path& file, const std::filesystem::path& folder, std::string& why,
                                        bool& missing);

}  // namespace ui::desc
