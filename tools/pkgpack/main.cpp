// tailwag_pkgpack OUT PACKAGE_FOLDER: writes the packed form of a package
// (ui/package_pack.h) after reading it with the game's validating reader; a
// package with any problem gets no packed form and fails the build.
#include <fstream>
#include <iostream>
#include <sstream>

#include "ui/package_pack.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tailwag_pkgpack OUT.pack PACKAGE_FOLDER\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::vector<std::string> errors;
    auto pkg = ui::desc::loadPackage(argv[2], errors);
    if (!pkg) {
        for (const auto& e : errors) std::cerr << e << "\n";
        std::cerr << "tailwag_pkgpack: " << argv[2] << ": not packed (" << errors.size() << " problems)\n";
        std::filesystem::remove(out);
        return 1;
    }
    const std::string bytes = ui::desc::packPackage(*pkg);
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    const auto temp = out.string() + ".new";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            std::cerr << "tailwag_pkgpack: cannot write " << temp << "\n";
            return 1;
        }
    }
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        std::cerr << "tailwag_pkgpack: cannot write " << out << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
