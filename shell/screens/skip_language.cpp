/*
 * Picks one of five scene-set texts by the current language's name and writes it to the label
 * once, at start.
 */
#include "shell/screens/skip_language.h"

#include "engine/widgets.h"
#include "shell/language.h"

void SkipLanguage::applyFields(const engine::FieldReader& f) {
    chinese = f.text("chinese", chinese);
    japan = f.text("japan", japan);
    english = f.text("english", english);
    traditionalChinese = f.text("traditionalChinese", traditionalChinese);
    korean = f.text("korean", korean);
}

void SkipLanguage::onStart() {
    auto* label = object().get<engine::TextLabel>();
    if (!label) return;
    const std::string& lang = Language::Instance().currentLanguage;
    // Names are compared exactly; one outside these five leaves the label with the text it already
    // has.
    if (lang == "Chinese") label->setText(chinese);
    else if (lang == "Japan") label->setText(japan);
    else if (lang == "English") label->setText(english);
    else if (lang == "TraditionalChinese") label->setText(traditionalChinese);
    else if (lang == "Korean") label->setText(korean);
}
