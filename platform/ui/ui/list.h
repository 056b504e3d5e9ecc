#pragma once
// A list lays its children out at once on every add, remove or visibility
// change (hidden children take no slot unless keepHiddenSlots), and reports item taps through
// onClickItem with context.data = the item (std::shared_ptr<ui::Object>). A
// click anywhere inside an item counts, also a click fired by code on the item.
#include <functional>
#include <string>

#include "ui/component.h"

namespace ui {

enum class ListLayout { Column, Row, FlowHorizontal, FlowVertical };

class List : public Component {
public:
    List();

    ListLayout layout() const { return layout_; }
    void setLayout(ListLayout l);
    float lineGap() const { return lineGap_; }      // between rows
    float columnGap() const { return columnGap_; }  // between columns
    void setSpacing(float columnGap, float lineGap);
    // Items per row (flow horizontal) or per column (flow vertical); 0 = by the list's size.
    int columnCount() const { return columnCount_; }
    void setColumnCount(int n);
    int lineCount() const { return lineCount_; }
    void setLineCount(int n);

    // Hidden children keep their slot (a slot waiting for an item still on its way).
    bool keepHiddenSlots() const { return keepHiddenSlots_; }
    void setKeepHiddenSlots(bool keep);

    // Fixed slots (row and column layouts): every child is scaled to fit its
    // slot, keeping its aspect, and centred in it, whatever its own size.
    // 0 x 0 (the default): each child takes its own size.
    Vec2 slotSize() const { return slot_; }
    void setSlotSize(float w, float h);

    void ensureLayout();
    EventListener& onClickItem() { return on(events::clickItem); }

    // Creates or disposes items from the end so that there are n, each made from
    // defaultItemUrl by the loader's content factory, then calls itemRenderer for each.
    void setNumItems(int n);
    int numItems() const { return numChildren(); }
    std::function<void(int, Object&)> itemRenderer;
    std::string defaultItemUrl;

    // Called when an item's click ran (by tap or by code).
    void itemClicked(Object& item, const EventContext& cause);

protected:
    void onChildAdded(Object& child) override;
    void onChildRemoved(Object& child) override;
    void onChildLayoutChanged(Object& child) override;
    void onSizeChanged() override;

private:
    ListLayout layout_ = ListLayout::Column;
    float lineGap_ = 0;
    float columnGap_ = 0;
    int columnCount_ = 0;
    int lineCount_ = 0;
    bool laying_ = false;
    bool keepHiddenSlots_ = false;
    Vec2 slot_;
};

}  // namespace ui
