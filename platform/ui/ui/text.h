/*
 * Holds the text, font, size, colour and alignment state of a field, plus a prompt for inputs. The
 * getters still answer with the last stored values after disposal, because only the setters check
 * for it.
 */
#pragma once
// Text fields and text inputs.
#include <string>
#include <string_view>

#include "ui/object.h"

namespace ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class TextField : public Object {
public:
    TextField();

    // The reference shows later setText() changes and must not outlive the field.
    const std::string& text() const { return text_; }
    void setText(std::string_view text);  // nothing on a disposed field
    const std::string& font() const { return font_; }  // "" = the default font
    void setFont(std::string_view font);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    Color color() const { return color_; }
    void setColor(Color c);
    HAlign align() const { return align_; }
    void setAlign(HAlign a);
    VAlign verticalAlign() const { return valign_; }
    void setVerticalAlign(VAlign a);
    // One line: never wrapped, shrunk to fit its box instead.
    bool singleLine() const { return singleLine_; }
    void setSingleLine(bool on);

protected:
    // Lets a subclass pass its own Kind to Object, as TextInput does.
    explicit TextField(Kind kind);

private:
    std::string text_;
    std::string font_;
    float fontSize_ = 24;
    Color color_{0, 0, 0, 255};
    HAlign align_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    bool singleLine_ = false;
};

class TextInput : public TextField {
public:
    TextInput();
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string_view p);

private:
    std::string prompt_;
};

}  // namespace ui
