#pragma once
// The television: a drop target with a picture state. "c1" shows the picture
// (0 off, 1 on, 2-4 the channels). Each switch selects its page and then sets
// the flag; none looks at the state it finds. isTrunOnState tells the level
// whether there is a picture to switch off, whatever the layout showed first.
#include "UIQuillor/UI_dianshiji_Base.h"
#include "level/props/drop_target.h"
#include "ui/controller.h"

namespace UIQuillor {

class UI_dianshiji : public UI_dianshiji_Base, public level::DropTargetHooks {
public:
    bool isTrunOnState = false;

    void stateBangding() { addDropTargetHooks(*this); }

    void trunOn() { show(1, true); }
    void trunOff() { show(0, false); }
    void trunOnTV1() { show(2, true); }
    void trunOnTV2() { show(3, true); }
    void trunOnTV3() { show(4, true); }

private:
    void show(int page, bool on) {
        m_c1->setSelectedIndex(page);
        isTrunOnState = on;
    }
};

}  // namespace UIQuillor
