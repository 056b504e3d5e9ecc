// The compact description: a child made from an item takes the item's kind,
// and children that name a third of their parent but no position are laid out
// inside it without overlapping (tests/data/packages/Placed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package_test_support.h"
#include "ui/button.h"
#include "ui/component.h"
#include "ui/package_desc.h"

namespace {

using namespace ui::desc;

struct Rect {
    double x0, y0, x1, y1;
};

Rect boxOf(const PackageDesc& pkg, const ChildDesc& c) {
    Vec2 size = c.size ? *c.size : (c.item.empty() ? Vec2{100, 100} : pkg.findItem(c.item)->size);
    double w = size.x * c.scale.x, h = size.y * c.scale.y;
    double x = c.xy.x - (c.pivotAsAnchor ? c.pivot.x * w : 0), y = c.xy.y - (c.pivotAsAnchor ? c.pivot.y * h : 0);
    return {x, y, x + w, y + h};
}

TEST(PackageCompact, ChildrenOfAPartAreLaidOutInsideItWithoutOverlap) {
    std::vector<std::string> errors;
    auto pkg = loadPackage(std::string(TAILWAG_TEST_DATA_DIR) + "/packages/Placed", errors);
    ASSERT_TRUE(pkg) << (errors.empty() ? "" : errors[0]);
    const ItemDesc& scene = *pkg->findItem("Scene");
    const double third = scene.size.x / 3;
    const char* parts[] = {"left", "middle", "right"};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(parts[p]);
        std::vector<std::pair<std::string, Rect>> boxes;
        for (const ChildDesc& c : scene.children)
            if (c.part == parts[p]) boxes.push_back({c.name, boxOf(*pkg, c)});
        ASSERT_GE(boxes.size(), 2u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Rect& a = boxes[i].second;
            EXPECT_TRUE(a.x0 >= third * p && a.x1 <= third * (p + 1) && a.y0 >= 0 && a.y1 <= scene.size.y) << boxes[i].first;
            for (std::size_t k = i + 1; k < boxes.size(); ++k) {
                const Rect& b = boxes[k].second;
                EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << boxes[i].first << " / " << boxes[k].first;
            }
        }
    }
    // In order, row by row, clear of what stands there already; a pivot used as anchor is honoured.
    EXPECT_EQ(scene.findChild("cup")->xy.x, 312);
    EXPECT_EQ(scene.findChild("cup")->xy.y, 0);
    EXPECT_EQ(scene.findChild("book")->xy.x, 312);
    EXPECT_EQ(scene.findChild("book")->xy.y, 112);
    EXPECT_EQ(scene.findChild("lamp")->xy.x, 1280 + 60);
    EXPECT_EQ(scene.findChild("lamp")->xy.y, 40);
    // A child without a part keeps the origin.
    EXPECT_EQ(scene.findChild("bg")->xy.x, 0);
    EXPECT_EQ(scene.findChild("door")->kind, ChildKind::Button);
}

class PackageCompactBuild : public pkgtest::PackageTest {};

TEST_F(PackageCompactBuild, ABuiltObjectStandsWhereTheLoaderPlacedIt) {
    useTestPackages();
    ASSERT_NE(ui::Packages::add("Placed"), nullptr) << allErrors();
    auto scene = std::dynamic_pointer_cast<ui::Component>(ui::create("Placed", "Scene"));
    ASSERT_TRUE(scene);
    auto door = std::dynamic_pointer_cast<ui::Button>(scene->getChild("door"));
    ASSERT_TRUE(door);
    EXPECT_FLOAT_EQ(door->x(), 1280 + 120 + 8);
    EXPECT_FLOAT_EQ(door->width(), 150);
}

}  // namespace
