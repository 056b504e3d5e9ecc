/*
 * Boots the shell, then the levels, even when the entry name is empty.
 */
#include "game_boot.h"

#include "level/level_boot.h"
#include "shell/boot.h"

std::string bootGame(const std::filesystem::path& assets) {
    std::string entry = shell::boot(assets);
    level::boot();
    return entry;
}
