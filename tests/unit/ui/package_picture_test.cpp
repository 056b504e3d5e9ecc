// Pictures and captions in a package description: the row form and the cast
// laid out in the frame, and the faults a package author can make, reported by
// file, item and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/package_desc.h"

namespace {

namespace fs = std::filesystem;
using namespace ui::desc;

// These tests write a small package to a temporary folder, load it with loadPackage and look at
// the description or the errors, without building any UI object. Folder does the writing, loading
// and removing, always with a single item file. This default manifest gives the package the branch
// English and a cast of two: sister is a bare glyph, tv a full picture with its own frame and
// shape. One test follows how cast members are placed in a frame; the other loads descriptions
// with one fault each.
const char* kManifest = R"({"name": "Pics", "id": "pics", "branches": ["English"],
  "cast": {"sister": "👧", "tv": {"frame": [2, 1], "glyphs": "📺 ✨", "shape": "round", "color": "#222"}}})";

// Owns the package on disk for as long as it lives. The folder name depends only on the seed and
// the running test, so two of these alive in the same test would share a folder and the second
// would wipe the first.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("tailwag-pics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    explicit Folder(const std::string& item, const char* manifest = kManifest) {
        fs::remove_all(dir);
        fs::create_directories(dir / "Pics" / "items");
        std::ofstream(dir / "Pics" / "package.json") << manifest;
        std::ofstream(dir / "Pics" / "items" / "Thing.json") << item;
    }
    ~Folder() { fs::remove_all(dir); }
    // Reads the files at each call and adds any faults to errors.
    std::optional<PackageDesc> load(std::vector<std::string>& errors) const { return loadPackage(dir / "Pics", errors); }
};

TEST(PackagePictures, RowsAndCastAreLaidOutInTheFrame) {
    Folder f(R"({"id": "t1", "name": "Thing", "kind": "component", "size": [120, 120], "picture": "@sister 📚",
      "caption": {"Chinese": "姐姐", "English": "sister"},
      "children": [{"name": "set", "kind": "image", "picture": "@tv"},
                   {"name": "mirror", "kind": "image", "picture": {"frame": [2, 2], "glyphs": [{"glyph": "@tv", "at": [1, 1], "size": 1, "flip": true}]}},
                   {"name": "panel", "kind": "image", "picture": {"shape": "round", "color": "#ffffff88"}}]})");
    std::vector<std::string> errors;
    auto pkg = f.load(errors);
    ASSERT_TRUE(pkg) << (errors.empty() ? "" : errors[0]);
    const ItemDesc& item = *pkg->findItem("Thing");
    ASSERT_TRUE(item.picture);
    // Each entry of a row takes a cell one unit wide: two entries give a frame of 2 by 1, with
    // centres at x = 0.5 and 1.5 and y = 0.5. @sister is replaced by its glyph.
    EXPECT_EQ(item.picture->frame, (Vec2{2, 1}));
    ASSERT_EQ(item.picture->glyphs.size(), 2u);
    EXPECT_EQ(item.picture->glyphs[0].glyph, "👧");
    EXPECT_EQ(item.picture->glyphs[1].at, (Vec2{1.5, 0.5}));
    EXPECT_EQ(item.caption->at("English"), "sister");
    // One cast member alone is that picture, its shape included.
    const auto& set = *item.findChild("set")->picture;
    EXPECT_EQ(set.frame, (Vec2{2, 1}));
    EXPECT_EQ(set.shape, "round");
    ASSERT_EQ(set.glyphs.size(), 2u);
    // Placed by its centre and height, mirrored as a whole.
    const auto& mirror = item.findChild("mirror")->picture->glyphs;
    ASSERT_EQ(mirror.size(), 2u);
    // The tv picture is 2 by 1 with glyphs at x = 0.5 and 1.5. Placed with its centre at (1, 1)
    // and height 1, it keeps its scale and spans x from 0 to 2. The flip mirrors it about x = 1,
    // so 📺 moves from 0.5 to 1.5 and ✨ from 1.5 to 0.5, and the glyph itself is marked as flipped.
    EXPECT_EQ(mirror[0].glyph, "📺");
    EXPECT_DOUBLE_EQ(mirror[0].at.x, 1.5);
    EXPECT_DOUBLE_EQ(mirror[1].at.x, 0.5);
    EXPECT_DOUBLE_EQ(mirror[0].size, 1);
    EXPECT_TRUE(mirror[0].flip);
    // A plain shape is a picture of no glyphs.
    const auto& panel = *item.findChild("panel")->picture;
    EXPECT_TRUE(panel.glyphs.empty());
    EXPECT_EQ(panel.shape, "round");
}

TEST(PackagePictures, FaultsAreReportedByItemAndField) {
    // The expected text is a part of the report and includes the path to the field, with index and
    // name for a child, as in children[0]:a.picture. In the last case the item is sound and the
    // fault is in the manifest.
    struct Case {
        const char* item;
        const char* manifest;
        const char* expected;  // in the one error line
    } cases[] = {
        {R"({"id": "t1", "name": "Thing", "kind": "image", "size": [1, 1], "caption": {"Chinese": "狗"}})", kManifest,
         "item 'Thing': caption: no text for English"},
        {R"({"id": "t1", "name": "Thing", "kind": "image", "size": [1, 1], "caption": {"Chinese": "狗", "English": ""}})", kManifest,
         "caption.English: empty caption"},
        {R"({"id": "t1", "name": "Thing", "kind": "image", "size": [1, 1], "caption": {"Chinese": "狗", "English": "dog", "Klingon": "x"}})",
         kManifest, "caption.Klingon: unknown language"},
        {R"({"id": "t1", "name": "Thing", "kind": "component", "size": [1, 1], "children": [{"name": "a", "kind": "image", "picture": "@cat"}]})",
         kManifest, "children[0]:a.picture: '@cat' is not in the package's cast"},
        {R"({"id": "t1", "name": "Thing", "kind": "image", "size": [1, 1], "picture": {"glyphs": "🐕", "shape": "star"}})", kManifest,
         "picture.shape: 'star' is not one of"},
        {R"({"id": "t1", "name": "Thing", "kind": "image", "size": [1, 1], "picture": ""})", kManifest,
         "picture: a picture needs at least one glyph"},
        {R"({"id": "t1", "name": "Thing", "kind": "image", "size": [1, 1], "picture": {"color": "#fff"}})", kManifest,
         "picture.glyphs: a picture needs at least one glyph, or a shape"},
        {R"({"id": "t1", "name": "Thing", "kind": "image", "size": [1, 1]})",
         R"({"name": "Pics", "id": "pics", "cast": {"a": "🐕", "b": "@a"}})", "cast.b: a cast picture cannot name another"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Made inside the loop, so its folder is removed before the next case writes to the same
        // path.
        Folder f(c.item, c.manifest);
        std::vector<std::string> errors;
        EXPECT_FALSE(f.load(errors));
        // One fault must give exactly one line, with no follow-up reports. It is fatal because
        // errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + " / " + errors.back());
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

}  // namespace
