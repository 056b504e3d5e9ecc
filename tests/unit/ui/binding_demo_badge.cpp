/*
 * Runs the generated step first so the fields exist, then records that they do and shows the count
 * 7.
 */
#include "binding_demo_badge.h"

#include "ui/leaves.h"
#include "ui/text.h"

namespace BindDemo {

void UI_Badge::onConstruct() {
    UI_Badge_Base::onConstruct();
    ++constructCalls;
    fieldsSetAtConstruct = m_star != nullptr && m_count != nullptr;
    setCount(7);
}

void UI_Badge::setCount(int n) {
    if (m_count) m_count->setText(std::to_string(n));
}

}  // namespace BindDemo
