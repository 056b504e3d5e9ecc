#pragma once
// The record of the item whose drag started last: what a return or the
// trash's No needs to build it again. Overwritten at each drag start.
#include <memory>
#include <string>

namespace ui {
class Object;
}

class ConstValueManager {
public:
    static ConstValueManager& inst();

    // The dragged backpack item. Kept alive (though disposed) so that its
    // package and name stay readable after the drag started.
    std::shared_ptr<ui::Object> clickItem2Data;
    std::string clickItem2DataTypeString;  // its package item
    std::string clickItem2DataNameString;  // its name, the item identity
};
