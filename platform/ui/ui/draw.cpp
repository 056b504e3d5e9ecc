/*
 * Visits an object before its children, recursively; a false from visit skips that object's
 * subtree but not its siblings.
 */
#include "ui/draw.h"

#include "ui/component.h"

namespace ui {

namespace {
void walk(Object& o, int depth, const std::function<bool(Object&, int)>& visit) {
    if (!visit(o, depth)) return;
    if (auto* c = dynamic_cast<Component*>(&o))
        for (auto& child : c->childrenInDrawOrder()) walk(*child, depth + 1, visit);
}
}  // namespace

void walkDrawOrder(Object& start, const std::function<bool(Object&, int depth)>& visit) {
    if (visit) walk(start, 0, visit);
}

}  // namespace ui
