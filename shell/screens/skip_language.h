#pragma once
// Localises one text of the engine's own UI (the TextLabel of the same
// object) from five texts set in the scene.
#include <string>

#include "engine/object.h"

class SkipLanguage : public engine::Component {
public:
    std::string chinese;
    std::string japan;
    std::string english;
    std::string traditionalChinese;
    std::string korean;

    void applyFields(const engine::FieldReader& f) override;
    void onStart() override;
};
