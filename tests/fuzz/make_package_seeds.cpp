// Writes the seed inputs of the package target: one input per package folder
// given (every file in it; small packages only), and, for each item, one input with that item, the
// items it uses and the package's other files, so that most seeds are small.
// Usage: tailwag_fuzz_package_seeds OUT_DIR PACKAGE_DIR...
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ui/package_desc.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxWholeSeed = 64 * 1024;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeSeed(const fs::path& out, const fs::path& folder, const std::vector<fs::path>& files) {
    std::ostringstream seed;
    const std::string package = folder.filename().string();
    for (const auto& f : files) {
        std::string bytes = readFile(f);
        if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
        seed << "== " << package << "/" << fs::relative(f, folder).generic_string() << "\n" << bytes;
    }
    std::ofstream(out, std::ios::binary) << seed.str();
}

// The items an item builds: children and list entries made from items, and loader contents and icons by URL.
std::set<std::string> used(const ui::desc::PackageDesc& pkg, const ui::desc::ItemDesc& item) {
    std::set<std::string> names;
    auto byRef = [&](const std::string& ref) {
        if (ref.empty()) return;
        if (auto id = ui::desc::itemIdFromUrl(ref, pkg.id)) {
            if (auto* i = pkg.findItemById(*id)) names.insert(i->name);
        } else if (pkg.findItem(ref)) {
            names.insert(ref);
        }
    };
    byRef(item.button.icon);
    for (const auto& c : item.children) {
        byRef(c.item);
        if (c.loader) byRef(c.loader->url);
        if (c.list) {
            byRef(c.list->defaultItem);
            for (const auto& e : c.list->items) byRef(e.item);
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tailwag_fuzz_package_seeds OUT_DIR PACKAGE_DIR...\n";
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    for (int a = 2; a < argc; ++a) {
        const fs::path folder = fs::absolute(argv[a]);
        const std::string package = folder.filename().string();
        std::vector<fs::path> all;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) all.push_back(e.path());
        std::sort(all.begin(), all.end());
        // A whole large package would make every input as large: its items come one by one below.
        std::uintmax_t bytes = 0;
        for (const auto& f : all) bytes += fs::file_size(f);
        if (bytes <= kMaxWholeSeed) writeSeed(out / (package + ".pkg"), folder, all);

        std::vector<std::string> errors;
        auto pkg = ui::desc::loadPackage(folder, errors);
        if (!pkg) continue;  // a broken package is a seed as a whole only
        std::set<fs::path> itemFiles;
        for (const auto& item : pkg->items) itemFiles.insert(fs::absolute(item.file));
        std::vector<fs::path> shared;
        for (const auto& f : all)
            if (!itemFiles.count(f)) shared.push_back(f);
        for (const auto& item : pkg->items) {
            std::set<std::string> closure{item.name};
            std::vector<std::string> todo{item.name};
            while (!todo.empty()) {
                const auto* i = pkg->findItem(todo.back());
                todo.pop_back();
                if (!i) continue;
                for (const auto& n : used(*pkg, *i))
                    if (closure.insert(n).second) todo.push_back(n);
            }
            std::set<fs::path> files(shared.begin(), shared.end());
            for (const auto& n : closure)
                if (const auto* i = pkg->findItem(n)) files.insert(fs::absolute(i->file));
            writeSeed(out / (package + "-" + item.name + ".pkg"), folder, {files.begin(), files.end()});
        }
    }
    return 0;
}
