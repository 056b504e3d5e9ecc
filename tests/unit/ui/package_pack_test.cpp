// The packed form of a package: read in place of the package's files only
// while it is whole and matches them; otherwise the files are read (and a
// broken one reported) as if there were no packed form.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/files.h"
#include "package_test_support.h"
#include "ui/package_pack.h"

namespace {

namespace fs = std::filesystem;
using pkgtest::PackageTest;
using ui::desc::ItemDesc;
using ui::desc::PackageDesc;

// These tests compare a package read from its packed form with the same package read from its
// files by ui::desc::loadPackage. packedCopy makes a throwaway folder together with a matching
// packed form; a test then changes one of the two, adds the package and checks the items it gets.
// Which source was used shows only in the log, so PackedPackageTest collects the log lines next to
// the errors that the base fixture keeps. The roots and the packed folder are static settings of
// ui::Packages and must be set before the add.
std::string slurp(const fs::path& file) {
    return engine::readSmallFile(file).bytes;
}

// Replaces the whole file, byte for byte because of the binary mode. The stream is a temporary
// that closes at the end of the statement, so the file is complete when the caller goes on.
void spill(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the LevelDemo test package under root/assets, packed into root/packed as the
// build packs it; returns the copy's folder.
fs::path packedCopy(const fs::path& root) {
    // Starting from nothing lets a loop call this again with the same root without keeping the
    // damage of the previous round.
    fs::remove_all(root);
    const fs::path folder = root / "assets/packages/LevelDemo";
    fs::create_directories(root / "packed");
    fs::create_directories(folder.parent_path());
    fs::copy(fs::path(TAILWAG_TEST_DATA_DIR) / "packages/LevelDemo", folder, fs::copy_options::recursive);
    std::vector<std::string> errors;
    // The copy is loaded and packed, not the source folder, because the packed form is later
    // checked against the files beside it.
    auto original = ui::desc::loadPackage(folder, errors);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and the packing skipped.
    EXPECT_TRUE(original) << "the test package does not load";
    if (original) spill(root / "packed/LevelDemo.pack", ui::desc::packPackage(*original));
    return folder;
}

void expectSameItems(const std::vector<const ItemDesc*>& got, const PackageDesc& want) {
    // Guards the indexing below. It leaves only this helper, so the calling test carries on after
    // a mismatch in size.
    ASSERT_EQ(got.size(), want.items.size());
    for (std::size_t n = 0; n < got.size(); ++n) {
        SCOPED_TRACE(want.items[n].name);
        EXPECT_TRUE(*got[n] == want.items[n]);
        EXPECT_EQ(got[n]->file, want.items[n].file);
    }
}

// Keeps every log line, since the note that files were read in place of the packed form is not
// among the errors.
class PackedPackageTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        // The sink captures this, so TearDown has to remove it before the fixture object is
        // destroyed.
        sink_ = engine::Log::addSink([this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::removeSink(sink_);
        PackageTest::TearDown();
    }
    bool said(std::string_view part) const {
        for (auto& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines_;

private:
    int sink_ = 0;
};

TEST_F(PackedPackageTest, TheGamePackagesPackedHoldWhatTheirFilesGive) {
    for (const char* name : {"UIQuillor", "RulesFit"}) {
        SCOPED_TRACE(name);
        const fs::path folder = fs::path(TAILWAG_ASSETS_DIR) / "packages" / name;
        std::vector<std::string> errors;
        auto fromFiles = ui::desc::loadPackage(folder, errors);
        ASSERT_TRUE(fromFiles);
        std::string why;
        // Starts as true so that the check below proves readPacked cleared it.
        bool missing = true;
        auto packed = ui::desc::readPacked(ui::Packages::packedFolder() / (std::string(name) + ".pack"), folder, why, missing);
        ASSERT_TRUE(packed) << why;
        EXPECT_FALSE(missing);
        EXPECT_EQ(packed->header().id, fromFiles->id);
        EXPECT_EQ(packed->header().defaultFont, fromFiles->defaultFont);
        EXPECT_EQ(packed->header().branches, fromFiles->branches);
        ASSERT_EQ(packed->header().fonts.size(), fromFiles->fonts.size());
        for (std::size_t n = 0; n < fromFiles->fonts.size(); ++n)
            EXPECT_EQ(packed->header().fonts[n].family, fromFiles->fonts[n].family);

        // Drops lines from the direct reads and from the previous package, so that the check after
        // the add speaks only of this add.
        lines_.clear();
        ui::Package* pkg = ui::Packages::add(name);
        ASSERT_NE(pkg, nullptr) << allErrors();
        for (const auto& item : fromFiles->items) EXPECT_EQ(pkg->findItemById(item.id), pkg->findItem(item.name));
        expectSameItems(pkg->items(), *fromFiles);
        // Equal items alone would not show where they came from; the absence of this note shows
        // that the add used the packed form.
        EXPECT_FALSE(said("read from its files"));
    }
}

// One way to spoil a good pair of packed form and folder; make changes either of them in place. A
// packed form that is absent also has an empty note: the files are then read without a word about
// it.
struct Damage {
    const char* what;
    std::function<void(const fs::path& pack, const fs::path& folder)> make;
    const char* note;  // in the log line saying the files were read instead; empty: the form is used
};

TEST_F(PackedPackageTest, AFormThatIsDamagedOrNoLongerMatchesGivesWayToTheFiles) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("tailwag-pack-" + std::to_string(::getpid()));
    const auto append = [](const fs::path& file, const std::string& more) { spill(file, slurp(file) + more); };
    // Xor with 0x20 flips one bit, so the byte differs from before whatever it was. Setting byte 8
    // to 99 must give the version note, not the one about damage. The edits append only a newline,
    // which leaves the JSON meaning the same: a packed form has to match the files themselves, not
    // just their parsed content.
    const Damage cases[] = {
        {"whole", [](const fs::path&, const fs::path&) {}, ""},
        {"missing", [](const fs::path& pack, const fs::path&) { fs::remove(pack); }, ""},
        {"not a packed form", [](const fs::path& pack, const fs::path&) { spill(pack, "{}"); }, "not a packed package"},
        {"truncated", [](const fs::path& pack, const fs::path&) { spill(pack, slurp(pack).substr(0, 300)); }, "damaged"},
        {"a byte of its head changed",
         [](const fs::path& pack, const fs::path&) {
             std::string b = slurp(pack);
             b[40] ^= 0x20;
             spill(pack, b);
         },
         "damaged"},
        {"a byte of an item changed",
         [](const fs::path& pack, const fs::path&) {
             std::string b = slurp(pack);
             b[b.size() - 20] ^= 0x20;
             spill(pack, b);
         },
         "damaged"},
        {"cut short", [](const fs::path& pack, const fs::path&) { spill(pack, slurp(pack).substr(0, slurp(pack).size() - 1)); },
         "damaged"},
        {"another version",
         [](const fs::path& pack, const fs::path&) {
             std::string b = slurp(pack);
             b[8] = 99;
             spill(pack, b);
         },
         "made by another version"},
        {"an item edited", [&](const fs::path&, const fs::path& f) { append(f / "items/block.json", "\n"); },
         "'items/block.json' changed since it was made"},
        {"the table edited", [&](const fs::path&, const fs::path& f) { append(f / "levels.json", "\n"); },
         "'levels.json' changed since it was made"},
        {"an item added",
         [](const fs::path&, const fs::path& f) {
             spill(f / "items/Extra.json", R"({"id": "xtra1", "name": "Extra", "kind": "component", "size": [10, 10]})");
         },
         "'items' changed since it was made"},
        {"the table gone", [](const fs::path&, const fs::path& f) { fs::remove(f / "levels.json"); },
         "the package folder changed since it was made"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = packedCopy(root);
        const fs::path pack = root / "packed/LevelDemo.pack";
        c.make(pack, folder);

        // Without the reset, add would hand back the package of the previous case. The roots are
        // set after it and before the add that uses them.
        ui::Packages::reset();
        ui::Packages::setAssetsRoot(root / "assets");
        ui::Packages::setPackedFolder(root / "packed");
        lines_.clear();
        ui::Package* pkg = ui::Packages::add("LevelDemo");
        std::vector<std::string> errors;
        // The expected result is loaded from the folder as it is after the damage, so one
        // comparison fits all cases, including the one with an added item.
        auto now = ui::desc::loadPackage(folder, errors);
        if (!now) {
            EXPECT_EQ(pkg, nullptr);  // the files' own report, as without a packed form
            EXPECT_TRUE(logged("levels.json: template 'LevelView': cannot be read")) << allErrors();
        } else {
            ASSERT_NE(pkg, nullptr) << allErrors();
            expectSameItems(pkg->items(), *now);  // an item that does not read back is found out here
            // The qualified name is needed because the local vector errors hides the fixture's
            // method.
            EXPECT_TRUE(PackageTest::errors().empty()) << allErrors();
        }
        // Comes after the items were compared: damage inside an item is noticed only when that
        // item is read, so the note may not be there straight after the add.
        EXPECT_EQ(said("read from its files"), *c.note != '\0');
        if (*c.note) {
            EXPECT_TRUE(said(c.note)) << c.note;
        }
    }
    fs::remove_all(root);
}

// A scene change lets go of the descriptions made from a packed form; they are
// made again, the same, when next asked for. One read from its files keeps its own.
TEST_F(PackedPackageTest, ItemDescriptionsLetGoAreMadeAgainWhenAskedFor) {
    ui::Package* packed = ui::Packages::add("RulesFit");
    ASSERT_NE(packed, nullptr) << allErrors();
    // A copy, not a pointer, because the description itself is about to be let go.
    const ItemDesc before = *packed->findItem("UIAgeFit");
    // With no packed folder set, LevelDemo is read from its files, which gives one package of each
    // sort side by side.
    ui::Packages::setPackedFolder({});
    useTestPackages();
    ui::Package* fromFiles = ui::Packages::add("LevelDemo");
    ASSERT_NE(fromFiles, nullptr) << allErrors();
    const ItemDesc* kept = fromFiles->findItem("UILevel");

    ui::Packages::dropItemDescriptions();
    const ItemDesc* again = packed->findItem("UIAgeFit");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(*again == before);
    // Here the address must stay the same, while for the packed package only the content is
    // compared.
    EXPECT_EQ(fromFiles->findItem("UILevel"), kept);
    EXPECT_NE(ui::create("RulesFit", "UIAgeFit"), nullptr) << allErrors();
}

// The guarantee that matters: an item file broken after its package was packed
// is reported by file, item and field when the package is added.
TEST_F(PackedPackageTest, AnItemBrokenAfterPackingIsReportedAsEver) {
    const fs::path root = fs::temp_directory_path() / ("tailwag-pack-broken-" + std::to_string(::getpid()));
    const fs::path folder = packedCopy(root);
    std::string block = slurp(folder / "items/block.json");
    // Inserted right after the first brace, so the file stays valid JSON and the fault is the text
    // "high" as the value of alpha, not the syntax.
    block.insert(block.find('{') + 1, R"("alpha": "high", )");
    spill(folder / "items/block.json", block);

    ui::Packages::setAssetsRoot(root / "assets");
    ui::Packages::setPackedFolder(root / "packed");
    // Preloading meets the broken file first. That must neither use up the report nor leave behind
    // a package that add would return.
    ui::Packages::preload({"LevelDemo"});
    EXPECT_EQ(ui::Packages::add("LevelDemo"), nullptr);
    EXPECT_TRUE(logged("items/block.json: item 'block': ")) << allErrors();
    EXPECT_TRUE(logged("package 'LevelDemo' not added")) << allErrors();
    fs::remove_all(root);
}

}  // namespace
