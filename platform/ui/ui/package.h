#pragma once
// UI packages: loading them by name from <assets root>/packages/<Name>/, the
// settings that apply to everything created from them (branch, string source,
// fonts), and building objects from their items.
//
// Building an object (create, createFromUrl, and through them loaders and
// lists): find the item; instantiate the class registered for its URL (see
// registry.h), else the kind's default class; build the children (each one
// completely, its own onConstruct included), then the controllers, then the
// transitions, in package order; set the gears and each controller's initial
// page (no page actions run); call onConstruct(); start the auto-play
// transitions. Texts come from the string source by key, else from the
// package (the current branch's variant where there is one).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/object.h"
#include "ui/package_desc.h"
#include "ui/package_pack.h"

namespace pugi {
class xml_document;
}

namespace ui {

class Package {
public:
    // A package read from its folder: every item is there.
    explicit Package(desc::PackageDesc description);
    // A package from its packed form: an item's description is made when first asked for.
    explicit Package(desc::PackedPackage packed);

    const std::string& id() const { return header_.id; }
    const std::string& name() const { return header_.name; }
    const desc::ItemDesc* findItem(std::string_view name) const;
    const desc::ItemDesc* findItemById(std::string_view id) const;
    std::string url(const desc::ItemDesc& item) const { return header_.url(item); }
    // Every item, by name (all of them are made).
    std::vector<const desc::ItemDesc*> items() const;
    // The package's own fields (name, id, fonts, branches), without the items.
    const desc::PackageDesc& header() const { return header_; }
    // The whole description, every item in it (tests and tools; made once).
    const desc::PackageDesc& description() const;
    // Lets go of the item descriptions made from the packed form; they are made
    // again when next asked for. Packages read from their files keep theirs.
    void dropItems();

private:
    const desc::ItemDesc* itemAt(std::size_t n) const;
    void readFilesInstead(const std::string& why) const;

    struct Slot {
        std::string name;
        std::string id;
        mutable std::unique_ptr<const desc::ItemDesc> item;  // made once, never moved
    };
    desc::PackageDesc header_;
    std::vector<Slot> slots_;             // by name
    std::vector<std::size_t> byId_;       // slot numbers by id
    mutable std::optional<desc::PackedPackage> packed_;
    mutable std::unique_ptr<desc::PackageDesc> whole_;
};

class Packages {
public:
    // The folder that holds packages/<Name>/ (default: "assets" in the working directory).
    static void setAssetsRoot(std::filesystem::path root);
    static const std::filesystem::path& assetsRoot();

    // Loads and validates the package. Adding a package that is already added
    // keeps the one present. A broken package is reported (file, item, field)
    // through the error log and nothing is added: the result is nullptr.
    // The package's packed form <folder>/<Name>.pack is read instead of the
    // package's files while it matches them (default: the build's; empty: never).
    static Package* add(std::string_view name);
    static void setPackedFolder(std::filesystem::path folder);
    static const std::filesystem::path& packedFolder();
    // Reads the packed form of these packages now, or, where there is none that
    // matches, starts reading and validating their files on a thread of their
    // own, so that the reading overlaps other start-up work; add() takes what was
    // read (and reports its problems) when it comes. Only the files are read there.
    static void preload(const std::vector<std::string>& names);
    // Objects built earlier stay valid; ids and URLs are the same when the
    // package is added again.
    static void remove(std::string_view name);
    static Package* find(std::string_view name);
    // Package::dropItems on every package, unless an object is being built
    // (a scene change: the next scene asks for its own items).
    static void dropItemDescriptions();
    static Package* findById(std::string_view id);
    static std::vector<Package*> all();

    // "主干" (or "") is the trunk; otherwise a branch name such as "English".
    static void setBranch(std::string_view branch);
    static const std::string& branch();

    // The UI strings: a "resources" root of "string" elements, each with a
    // "name" attribute (the text's key) and the text as content. Replaces the
    // previous source; objects created afterwards take their texts from it.
    // Returns false (and logs) for a document without that root.
    static bool setStringSource(const pugi::xml_document& document);
    static bool setStringSourceText(std::string_view xml);
    static void setStrings(std::map<std::string, std::string, std::less<>> strings);
    static void clearStringSource();
    static std::optional<std::string> lookupString(std::string_view key);

    // Makes `alias` a name of the font `fontName` (a package font or a system
    // font family). Registrations stay for the whole run.
    static void registerFont(std::string_view fontName, std::string_view alias);
    // The font of texts that name none. Until set, the first added package's default.
    static void setDefaultFont(std::string_view fontName);
    static std::string defaultFont();
    // Follows aliases and package fonts down to a font family ("" = the default font).
    static std::string fontFamily(std::string_view font);

    // Back to the start state: no packages, trunk, no strings, no fonts (tests).
    static void reset();
};

// The runtime picture of a description, and a caption's text in the current
// language (its trunk text on the trunk).
std::shared_ptr<const Picture> pictureOf(const desc::PictureDesc& picture);
std::string captionText(const desc::CaptionDesc& caption);

// Builds an object of a package item; nullptr (and an error log) when the
// package or item is unknown or the item does not fit its binding class.
std::shared_ptr<Object> create(std::string_view packageName, std::string_view itemName);
// "ui://" + package id + item id.
std::shared_ptr<Object> createFromUrl(std::string_view url);

}  // namespace ui
