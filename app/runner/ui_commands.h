#pragma once
// Runner commands that act on the UI root: taps, drags, and expectations on
// objects found by path ("**/BtnPause", "**/glistLevels/#6/btnLevel").
#include <memory>
#include <string>

#include "runner/runner.h"

namespace ui {
class Object;
}

namespace runner {

void addUiCommands(Runner& r);

// A PATH from the UI root: child names joined by '/'; "**" matches any depth
// (depth first, topmost first); "#N" is the N-th child. An object without a
// name is matched by its package item's name.
std::shared_ptr<ui::Object> findPath(const std::string& path);

// The UI tree below an object as text: names, kinds, visibility, pages.
std::string dumpTree(ui::Object& from);

}  // namespace runner
