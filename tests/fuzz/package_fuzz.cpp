// UI packages: any bytes as a set of package files; every package in it loaded
// and validated, and every item of an accepted package built through its
// generated binding class (the game's packages and the test demo package are
// bound), its controllers driven through every page, its transitions played,
// a press, move and release on it, then disposed. Each accepted package is
// then packed, and added again from its packed form with the same items.
//
// Input: files, each starting with a line "== <Package>/<path in the package
// folder>" followed by its bytes up to the next such line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BindDemo/BindDemoBinder.h"
#include "RulesFit/RulesFitBinder.h"
#include "UIQuillor/UIQuillorBinder.h"
#include "fuzz_support.h"
#include "ui/component.h"
#include "ui/controller.h"
#include "ui/package.h"
#include "ui/package_pack.h"
#include "ui/root.h"
#include "ui/transition.h"

namespace {

// Only accepted files count towards this bound on the disk work of one input; blocks dropped for
// their path do not.
constexpr std::size_t kMaxFiles = 400;

// The path is a copy, but bytes points into the fuzzer's own buffer, so a File must not outlive
// the input call that made it.
struct File {
    std::string path;
    std::string_view bytes;
};

// A path stays inside the scratch folder: plain names, no "." or "..".
bool safePath(std::string_view p) {
    if (p.empty() || p.size() > 200 || p.front() == '/' || p.back() == '/') return false;
    std::size_t start = 0;
    int depth = 0;
    // The last part sets start to size + 1, which ends the loop; since a trailing slash was
    // refused above, no empty part is met there.
    while (start <= p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || ++depth > 4) return false;
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == '.';
            if (!ok) return false;
        }
        start = end + 1;
    }
    // Two to four parts pass: "A/b.json" does, a bare "A" does not. The caller relies on the slash
    // this guarantees when it cuts out the package name.
    return depth >= 2;
}

// "== A/x\nhi\n== B/y\n" gives A/x with "hi\n" and B/y with no bytes: the newline before a header
// belongs to the body above it.
std::vector<File> splitFiles(std::string_view in) {
    std::vector<File> files;
    std::size_t pos = 0;
    while (pos < in.size() && files.size() < kMaxFiles) {
        // Runs only for text before the first header, since each later round starts at a header or
        // at the end of the input.
        if (in.compare(pos, 3, "== ") != 0) {
            std::size_t next = in.find("\n== ", pos);
            if (next == std::string_view::npos) break;
            pos = next + 1;
            continue;
        }
        std::size_t eol = in.find('\n', pos);
        std::string_view path = in.substr(pos + 3, eol == std::string_view::npos ? std::string_view::npos : eol - pos - 3);
        std::size_t body = eol == std::string_view::npos ? in.size() : eol + 1;
        std::size_t next = in.find("\n== ", body);
        std::size_t bodyEnd = next == std::string_view::npos ? in.size() : next + 1;
        // A refused path drops its body too, and the scan goes on with the next header.
        if (safePath(path)) files.push_back({std::string(path), in.substr(body, bodyEnd - body)});
        pos = bodyEnd;
    }
    return files;
}

void exercise(const std::shared_ptr<ui::Object>& object) {
    auto& root = ui::root();
    if (auto c = std::dynamic_pointer_cast<ui::Component>(object)) {
        for (int i = 0; i < c->numControllers(); ++i) {
            auto controller = c->controllerAt(i);
            for (int page = 0; page < controller->pageCount(); ++page) {
                controller->setSelectedIndex(page);
                root.update(0.1);
            }
        }
        for (int i = 0; i < c->numTransitions(); ++i) {
            auto t = c->transitionAt(i);
            t->play();
            // One second of play in four steps; the stop then ends a transition that is longer or
            // repeats.
            for (int step = 0; step < 4; ++step) root.update(0.25);
            t->stop();
        }
    }
    root.addChild(object);
    const ui::Vec2 centre = object->localToRoot({object->width() / 2, object->height() / 2});
    root.pointerDown(0, centre);
    // The release follows the move away from the centre, so an unscaled item under 60 wide gets it
    // beyond its right edge.
    root.pointerMove(0, {centre.x + 30, centre.y + 10});
    root.pointerUp(0, {centre.x + 30, centre.y + 10});
    root.update(0.1);
    object->dispose();
    // The caller still holds the object here, so this update runs with it disposed but not yet
    // freed.
    root.update(0.1);
}

}  // namespace

// libFuzzer calls this once before the first input, so the binding classes are registered before
// any item is created.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    UIQuillor::UIQuillorBinder::BindAll();
    RulesFit::RulesFitBinder::BindAll();
    BindDemo::BindDemoBinder::BindAll();
    return 0;
}

// Two rounds over the same packages: from loose files, exercised and packed, then from the packs,
// compared with what the first round read. A broken promise aborts through fuzz::check; the return
// value is always 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const auto files = splitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    if (files.empty()) return 0;
    const auto assets = fuzz::freshFolder("assets");
    std::vector<std::string> packages;
    std::error_code ec;
    for (const File& f : files) {
        const auto target = assets / "packages" / f.path;
        std::filesystem::create_directories(target.parent_path(), ec);
        // Paths can clash: after "A/x", "A/x/y" finds a file where it needs a folder, and in the
        // reverse order "A/x" is already a folder. The later one is skipped. A repeated path
        // overwrites the earlier file.
        if (ec || std::filesystem::is_directory(target, ec)) continue;
        fuzz::writeFile(target, f.bytes);
        const std::string package = f.path.substr(0, f.path.find('/'));
        if (std::find(packages.begin(), packages.end(), package) == packages.end()) packages.push_back(package);
    }

    // Packages and root are shared by the whole process, so each input starts by resetting them.
    ui::Packages::reset();
    ui::root().reset();
    ui::Packages::setAssetsRoot(assets);
    std::vector<ui::Package*> added;
    for (const auto& name : packages)
        if (ui::Package* p = ui::Packages::add(name)) added.push_back(p);
    const auto packed = fuzz::freshFolder("packed");
    // Copies of the descriptions, because the second round needs them after the packages in added
    // have been reset.
    std::vector<ui::desc::PackageDesc> read;
    for (ui::Package* p : added) {
        const std::string packageName = p->name();
        for (const auto* item : p->items())
            if (auto object = ui::create(packageName, item->name)) exercise(object);
        read.push_back(p->description());
        fuzz::writeFile(packed / (packageName + ".pack"), ui::desc::packPackage(read.back()));
    }
    ui::root().reset();
    ui::Packages::reset();
    ui::Packages::setAssetsRoot(assets);
    ui::Packages::setPackedFolder(packed);
    for (const auto& want : read) {
        std::string why;
        bool missing = false;
        // Reading the pack directly tests it apart from the add below, as the loose files still
        // lie under assets.
        fuzz::check(ui::desc::readPacked(packed / (want.name + ".pack"), want.folder, why, missing).has_value(),
                    "a package packed reads back");
        ui::Package* again = ui::Packages::add(want.name);
        fuzz::check(again != nullptr, "a packed package is added");
        const auto items = again->items();
        // Must come before the loop, which indexes both lists with one n; a mismatch aborts here.
        // Items are compared by position, so their order has to survive packing too.
        fuzz::check(items.size() == want.items.size(), "a packed package has every item");
        for (std::size_t n = 0; n < items.size(); ++n)
            fuzz::check(*items[n] == want.items[n] && items[n]->file == want.items[n].file, "a packed item is the item read");
    }
    ui::Packages::reset();
    return 0;
}
