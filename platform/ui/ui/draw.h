#pragma once
// Walks a tree in draw order (children by index, then sortingOrder), for renderers and dumps.
#include <functional>

#include "ui/object.h"

namespace ui {

// visit(object, depth) returns whether to descend into the object's children.
// Hidden objects are visited too (check displayed()); the start object is visited at depth 0.
void walkDrawOrder(Object& start, const std::function<bool(Object&, int depth)>& visit);

}  // namespace ui
