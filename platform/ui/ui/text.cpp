/*
 * Stores each property only while the object is not disposed; a late call is silently ignored.
 * String arguments are copied into members, so the caller's buffer need not outlive the call.
 */
#include "ui/text.h"

namespace ui {

TextField::TextField() : Object(Kind::Text) {}
TextField::TextField(Kind kind) : Object(kind) {}

void TextField::setText(std::string_view text) {
    if (!isDisposed()) text_ = text;
}
void TextField::setFont(std::string_view font) {
    if (!isDisposed()) font_ = font;
}
void TextField::setFontSize(float size) {
    if (!isDisposed()) fontSize_ = size;
}
void TextField::setColor(Color c) {
    if (!isDisposed()) color_ = c;
}
void TextField::setAlign(HAlign a) {
    if (!isDisposed()) align_ = a;
}
void TextField::setVerticalAlign(VAlign a) {
    if (!isDisposed()) valign_ = a;
}
void TextField::setSingleLine(bool on) {
    if (!isDisposed()) singleLine_ = on;
}

TextInput::TextInput() : TextField(Kind::TextInput) {}
void TextInput::setPrompt(std::string_view p) {
    if (!isDisposed()) prompt_ = p;
}

}  // namespace ui
