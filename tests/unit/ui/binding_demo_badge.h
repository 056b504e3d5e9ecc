#pragma once
// A hand-written class extending a generated binding: the package item
// "Badge" of the test package BindDemo names this header as its extension, so
// the generator writes UI_Badge_Base and the binder registers UI_Badge.
#include <string>

#include "BindDemo/UI_Badge_Base.h"

namespace BindDemo {

class UI_Badge : public UI_Badge_Base {
public:
    void onConstruct() override;
    void setCount(int n);

    // What the hand-written step saw: the generated fields are filled first.
    bool fieldsSetAtConstruct = false;
    int constructCalls = 0;
};

}  // namespace BindDemo
