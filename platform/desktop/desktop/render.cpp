/*
 * Turns the UI tree and the engine's widgets into a flat list of draw items, back to front, and
 * paints that list either through an SDL renderer or straight into a surface's pixels with pixman.
 * The collect functions write the list; Painter scales it to the output, leaves out what is
 * covered, and draws shapes, text lines and emoji glyphs from caches stamped with the number of
 * the paint that last used them. repaint() and finish() redraw only a limited area. Layout checks
 * and screenshots run the same list through the same painter.
 */
#include "desktop/render.h"

#include <SDL_ttf.h>
#include <pixman.h>
#include <png.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "desktop/fonts.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "ui/button.h"
#include "ui/leaves.h"
#include "ui/list.h"
#include "ui/loader.h"
#include "ui/package.h"
#include "ui/root.h"
#include "ui/text.h"

namespace desktop {

// Applies this transform first and `o` after it. A point goes to x' = a x + c y + tx, y' = b x + d
// y + ty, so this one's offset is carried through `o` as well: a shift by (6, 6) followed by a
// doubling with offset (10, 0) gives a scale of 2 and an offset of (2 * 6 + 10, 2 * 6) = (22, 12).
Affine Affine::then(const Affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx,
            o.b * tx + o.d * ty + o.ty};
}

// The root of the area factor, one number even for uneven scales: 2 across and 8 down give 4. The
// absolute value keeps it positive for a flipped transform.
float Affine::scale() const { return std::sqrt(std::abs(a * d - b * c)); }

namespace {

struct KindLook {
    SDL_Color fill, stroke, text;
};
// Muted, distinct colours: pictures blue, clips green, loaders sand, bare components lavender, buttons amber.
constexpr KindLook kImage{{197, 216, 236, 255}, {143, 170, 200, 255}, {40, 56, 77, 255}};
constexpr KindLook kMovie{{201, 228, 202, 255}, {140, 186, 143, 255}, {35, 70, 40, 255}};
constexpr KindLook kLoader{{238, 224, 200, 255}, {196, 170, 128, 255}, {85, 64, 32, 255}};
constexpr KindLook kComponent{{221, 214, 236, 255}, {167, 154, 196, 255}, {58, 48, 84, 255}};
constexpr KindLook kButton{{247, 213, 160, 255}, {214, 165, 96, 255}, {90, 58, 18, 255}};
constexpr KindLook kComic{{246, 206, 190, 255}, {214, 150, 128, 255}, {92, 44, 28, 255}};
constexpr SDL_Color kPressedShade{40, 30, 10, 60};

// What an object hands down to its children. It is passed by value while collecting, so that a
// change made for one child does not reach its siblings.
struct Style {
    float alpha = 1;
    bool grayed = false;
};

// Greyed colours keep 15 parts in 100 of themselves and take 85 of their brightness. The button
// fill (247, 213, 160) has a brightness of 217 and becomes (221, 216, 208). The alpha is scaled
// apart from that, so that a greyed object can fade too.
SDL_Color look(SDL_Color c, const Style& s) {
    if (s.grayed) {
        auto y = static_cast<int>(0.3 * c.r + 0.59 * c.g + 0.11 * c.b);
        auto mix = [&](Uint8 v) { return static_cast<Uint8>((v * 15 + y * 85) / 100); };
        c = {mix(c.r), mix(c.g), mix(c.b), c.a};
    }
    c.a = static_cast<Uint8>(std::lround(c.a * std::clamp(s.alpha, 0.0f, 1.0f)));
    return c;
}

SDL_Color toSdl(ui::Color c) { return {c.r, c.g, c.b, c.a}; }

// An affine transform is fixed by where it sends three points. The images of the origin and of the
// two unit points, less the origin's, are the two axes; the origin's image is the offset. This
// takes in position, scale, turn and pivot without knowing how the object stores them.
Affine localOf(const ui::Object& o) {
    ui::Vec2 p0 = o.localToParent({0, 0});
    ui::Vec2 px = o.localToParent({1, 0});
    ui::Vec2 py = o.localToParent({0, 1});
    return {px.x - p0.x, px.y - p0.y, py.x - p0.x, py.y - p0.y, p0.x, p0.y};
}

void box(DrawList& out, const Affine& m, float w, float h, const KindLook& k, const Style& s, float radius = 10) {
    DrawItem it;
    it.type = DrawItem::Type::Shape;
    it.shape = DrawItem::Shape::RoundRect;
    it.m = m;
    it.w = w;
    it.h = h;
    // Held to half of each side, so that the corner arcs never overlap: a box 12 wide gets a
    // radius of 6 at most.
    it.radius = std::min({radius, w / 2, h / 2});
    it.fill = look(k.fill, s);
    it.stroke = look(k.stroke, s);
    out.push_back(std::move(it));
}

// Adds words centred in the box, shrunk to fit, or left out altogether when they do not fit even
// at the smallest size. `maxSize` has to be at least 8, the lower bound of the clamp below.
void caption(DrawList& out, const Affine& m, float w, float h, const std::string& text, SDL_Color color,
             const Style& s, float maxSize = 22) {
    if (text.empty() || w < 4 || h < 4) return;
    DrawItem it;
    it.type = DrawItem::Type::Text;
    it.m = m.then(Affine{});
    // A little padding inside the box.
    const float pad = std::min(6.0f, std::min(w, h) * 0.1f);
    // The shift comes before `m`, so it is in the box's own units and follows its turn and scale.
    it.m = Affine{1, 0, 0, 1, pad, pad}.then(m);
    it.w = w - 2 * pad;
    it.h = h - 2 * pad;
    it.text = text;
    // The size to begin with, which layout() may still shrink: 40 high gives 18, 100 high gives
    // the limit of 22, and 10 high gives 8, since 4.5 is raised to the lower bound.
    it.size = std::clamp(std::min(maxSize, h * 0.45f), 8.0f, maxSize);
    it.halign = 1;
    it.valign = 1;
    it.fit = true;
    // A placeholder's caption is a hint: better none than a cut one.
    it.omitUnfit = true;
    it.color = look(color, s);
    out.push_back(std::move(it));
}

// What a loader without content shows of the item its "ui://" URL names.
struct UrlLook {
    // The package branch the entry was made under. urlLook() makes the entry anew when the current
    // branch is another one, as the item's picture and words may then differ.
    std::string branch;
    std::shared_ptr<const ui::Picture> picture;
    std::string caption, label;
};

// Looks are worked out once for each url and kept. The reference stays good while other urls are
// added, as map entries do not move, but a later call for the same url after a change of branch
// overwrites what it points to.
const UrlLook& urlLook(const std::string& url) {
    static std::map<std::string, UrlLook, std::less<>> looks;
    auto it = looks.find(url);
    if (it != looks.end() && it->second.branch == ui::Packages::branch()) return it->second;
    UrlLook l;
    l.branch = ui::Packages::branch();
    auto slash = url.find_last_of("/");
    l.label = slash == std::string::npos ? url : url.substr(slash + 1);
    // The search goes on after a hit. Should several packages know the id, the last one's label
    // stands, while its picture and caption replace earlier ones only where it has them.
    for (auto* pkg : ui::Packages::all()) {
        if (auto id = ui::desc::itemIdFromUrl(url, pkg->id())) {
            if (auto* item = pkg->findItemById(*id)) {
                l.label = item->label.empty() ? item->name : item->label;
                if (item->picture) l.picture = ui::pictureOf(*item->picture);
                if (item->caption) l.caption = ui::captionText(*item->caption);
            }
        }
    }
    return looks[url] = std::move(l);
}

bool picturesDrawn() { return FontBook::shared().emoji() != nullptr; }

bool hasLooks(const ui::Object& o) { return o.picture() || !o.caption().empty(); }
// Its picture and caption instead of the placeholder; without the emoji face a
// picture falls back to the labelled placeholder.
bool showsLooks(const ui::Object& o) { return hasLooks(o) && (!o.picture() || picturesDrawn()); }
const std::string& placeholderWords(const ui::Object& o) { return o.caption().empty() ? o.label() : o.caption(); }

// A picture's glyphs in the box, its frame fitted and centred, over its shape.
void picture(DrawList& out, const Affine& m, float w, float h, const ui::Picture& p, const Style& style) {
    if (w <= 0 || h <= 0) return;
    if (p.shape != ui::Picture::Shape::None && p.color.a > 0) {
        DrawItem it;
        it.shape = p.shape == ui::Picture::Shape::Ellipse ? DrawItem::Shape::Ellipse
                   : p.shape == ui::Picture::Shape::Round ? DrawItem::Shape::RoundRect
                                                          : DrawItem::Shape::Rect;
        it.m = m;
        it.w = w;
        it.h = h;
        it.radius = std::min({16.0f, w / 4, h / 4});
        it.fill = look(toSdl(p.color), style);
        out.push_back(std::move(it));
    }
    if (p.w <= 0 || p.h <= 0) return;
    // The largest scale at which the frame fits both ways, with the rest split evenly. A 2 x 2
    // frame in a box of 200 x 100 gets k = 50, ox = 50 and oy = 0.
    const float k = std::min(w / p.w, h / p.h);
    const float ox = (w - p.w * k) / 2, oy = (h - p.h * k) / 2;
    for (const auto& g : p.glyphs) {
        const float cell = g.size * k;
        if (cell < 1 || g.alpha <= 0) continue;
        const float r = g.rotation * std::numbers::pi_v<float> / 180;
        const float cs = std::cos(r), sn = std::sin(r), fx = g.flip ? -1.0f : 1.0f;
        // About the cell's centre: flipped, then turned, then put in place.
        const float cx = ox + g.x * k, cy = oy + g.y * k;
        Affine local{cs * fx, sn * fx, -sn, cs, 0, 0};
        // The offset is chosen so that the cell's middle lands on (cx, cy) whatever the turn or
        // flip. Flipped but not turned, a cell of 50 about x = 100 gets tx = 125: its left edge
        // goes to 125, its right edge to 75 and its middle to 100.
        local.tx = cx - (local.a * cell / 2 + local.c * cell / 2);
        local.ty = cy - (local.b * cell / 2 + local.d * cell / 2);
        DrawItem it;
        it.type = DrawItem::Type::Glyph;
        it.m = local.then(m);
        it.w = cell;
        it.h = cell;
        it.text = g.glyph;
        // An emoji brings its own colours, so only the alpha of this white is used when the glyph
        // is drawn. Half an alpha from the style and half from the glyph make 64.
        it.color = {255, 255, 255, static_cast<Uint8>(std::lround(255 * std::clamp(style.alpha * g.alpha, 0.0f, 1.0f)))};
        // Greying cannot go through look() here, since the colours are in the glyph's pixels;
        // resampled() washes them when it makes the copy.
        it.gray = style.grayed;
        out.push_back(std::move(it));
    }
}

// Glyphs separated by spaces, each in a square cell, left to right.
ui::Picture rowPicture(const std::string& glyphs) {
    ui::Picture p;
    // The width counts the cells found, and each glyph is centred in its own: "a b" puts them at
    // 0.5 and 1.5 and ends with a width of 2. Runs of spaces add no empty cells, and an empty
    // string leaves the width at 0, for which picture() draws no glyphs.
    p.w = 0;
    for (std::size_t i = 0; i < glyphs.size();) {
        const std::size_t end = std::min(glyphs.find(' ', i), glyphs.size());
        if (end > i) {
            ui::PictureGlyph g;
            g.glyph = glyphs.substr(i, end - i);
            g.x = p.w + 0.5f;
            p.glyphs.push_back(std::move(g));
            p.w += 1;
        }
        i = end + 1;
    }
    return p;
}

constexpr KindLook kCaption{{255, 253, 246, 230}, {196, 186, 160, 255}, {46, 40, 30, 255}};

// Just over a quarter of the height, between 20 and 40: 60 gives 20, 100 gives 26 and 200 gives
// 40. Whoever leaves room for the band above it has to ask here too, or the picture and the words
// would run into each other.
float captionBand(float h) { return std::clamp(h * 0.26f, 20.0f, 40.0f); }

void bandCaption(DrawList& out, const Affine& m, float w, float h, const std::string& words, const Style& style) {
    const float band = captionBand(h);
    const Affine at = Affine{1, 0, 0, 1, 0, h - band}.then(m);
    // A radius of half the band's height gives it fully round ends.
    box(out, at, w, band, kCaption, style, band / 2);
    caption(out, at, w, band, words, kCaption.text, style, 24);
}

// The words under a picture, on a pale band at the foot of the box, or alone
// on a card filling it (a story page's sentence). A greyed picture keeps its
// words to itself: they would give away what it shows.
void looks(DrawList& out, const Affine& m, float w, float h, const ui::Picture* p, const std::string& words,
           const Style& style) {
    const bool withWords = !words.empty() && !style.grayed;
    // Without the emoji face the picture counts as absent, so its words get the whole card and not
    // a band under an empty space.
    if (p && !picturesDrawn()) p = nullptr;
    if (!p) {
        if (!withWords) return;
        box(out, m, w, h, kCaption, style, 12);
        caption(out, m, w, h, words, kCaption.text, style, 30);
        return;
    }
    if (!withWords) {
        picture(out, m, w, h, *p, style);
        return;
    }
    // The picture is fitted into what the band leaves: in a box 100 high it gets the upper 74 and
    // the words the lower 26.
    picture(out, m, w, h - captionBand(h), *p, style);
    bandCaption(out, m, w, h, words, style);
}

// A loader with neither a picture nor a url draws nothing, so an item made of
// such loaders only (a pickable's icon slots) shows its own caption instead.
bool drawsNothing(const ui::Object& o) {
    if (o.kind() != ui::Kind::Loader) return false;
    auto& l = static_cast<const ui::Loader&>(o);
    return !l.content() && l.url().empty();
}

// `pictureSlotsCount`: whether empty loaders count as children. Buttons keep
// them (their icon slot stands for the picture; the screen's own text names
// the button), pickable items do not.
bool hasDisplayedChild(const ui::Component& c, bool pictureSlotsCount = false) {
    for (auto& ch : c.children())
        if (ch && !ch->isDisposed() && ch->displayed() && (pictureSlotsCount || !drawsNothing(*ch))) return true;
    return false;
}

void collect(const ui::Object& o, const Affine& parent, Style style, DrawList& out);

void collectChildren(const ui::Component& c, const Affine& m, const Style& style, DrawList& out) {
    for (auto& ch : c.childrenInDrawOrder())
        if (ch) collect(*ch, m, style, out);
}

void collectOne(const ui::Object& o, const Affine& parent, Style style, DrawList& out);

// Marks the new items with the object they came from. The children are collected within
// collectOne() and have marked theirs by the time the loop runs, so only items still without a
// source, the object's own, get this one.
void collect(const ui::Object& o, const Affine& parent, Style style, DrawList& out) {
    const std::size_t before = out.size();
    collectOne(o, parent, style, out);
    for (std::size_t i = before; i < out.size(); ++i)
        if (!out[i].source) out[i].source = &o;
}

// Adds one object and, through collectChildren(), all that lies in it. The order of the pushes is
// the order of painting, so each case adds its background before its children and its shades or
// words after them.
void collectOne(const ui::Object& o, const Affine& parent, Style style, DrawList& out) {
    if (o.isDisposed() || !o.displayed()) return;
    style.alpha *= o.alpha();
    style.grayed = style.grayed || o.grayed();
    // This is about one step of the 255 an alpha has. Returning here drops the children as well,
    // whose alpha could only be smaller still.
    if (style.alpha <= 0.004f) return;
    // The object's own transform first and its parent's after it, so that `m` leads from the
    // object's units to those of the design.
    const Affine m = localOf(o).then(parent);
    const float w = o.width(), h = o.height();
    switch (o.kind()) {
        case ui::Kind::Image: {
            if (showsLooks(o)) {
                looks(out, m, w, h, o.picture().get(), o.caption(), style);
                return;
            }
            auto& img = static_cast<const ui::Image&>(o);
            KindLook k = kImage;
            ui::Color tint = img.color();
            // The tint is averaged with the usual blue, so that the placeholder stays pale yet
            // tells tints apart: pure red gives (226, 108, 118).
            if (tint != ui::Color{}) k.fill = {static_cast<Uint8>((k.fill.r + tint.r) / 2), static_cast<Uint8>((k.fill.g + tint.g) / 2),
                                               static_cast<Uint8>((k.fill.b + tint.b) / 2), 255};
            box(out, m, w, h, k, style);
            // A greyed placeholder shows no words, the same rule that looks() keeps.
            if (!style.grayed) caption(out, m, w, h, placeholderWords(o), k.text, style);
            return;
        }
        case ui::Kind::MovieClip:
            if (showsLooks(o)) {
                looks(out, m, w, h, o.picture().get(), o.caption(), style);
                return;
            }
            box(out, m, w, h, kMovie, style);
            if (!style.grayed) caption(out, m, w, h, placeholderWords(o), kMovie.text, style);
            return;
        case ui::Kind::Graph: {
            auto& g = static_cast<const ui::Graph&>(o);
            // A graph without a shape or without any colour leaves no item behind, which spares
            // the painter from handling it at all.
            if (g.shape() == ui::GraphShape::Empty || g.color().a == 0) return;
            DrawItem it;
            it.shape = g.shape() == ui::GraphShape::Ellipse ? DrawItem::Shape::Ellipse : DrawItem::Shape::Rect;
            it.m = m;
            it.w = w;
            it.h = h;
            it.fill = look(toSdl(g.color()), style);
            out.push_back(std::move(it));
            return;
        }
        case ui::Kind::Group: return;
        case ui::Kind::Text:
        case ui::Kind::TextInput: {
            auto& t = static_cast<const ui::TextField&>(o);
            std::string text = t.text();
            SDL_Color color = toSdl(t.color());
            // A field has its box even when there is nothing to write in it. The prompt, in grey,
            // stands in only while the text is empty.
            if (o.kind() == ui::Kind::TextInput) {
                box(out, m, w, h, {{255, 255, 255, 230}, {170, 170, 170, 255}, {0, 0, 0, 255}}, style, 6);
                if (text.empty()) {
                    text = static_cast<const ui::TextInput&>(o).prompt();
                    color = {150, 150, 150, 255};
                }
            }
            if (text.empty()) return;
            DrawItem it;
            it.type = DrawItem::Type::Text;
            it.m = m;
            it.w = w;
            it.h = h;
            if (o.kind() == ui::Kind::TextInput) {
                // Keep the text off the field's border.
                const float pad = std::min(8.0f, w * 0.1f);
                it.m = Affine{1, 0, 0, 1, pad, 0}.then(m);
                it.w = w - 2 * pad;
            }
            it.text = std::move(text);
            it.family = ui::Packages::fontFamily(t.font());
            it.size = t.fontSize();
            // The enums go over as plain numbers, so their values matter: text() takes 1 as
            // centred and 2 as the far edge, and everything else as the near one.
            it.halign = static_cast<int>(t.align());
            it.valign = static_cast<int>(t.verticalAlign());
            // One line only: a text too long for its field gets smaller and does not break into a
            // second line.
            if (t.singleLine()) {
                it.wrap = false;
                it.fit = true;
            }
            it.color = look(color, style);
            out.push_back(std::move(it));
            return;
        }
        case ui::Kind::Loader: {
            auto& l = static_cast<const ui::Loader&>(o);
            auto content = l.content();
            if (!content && !l.url().empty()) {
                const UrlLook& u = urlLook(l.url());
                // A known picture that cannot be drawn for want of the emoji face goes on to the
                // labelled box below, even when it has a caption; the box then shows that caption.
                if ((u.picture && picturesDrawn()) || (!u.picture && !u.caption.empty())) {
                    looks(out, m, w, h, u.picture.get(), u.caption, style);
                    return;
                }
                box(out, m, w, h, kLoader, style);
                if (!style.grayed) caption(out, m, w, h, u.caption.empty() ? u.label : u.caption, kLoader.text, style);
                return;
            }
            collectChildren(l, m, style, out);
            return;
        }
        case ui::Kind::List: {
            DrawItem clip;
            clip.type = DrawItem::Type::ClipBegin;
            clip.m = m;
            clip.w = w;
            clip.h = h;
            // The two clip items enclose the children like brackets. The painter keeps a stack of
            // clips, so both have to be pushed on every path, or later objects would be cut to
            // this list's box.
            out.push_back(clip);
            collectChildren(static_cast<const ui::Component&>(o), m, style, out);
            DrawItem end;
            end.type = DrawItem::Type::ClipEnd;
            out.push_back(end);
            return;
        }
        case ui::Kind::Button: {
            auto& b = static_cast<const ui::Button&>(o);
            // Four ways to draw a button, tried in order: a bare shape that becomes the card, a
            // picture or words on the usual card, the title on a card when no child is displayed,
            // and last the children alone.
            if (showsLooks(o) && o.picture() && o.picture()->glyphs.empty() && o.caption().empty() && b.title().empty()) {
                // A plain shape is the button's card itself, in its colour.
                KindLook card = kButton;
                if (o.picture()->color.a > 0) card.fill = toSdl(o.picture()->color);
                box(out, m, w, h, card, style, 14);
                collectChildren(b, m, style, out);
            } else if (showsLooks(o)) {
                // A button keeps its card, so that it reads as something to press.
                box(out, m, w, h, kButton, style, 14);
                const float pad = std::min(8.0f, std::min(w, h) * 0.08f);
                looks(out, Affine{1, 0, 0, 1, pad, pad}.then(m), w - 2 * pad, h - 2 * pad, o.picture().get(),
                      o.caption().empty() ? b.title() : o.caption(), style);
                collectChildren(b, m, style, out);
            } else if (!hasDisplayedChild(b, true)) {
                box(out, m, w, h, kButton, style, 14);
                caption(out, m, w, h, b.title().empty() ? placeholderWords(o) : b.title(), kButton.text, style, 26);
            } else {
                collectChildren(b, m, style, out);
            }
            // The shade comes after the card and the children, so that it darkens all of them. Its
            // see-through colour leaves them readable.
            if (b.pressed()) {
                DrawItem shade;
                shade.shape = DrawItem::Shape::RoundRect;
                shade.m = m;
                shade.w = w;
                shade.h = h;
                shade.radius = std::min({12.0f, w / 2, h / 2});
                shade.fill = look(kPressedShade, style);
                out.push_back(std::move(shade));
            }
            return;
        }
        case ui::Kind::Root: {
            DrawItem bg;
            bg.m = m;
            bg.w = w;
            bg.h = h;
            bg.fill = Palette{}.background;
            out.push_back(std::move(bg));
            collectChildren(static_cast<const ui::Component&>(o), m, style, out);
            return;
        }
        case ui::Kind::Component:
        case ui::Kind::Slider: {
            auto& c = static_cast<const ui::Component&>(o);
            if (showsLooks(o)) {
                // Its picture under its children, its words over them.
                const bool words = !o.caption().empty() && !style.grayed;
                // The band is set aside only when words will be shown; otherwise the picture has
                // the full height.
                const float band = words ? captionBand(h) : 0;
                if (o.picture()) picture(out, m, w, h - band, *o.picture(), style);
                collectChildren(c, m, style, out);
                // Words without a picture and without any displayed child fill a card of the whole
                // box. As soon as there is something to see, they keep to the band at its foot.
                if (words && !o.picture() && !hasDisplayedChild(c)) looks(out, m, w, h, nullptr, o.caption(), style);
                else if (words) bandCaption(out, m, w, h, o.caption(), style);
                return;
            }
            // Nothing inside would be seen, so a labelled box stands for the component. Without a
            // label it goes on to its children, which draw nothing here.
            if (!hasDisplayedChild(c) && !o.label().empty()) {
                box(out, m, w, h, kComponent, style);
                if (!style.grayed) caption(out, m, w, h, o.label(), kComponent.text, style);
                return;
            }
            collectChildren(c, m, style, out);
            return;
        }
    }
}

}  // namespace

void collectRoot(const ui::Root& root, DrawList& out) { collect(root, Affine{}, Style{}, out); }

// Tells which words collectOne() would write for an object and where they come from. It repeats
// the choices made there, so a change to one has to be made in the other. Alpha, greying and
// whether the words fit play no part here.
ShownCaption shownCaption(const ui::Object& o) {
    using Source = ShownCaption::Source;
    auto words = [](const std::string& text, Source source) { return text.empty() ? ShownCaption{} : ShownCaption{text, source}; };
    // The caption goes before the label, as in placeholderWords(), and the source is named
    // accordingly.
    auto placeholder = [&] { return words(placeholderWords(o), o.caption().empty() ? Source::Label : Source::Caption); };
    if (showsLooks(o)) {
        // A button drawn with its picture but without a caption has its title under the picture,
        // so the title is what counts.
        if (o.kind() == ui::Kind::Button && o.caption().empty())
            return words(static_cast<const ui::Button&>(o).title(), Source::Title);
        return words(o.caption(), Source::Caption);
    }
    switch (o.kind()) {
        case ui::Kind::Image:
        case ui::Kind::MovieClip: return placeholder();
        case ui::Kind::Loader: {
            auto& l = static_cast<const ui::Loader&>(o);
            // With content the words belong to the children, and without a url there are none.
            if (l.content() || l.url().empty()) return {};
            const UrlLook& u = urlLook(l.url());
            if (!u.caption.empty()) return words(u.caption, Source::Caption);
            if (u.picture && picturesDrawn()) return {};
            return words(u.label, Source::Label);
        }
        case ui::Kind::Button: {
            auto& b = static_cast<const ui::Button&>(o);
            if (hasDisplayedChild(b, true)) return {};
            return b.title().empty() ? placeholder() : words(b.title(), Source::Title);
        }
        case ui::Kind::Component:
        case ui::Kind::Slider:
            if (hasDisplayedChild(static_cast<const ui::Component&>(o))) return {};
            return words(o.label(), Source::Label);
        default: return {};
    }
}

// Adds the engine's own widgets, which lie outside the UI tree and are placed directly in design
// units without turn or scale. `pressed` is compared by address with each button, so it has to be
// the component itself. These items carry no source, and nameOf() gives an empty path for them.
void collectWidgets(DrawList& out, const void* pressed) {
    engine::Runtime::get().forEachObject([&](engine::Object& o) {
        if (o.isDestroyed() || !o.isActive()) return;
        for (auto& c : o.components()) {
            if (!c || c->isDestroyed()) continue;
            const Style style;
            if (auto* label = dynamic_cast<const engine::TextLabel*>(c.get())) {
                if (label->text().empty()) continue;
                DrawItem it;
                it.type = DrawItem::Type::Text;
                it.m = {1, 0, 0, 1, static_cast<float>(label->place.x), static_cast<float>(label->place.y)};
                it.w = static_cast<float>(label->place.width);
                it.h = static_cast<float>(label->place.height);
                it.text = label->text();
                it.size = static_cast<float>(label->fontSize);
                // A label given no width has no box to be centred in: it starts at its x and is
                // not wrapped, since layout() takes a width of 0 as no limit. The same goes for
                // the height.
                it.halign = it.w > 0 ? 1 : 0;
                it.valign = it.h > 0 ? 1 : 0;
                it.color = {30, 30, 34, 255};
                out.push_back(std::move(it));
            } else if (auto* button = dynamic_cast<const engine::PressButton*>(c.get())) {
                const auto& p = button->place;
                Affine m{1, 0, 0, 1, static_cast<float>(p.x), static_cast<float>(p.y)};
                box(out, m, static_cast<float>(p.width), static_cast<float>(p.height), kButton, style, 14);
                caption(out, m, static_cast<float>(p.width), static_cast<float>(p.height), button->caption, kButton.text, style, 26);
                if (button == pressed) {
                    DrawItem shade;
                    shade.shape = DrawItem::Shape::RoundRect;
                    shade.m = m;
                    shade.w = static_cast<float>(p.width);
                    shade.h = static_cast<float>(p.height);
                    shade.radius = 14;
                    shade.fill = kPressedShade;
                    out.push_back(std::move(shade));
                }
            } else if (auto* anim = dynamic_cast<const engine::SkeletonAnimation*>(c.get())) {
                const auto& p = anim->place;
                const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
                Affine m{1, 0, 0, 1, static_cast<float>(p.x), static_cast<float>(p.y)};
                box(out, m, w, h, kComic, style, 18);
                // An animation cannot play here, so a panel shows its caption or, failing that,
                // its data.
                const std::string& words = anim->caption.empty() ? anim->data : anim->caption;
                if (!anim->picture.empty() && picturesDrawn()) {
                    // The panel's picture above, its sentence below it.
                    const ui::Picture row = rowPicture(anim->picture);
                    // For a panel 400 high the margin is 20 and the words get 120, which leaves
                    // the picture 240, from 20 to 260. The words begin at 280.
                    const float pad = std::min(24.0f, h * 0.05f), wordsH = h * 0.3f;
                    picture(out, Affine{1, 0, 0, 1, pad, pad}.then(m), w - 2 * pad, h - wordsH - 2 * pad, row, style);
                    caption(out, Affine{1, 0, 0, 1, 0, h - wordsH}.then(m), w, wordsH - pad / 2, words, kComic.text, style, 30);
                } else {
                    caption(out, m, w, h, words, kComic.text, style, 30);
                }
            }
        }
    });
}

// Folds every byte of every item into one number, in order, so that equal lists give equal
// numbers. It goes field by field because a whole item's bytes would also take in padding and the
// strings' pointers, which differ between equal items. Different lists can in principle meet in
// one number.
std::uint64_t signature(const DrawList& list) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const auto& it : list) {
        mix(&it.type, sizeof it.type);
        mix(&it.m, sizeof it.m);
        mix(&it.w, sizeof it.w);
        mix(&it.h, sizeof it.h);
        mix(&it.shape, sizeof it.shape);
        mix(&it.radius, sizeof it.radius);
        mix(&it.fill, sizeof it.fill);
        mix(&it.stroke, sizeof it.stroke);
        mix(it.text.data(), it.text.size());
        mix(it.family.data(), it.family.size());
        mix(&it.size, sizeof it.size);
        mix(&it.halign, sizeof it.halign);
        mix(&it.valign, sizeof it.valign);
        mix(&it.color, sizeof it.color);
        // Gathered into an array first, so that the three flags go in as bytes side by side
        // without what lies between them in the item.
        const bool flags[3] = {it.wrap, it.fit, it.gray};
        mix(flags, sizeof flags);
    }
    return h;
}

// --- painting ---

namespace {
// A premultiplied pixel over another.
inline Uint32 over(Uint32 src, Uint32 dst) {
    const Uint32 a = src >> 24;
    if (a == 255) return src;
    const Uint32 k = 255 - a;
    Uint32 rb = (dst & 0xFF00FF) * k + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    // Alpha and green were shifted down to be multiplied, and their results land in the upper byte
    // of each half. That is already where they belong, so there is no shift back.
    Uint32 ag = ((dst >> 8) & 0xFF00FF) * k + 0x800080;
    ag = (ag + ((ag >> 8) & 0xFF00FF)) & 0xFF00FF00;
    return src + (rb | ag);
}

// A premultiplied pixel with its alpha scaled by alpha / 255.
inline Uint32 faded(Uint32 p, Uint32 alpha) {
    Uint32 rb = (p & 0xFF00FF) * alpha + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    Uint32 ag = ((p >> 8) & 0xFF00FF) * alpha + 0x800080;
    ag = (ag + ((ag >> 8) & 0xFF00FF)) & 0xFF00FF00;
    return rb | ag;
}

// A scale worked out from a turned transform differs in its last bits from one
// turn to the next; snapped, it names the same size and the same cached pixels.
inline float steadyScale(float v) { return std::round(v * 4096) / 4096; }

#if !defined(__SSE2__)
// Four neighbouring pixels weighed by where a point lies between them (fu, fv in
// 1/256): across, then down (with SSE2, copyMapped does these sums in lanes).
inline Uint32 between(Uint32 p00, Uint32 p10, Uint32 p01, Uint32 p11, Uint32 fu, Uint32 fv) {
    // The two weights add up to 256, so a channel comes to 255 * 256 at most, which still fits the
    // 16 bits it has before its neighbour begins.
    auto mix = [](Uint32 p, Uint32 q, Uint32 f) {  // f in 0..256: from p to q
        const Uint32 rb = (((p & 0xFF00FF) * (256 - f) + (q & 0xFF00FF) * f) >> 8) & 0xFF00FF;
        const Uint32 ag = (((p >> 8) & 0xFF00FF) * (256 - f) + ((q >> 8) & 0xFF00FF) * f) & 0xFF00FF00;
        return rb | ag;
    };
    return mix(mix(p00, p10, fu), mix(p01, p11, fu), fv);
}
#endif

}  // namespace

// Without a pixel image in dst_, every drawing method takes its renderer branch. The textures made
// on the way belong to this renderer, so it has to outlive the painter.
Painter::Painter(SDL_Renderer* renderer, FontBook& fonts) : r_(renderer), fonts_(fonts) {}

// Paints into the surface's own memory where its layout allows. dst_ only points at those pixels
// and holds no copy, so the surface has to outlive the painter. With a null target, or when the
// shadow cannot be made, dst_ stays null and drawing does nothing.
Painter::Painter(SDL_Surface* target, FontBook& fonts) : fonts_(fonts), out_(target) {
    if (!target) return;
    SDL_Surface* into = target;
    const Uint32 format = target->format->format;
    // Only these two layouts can be written as plain 32-bit words, and a surface that must be
    // locked has no steady address for dst_ to keep. Everything else goes through the shadow
    // surface, which deliver() copies over.
    if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) || SDL_MUSTLOCK(target)) {
        // Painted in words of our own, then converted where it changed.
        into = shadow_ = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!shadow_) return;
        // The blit in deliver() has to replace the target's pixels; with blending on, the shadow's
        // alpha would mix in what was there before.
        SDL_SetSurfaceBlendMode(shadow_, SDL_BLENDMODE_NONE);
    }
    // The same words: alpha (or nothing), red, green, blue from the top byte down.
    dst_ = pixman_image_create_bits(into->format->format == SDL_PIXELFORMAT_ARGB8888 ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8,
                                    into->w, into->h, static_cast<uint32_t*>(into->pixels), into->pitch);
}

// Copies the painted area of the shadow to the real target; when painting went there directly
// there is nothing to do. painted_ has to be set beforehand. The blit writes the clipped area back
// into `to`, hence two copies of the rectangle.
void Painter::deliver() {
    if (!shadow_ || painted_.w <= 0 || painted_.h <= 0) return;
    SDL_Rect from = painted_, to = painted_;
    SDL_BlitSurface(shadow_, &from, out_, &to);
}

Painter::~Painter() {
    for (auto& [key, t] : texts_) releaseText(t);
    for (auto& [key, s] : sprites_) release(s.image);
    for (auto& [key, g] : glyphs_) release(g.image);
    for (auto& [key, r] : rasters_)
        if (r.ink) pixman_image_unref(r.ink);
    for (pixman_image_t* fade : fades_)
        if (fade) pixman_image_unref(fade);
    // The image goes before the shadow surface, since it points into the shadow's pixels.
    if (dst_) pixman_image_unref(dst_);
    if (shadow_) SDL_FreeSurface(shadow_);
}

// Makes a drawable image from straight-alpha ARGB words: premultiplied pixels when painting into
// memory, a texture otherwise. `pitch` is in bytes and may be wider than the picture, so a caller
// can pass a window cut out of a larger surface. When it cannot be made, the result holds neither
// and tests as false.
Painter::Image Painter::image(const Uint32* argb, int w, int h, int pitch) {
    Image out;
    if (w <= 0 || h <= 0) return out;
    out.w = w, out.h = h;
    if (dst_) {
        out.pixels = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
        if (!out.pixels) return out;
        auto* to = reinterpret_cast<Uint32*>(pixman_image_get_data(out.pixels));
        const int stride = pixman_image_get_stride(out.pixels) / 4;
        for (int y = 0; y < h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(argb) + y * pitch);
            for (int x = 0; x < w; ++x) {
                const Uint32 p = row[x], a = p >> 24;
                // Rounded to the nearest: a channel of 200 at an alpha of 128 gives 100. Opaque
                // pixels skip this, as it would not change them.
                auto pre = [a](Uint32 c) { return (c * a + 127) / 255; };
                to[y * stride + x] = a == 255 ? p : (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
            }
        }
        return out;
    }
    if (!r_) return out;
    out.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (out.texture) {
        SDL_UpdateTexture(out.texture, nullptr, argb, pitch);
        // SDL's blending multiplies by the alpha itself, which is why the texture keeps the
        // straight colours.
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    }
    return out;
}

// The image is emptied afterwards, so releasing it once more does nothing.
void Painter::release(Image& im) {
    if (im.texture) SDL_DestroyTexture(im.texture);
    if (im.pixels) pixman_image_unref(im.pixels);
    im = {};
}

// Draws an image, or a part of it, at whole pixels. In memory nothing is stretched: `w` and `h`
// only bound the area and have to be the size of the part. The renderer applies its own clip; here
// the cut is made by hand against clip_.
void Painter::copy(const Image& from, const SDL_Rect* part, int x, int y, int w, int h, Uint8 alpha) {
    if (alpha == 0) return;
    if (from.texture) {
        const SDL_Rect dst{x, y, w, h};
        SDL_SetTextureAlphaMod(from.texture, alpha);
        SDL_RenderCopy(r_, from.texture, part, &dst);
        return;
    }
    if (!from.pixels || !dst_) return;
    const SDL_Rect want{x, y, w, h};
    SDL_Rect at{};
    if (!SDL_IntersectRect(&want, &clip_, &at)) return;
    // What the clip takes off at the left and top has to be skipped in the source too: drawn at x
    // = 10 with a clip from 14, the copy starts at source column 4.
    const int sx = (part ? part->x : 0) + at.x - x, sy = (part ? part->y : 0) + at.y - y;
    // One solid mask for each alpha, made when first needed and kept until the painter goes.
    // Multiplying by 257 stretches 8 bits to 16, so that 255 becomes exactly 65535.
    pixman_image_t*& fade = fades_[alpha];
    if (alpha < 255 && !fade) {
        const uint16_t a = static_cast<uint16_t>(alpha * 257);
        const pixman_color_t c{a, a, a, a};
        fade = pixman_image_create_solid_fill(&c);
    }
    pixman_image_composite32(PIXMAN_OP_OVER, from.pixels, alpha < 255 ? fade : nullptr, dst_, sx, sy, 0, 0, at.x, at.y,
                             at.w, at.h);
}

// Draws an image through `m`, which leads from the image's pixels to output pixels, the scale to
// the output already included. It serves turned and flipped glyphs and text lines; upright ones
// take the cheaper copy().
void Painter::copyMapped(const Image& from, const Affine& m, Uint8 alpha) {
    if (alpha == 0 || !from) return;
    const float det = m.a * m.d - m.b * m.c;
    // A transform that flattens the picture to a line has no inverse, and nothing of it would be
    // seen.
    if (std::abs(det) < 1e-6f) return;
    const float w = static_cast<float>(from.w), h = static_cast<float>(from.h);
    if (from.texture) {
        // The renderer turns it: its scale and turn, flipped when the axes are.
        const float sx = std::hypot(m.a, m.b), turn = std::atan2(m.b, m.a), sy = det / sx;
        const ui::Vec2 c = m.apply({w / 2, h / 2});
        const float dw = w * sx, dh = h * std::abs(sy);
        const SDL_FRect dst{c.x - dw / 2, c.y - dh / 2, dw, dh};
        SDL_SetTextureAlphaMod(from.texture, alpha);
        SDL_RenderCopyExF(r_, from.texture, nullptr, &dst, turn * 180 / std::numbers::pi, nullptr,
                          sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    if (!from.pixels || !dst_) return;
    // Each output pixel's centre mapped back onto the picture, sampled between its
    // four nearest pixels (premultiplied), over what is there: pixman's own
    // transformed compositing is several times slower at this.
    const ui::Vec2 corners[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({0, h}), m.apply({w, h})};
    float fx0 = corners[0].x, fx1 = fx0, fy0 = corners[0].y, fy1 = fy0;
    for (const auto& p : corners) fx0 = std::min(fx0, p.x), fx1 = std::max(fx1, p.x), fy0 = std::min(fy0, p.y), fy1 = std::max(fy1, p.y);
    // The box of the four mapped corners, a pixel wider all round for the blended fringe, and cut
    // to the clip. The rows below write to memory without any further check, so these bounds keep
    // them inside the target.
    const int x0 = std::max(clip_.x, static_cast<int>(std::floor(fx0)) - 1);
    const int x1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(fx1)) + 1);
    const int y0 = std::max(clip_.y, static_cast<int>(std::floor(fy0)) - 1);
    const int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(fy1)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    // Output to picture: (u, v) = inverse(x - tx, y - ty), less half a pixel to sample between pixel centres.
    const float ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const auto* src = reinterpret_cast<const Uint32*>(pixman_image_get_data(from.pixels));
    const int sstride = pixman_image_get_stride(from.pixels) / 4;
    const int sw = from.w, sh = from.h;
    auto* bits = reinterpret_cast<Uint32*>(pixman_image_get_data(dst_));
    const int stride = pixman_image_get_stride(dst_) / 4;
    // Outside the picture everything is transparent, so the edge pixels blend into nothing and the
    // border comes out smooth.
    auto texel = [&](int x, int y) -> Uint32 {
        return x >= 0 && y >= 0 && x < sw && y < sh ? src[static_cast<std::ptrdiff_t>(y) * sstride + x] : 0;
    };
    // Positions along a row are whole numbers in 1/65536 of a pixel. 2.5 is 163840: shifted right
    // by 16 it gives pixel 2, and the next 8 bits give 128, a weight of one half. In 32 bits this
    // holds for pictures of up to 32767 pixels a side.
    constexpr float kOne = 65536;
    const auto du = static_cast<std::int32_t>(std::lround(ia * kOne)), dv = static_cast<std::int32_t>(std::lround(ib * kOne));
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f - m.ty;
        // Where along the row the picture (with its one-pixel fringe) lies.
        const float u0 = ia * (static_cast<float>(x0) + 0.5f - m.tx) + ic * py - 0.5f;
        const float v0 = ib * (static_cast<float>(x0) + 0.5f - m.tx) + id * py - 0.5f;
        float lo = 0, hi = static_cast<float>(x1 - x0);
        // Narrows lo..hi to the steps at which one coordinate lies between -1 and `limit`.
        // Starting at -5 with 0.5 a step and a limit of 10, that is from step 8 to step 30. A
        // coordinate that does not change along the row either allows all of it or rules it out.
        auto within = [&](float start, float step, float limit) {
            if (std::abs(step) < 1e-9f) {
                if (start <= -1 || start >= limit) hi = lo;
                return;
            }
            float a = (-1 - start) / step, b = (limit - start) / step;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a), hi = std::min(hi, b);
        };
        within(u0, ia, static_cast<float>(sw));
        within(v0, ib, static_cast<float>(sh));
        // Rounded outwards, so that no edge pixel is lost. The pixel or two too many are harmless,
        // because texel() reads nothing there.
        const int from0 = x0 + std::max(0, static_cast<int>(std::floor(lo)));
        const int to0 = x0 + std::min(x1 - x0, static_cast<int>(std::ceil(hi)) + 1);
        if (to0 <= from0) continue;
        const float k = static_cast<float>(from0 - x0);
        // Worked out afresh for every row, so that the rounding in du and dv adds up over one row
        // at most.
        auto u = static_cast<std::int32_t>(std::lround((u0 + ia * k) * kOne));
        auto v = static_cast<std::int32_t>(std::lround((v0 + ib * k) * kOne));
        Uint32* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
#if defined(__SSE2__)
        // between(), faded() and over() in one go, sixteen bits a channel: the same sums, the same pixels.
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), opaque = _mm_set1_epi16(255);
        const __m128i whole = _mm_set1_epi16(256), fade = _mm_set1_epi16(static_cast<short>(alpha));
        for (int x = from0; x < to0; ++x, u += du, v += dv) {
            const int iu = u >> 16, iv = v >> 16;  // floor, also below zero
            __m128i top, bottom;  // (p00, p10), (p01, p11)
            // With all four neighbours inside the picture they are read directly, two to a load.
            // At the border texel() is needed, since a plain load would run past the row or the
            // picture.
            if (iu >= 0 && iv >= 0 && iu + 1 < sw && iv + 1 < sh) {
                const Uint32* s0 = src + static_cast<std::ptrdiff_t>(iv) * sstride + iu;
                top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s0));
                bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s0 + sstride));
            } else {
                top = _mm_set_epi32(0, 0, static_cast<int>(texel(iu + 1, iv)), static_cast<int>(texel(iu, iv)));
                bottom = _mm_set_epi32(0, 0, static_cast<int>(texel(iu + 1, iv + 1)), static_cast<int>(texel(iu, iv + 1)));
            }
            // Four empty pixels change nothing; much of a glyph's box is like that.
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_unpacklo_epi64(top, bottom), zero)) == 0xFFFF) continue;
            const __m128i t16 = _mm_unpacklo_epi8(top, zero), b16 = _mm_unpacklo_epi8(bottom, zero);
            const __m128i fu = _mm_set1_epi16(static_cast<short>((static_cast<Uint32>(u) >> 8) & 255));
            const __m128i fv = _mm_set1_epi16(static_cast<short>((static_cast<Uint32>(v) >> 8) & 255));
            // Across first, (p00, p01) against (p10, p11), then down.
            const __m128i across = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi64(t16, b16), _mm_sub_epi16(whole, fu)),
                                                                _mm_mullo_epi16(_mm_unpackhi_epi64(t16, b16), fu)), 8);
            __m128i p = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(across, _mm_sub_epi16(whole, fv)),
                                                     _mm_mullo_epi16(_mm_unpackhi_epi64(across, across), fv)), 8);
            if (alpha < 255) {
                const __m128i t = _mm_add_epi16(_mm_mullo_epi16(p, fade), half);
                p = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            }
            // The alpha sits in the last of the four lanes and is spread over all of them; 255
            // less that alpha is the share of the old pixel that stays.
            const __m128i k = _mm_sub_epi16(opaque, _mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)));
            const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(row[x])), zero);
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, k), half);
            t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            row[x] = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(p, t), zero)));
        }
#else
        for (int x = from0; x < to0; ++x, u += du, v += dv) {
            const int iu = u >> 16, iv = v >> 16;  // floor, also below zero
            Uint32 p00, p10, p01, p11;
            if (iu >= 0 && iv >= 0 && iu + 1 < sw && iv + 1 < sh) {
                const Uint32* s0 = src + static_cast<std::ptrdiff_t>(iv) * sstride + iu;
                p00 = s0[0], p10 = s0[1], p01 = s0[sstride], p11 = s0[sstride + 1];
            } else {
                p00 = texel(iu, iv), p10 = texel(iu + 1, iv), p01 = texel(iu, iv + 1), p11 = texel(iu + 1, iv + 1);
            }
            if ((p00 | p10 | p01 | p11) == 0) continue;
            Uint32 p = p00;
            if (p10 != p00 || p01 != p00 || p11 != p00)
                p = between(p00, p10, p01, p11, (static_cast<Uint32>(u) >> 8) & 255, (static_cast<Uint32>(v) >> 8) & 255);
            if (alpha < 255) p = faded(p, alpha);
            if (p >> 24) row[x] = over(p, row[x]);
        }
#endif
    }
}

// From an item's own units to output pixels, by way of the design's. The scale and offsets come
// from setup(), which therefore has to run before anything is measured or drawn.
ui::Vec2 Painter::out(const Affine& m, ui::Vec2 p) const {
    ui::Vec2 q = m.apply(p);
    return {q.x * k_ + ox_, q.y * k_ + oy_};
}

// Puts the innermost clip into force, cut to the limited area during a partial paint. It has to
// follow every push and pop on clips_.
void Painter::setClip() {
    SDL_Rect c = clips_.empty() ? viewport_ : clips_.back();
    // When the two do not meet, the result has to be an empty rectangle: keeping the clip as it
    // was would let drawing out of the limited area.
    if (limited_ && !SDL_IntersectRect(&c, &limit_, &c)) c = {limit_.x, limit_.y, 0, 0};
    if (dst_) {
        // Also cut to the target itself. turnedShape() and copyMapped() write pixels directly and
        // rely on clip_ never reaching outside.
        const SDL_Rect all{0, 0, ow_, oh_};
        if (!SDL_IntersectRect(&c, &all, &clip_)) clip_ = {0, 0, 0, 0};
    } else if (r_) {
        SDL_RenderSetClipRect(r_, &c);
    }
}

// Works out how the design area sits in the output: as large as fits, centred, with bars on two
// sides. A design of 1000 x 500 in 1200 x 800 is scaled by 1.2 and placed at (0, 100), 1200 x 600.
// It is called at the start of each public paint or measurement, as the output size or the
// language may have changed.
void Painter::setup(float designW, float designH) {
    // Han-only texts take the face of the language the game is in (its package branch).
    const std::string& branch = ui::Packages::branch();
    fonts_.setHanScript(branch == "TraditionalChinese" ? Script::Hant
                        : branch == "Japan"            ? Script::Japanese
                        : branch == "Korean"           ? Script::Korean
                                                       : Script::Hans);
    if (dst_) ow_ = pixman_image_get_width(dst_), oh_ = pixman_image_get_height(dst_);
    else if (r_) SDL_GetRendererOutputSize(r_, &ow_, &oh_);
    k_ = designW > 0 && designH > 0 ? std::min(ow_ / designW, oh_ / designH) : 1;
    // Whole pixels, so that the design area begins on a pixel's edge and not within one.
    ox_ = std::round((ow_ - designW * k_) * 0.5f);
    oy_ = std::round((oh_ - designH * k_) * 0.5f);
    viewport_ = {static_cast<int>(ox_), static_cast<int>(oy_), static_cast<int>(std::lround(designW * k_)),
                 static_cast<int>(std::lround(designH * k_))};
}

namespace {
bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Whether two items would paint the same pixels, compared exactly. The source is left out because
// it is not drawn. repaint() rests on this: an item taken for unchanged keeps the pixels it has.
bool sameItem(const DrawItem& a, const DrawItem& b) {
    return a.type == b.type && a.m.a == b.m.a && a.m.b == b.m.b && a.m.c == b.m.c && a.m.d == b.m.d &&
           a.m.tx == b.m.tx && a.m.ty == b.m.ty && a.w == b.w && a.h == b.h && a.shape == b.shape &&
           a.radius == b.radius && sameColor(a.fill, b.fill) && sameColor(a.stroke, b.stroke) && a.text == b.text &&
           a.family == b.family && a.size == b.size && a.halign == b.halign && a.valign == b.valign &&
           a.wrap == b.wrap && a.fit == b.fit && sameColor(a.color, b.color) && a.gray == b.gray;
}

// An empty rectangle counts as nothing and not as a point at its position, so a sum of areas can
// start from an empty one.
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    SDL_Rect u{};
    SDL_UnionRect(&a, &b, &u);
    return u;
}
}  // namespace

// The output pixels an item may touch, a margin included. A text's box depends on its line breaks,
// so text() itself runs in measuring mode: while measure_ is set it adds up corners and draws
// nothing. setup() must have run.
SDL_Rect Painter::bounds(const DrawItem& it) {
    SDL_Rect box{};
    if (it.type == DrawItem::Type::Text) {
        measure_ = &box;
        text(it);
        measure_ = nullptr;
    } else {
        box = pixelBox(it);
    }
    if (box.w <= 0 || box.h <= 0) return {};
    // Feathered rims and whole-pixel rounding reach a little past the box.
    constexpr int kMargin = 2;
    return {box.x - kMargin, box.y - kMargin, box.w + 2 * kMargin, box.h + 2 * kMargin};
}

// The same box without the margin, for callers outside a paint, which is why it calls setup()
// itself. A box of 104 x 34 from bounds() becomes 100 x 30.
SDL_Rect Painter::inkBox(const DrawItem& item, float designW, float designH) {
    setup(designW, designH);
    SDL_Rect b = bounds(item);
    if (b.w <= 0 || b.h <= 0) return {};
    constexpr int kMargin = 2;  // bounds() adds it for painting
    return {b.x + kMargin, b.y + kMargin, b.w - 2 * kMargin, b.h - 2 * kMargin};
}

// Paints everything, whatever was there before. limited_ is cleared first so that draw() and the
// clips take in the whole output.
void Painter::paint(const DrawList& list, float designW, float designH) {
    setup(designW, designH);
    limited_ = false;
    draw(list);
    painted_ = {0, 0, ow_, oh_};
    deliver();
}

// Draws what late() put off in earlier paints and tells whether it painted. draw() starts with an
// empty deferred_ and late() may fill it again, so several calls can be needed; each makes at
// least one new thing, so they come to an end. `list` has to be the one last painted.
bool Painter::finish(const DrawList& list, float designW, float designH) {
    if (!unfinished()) return false;
    setup(designW, designH);
    const SDL_Rect area{0, 0, ow_, oh_};
    // What was put off lies off the screen, so it is dropped without a paint.
    if (!SDL_IntersectRect(&deferred_, &area, &limit_)) {
        deferred_ = {};
        return false;
    }
    paintLimited(list);
    return true;
}

// Whether making another cached thing has to wait, because this paint has used up its time, in
// seconds. Callers ask only when the thing is not cached yet. A yes also adds the item's area to
// deferred_, where finish() or repaint() picks it up. Without a budget, and while measuring,
// nothing waits.
bool Painter::late(const DrawItem& item) {
    if (budget_ <= 0 || measure_) return false;
    // Each paint makes one new thing at least, however late: the picture always gets finished.
    if (!madeNew_) return !(madeNew_ = true);
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - started_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < budget_) return false;
    deferred_ = unite(deferred_, bounds(item));
    return true;
}

bool Painter::hasLine(const void* face, int px, const std::string& line, SDL_Color color) const {
    return texts_.contains(std::make_tuple(face, px, line, (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b));
}

// Brings the picture from `before`, the list last painted, to `list`, touching only the area that
// differs. True when it painted. Putting one item in the place of another between equal neighbours
// gives head = 1 and tail = 1, and only the two boxes of that item are redrawn.
bool Painter::repaint(const DrawList& list, const DrawList& before, float designW, float designH) {
    setup(designW, designH);
    // What changed lies between the items both lists begin and end with.
    std::size_t head = 0;
    while (head < list.size() && head < before.size() && sameItem(list[head], before[head])) ++head;
    if (head == list.size() && head == before.size()) return false;
    std::size_t tail = 0;
    // The tail may not reach into the head, or an item would be counted twice: from one item A to
    // two of them, the head is 1 and the tail has to stay 0, so that the second A is drawn.
    while (tail < list.size() - head && tail < before.size() - head &&
           sameItem(list[list.size() - 1 - tail], before[before.size() - 1 - tail]))
        ++tail;
    SDL_Rect changed = deferred_;  // what the last paint left out is still to be drawn
    // Both lists count: the old box has to be cleared of what was there, and the new one drawn.
    for (const DrawList* l : {&before, &list}) {
        for (std::size_t i = head; i + tail < l->size(); ++i) {
            const DrawItem& it = (*l)[i];
            // A clip that comes, goes or moves changes what every item after it shows.
            if (it.type == DrawItem::Type::ClipBegin || it.type == DrawItem::Type::ClipEnd) {
                paint(list, designW, designH);
                return true;
            }
            changed = unite(changed, bounds(it));
        }
    }
    SDL_Rect area{0, 0, ow_, oh_};
    if (!SDL_IntersectRect(&changed, &area, &limit_)) return false;  // nothing on screen changed
    // A change over more than six tenths of the output is painted as a whole.
    if (static_cast<double>(limit_.w) * limit_.h > 0.6 * static_cast<double>(ow_) * oh_) {
        paint(list, designW, designH);
        return true;
    }
    paintLimited(list);
    return true;
}

// Redraws the part of the output in limit_, which the caller has set and found not to be empty.
// All items go through draw() again, as those that did not change may lie over or under those that
// did.
void Painter::paintLimited(const DrawList& list) {
    limited_ = true;
    draw(list);
    limited_ = false;
    painted_ = limit_;
    deliver();
}

// The upright box round the four corners, which for a turned item is larger than the item. Both
// edges go outwards to whole pixels: from 10.2 to 20.1 gives 10 with a width of 11.
SDL_Rect Painter::pixelBox(const DrawItem& it) const {
    const ui::Vec2 c[4] = {out(it.m, {0, 0}), out(it.m, {it.w, 0}), out(it.m, {0, it.h}), out(it.m, {it.w, it.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
            static_cast<int>(std::ceil(x1) - std::floor(x0)), static_cast<int>(std::ceil(y1) - std::floor(y0))};
}

// For axis-aligned items only, where two opposite corners are enough; the smaller and the larger
// are sorted out because a flip swaps them. Each edge is rounded by itself, not the width, so that
// neighbours sharing an edge meet without a gap: one from 10.4 to 20.6 covers 10 to 21, and the
// next starts at 21.
SDL_Rect Painter::uprightRect(const DrawItem& it) const {
    const ui::Vec2 a = out(it.m, {0, 0}), b = out(it.m, {it.w, it.h});
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    return {x0, y0, x1 - x0, y1 - y0};
}

// A clip within a clip can only get smaller. When the two do not meet the result is empty, and
// nothing inside is drawn. A turned list is cut to its upright box.
SDL_Rect Painter::clipOf(const DrawItem& it) const {
    const SDL_Rect want = pixelBox(it);
    const SDL_Rect cur = clips_.empty() ? viewport_ : clips_.back();
    SDL_Rect both{};
    if (!SDL_IntersectRect(&want, &cur, &both)) both = {cur.x, cur.y, 0, 0};
    return both;
}

namespace {
// Takes `cover` out of the rects; true when it took anything.
bool subtract(std::vector<SDL_Rect>& rects, const SDL_Rect& cover) {
    bool cut = false;
    std::vector<SDL_Rect> left;
    left.reserve(rects.size() + 4);
    for (const SDL_Rect& a : rects) {
        SDL_Rect i{};
        if (!SDL_IntersectRect(&a, &cover, &i)) {
            left.push_back(a);
            continue;
        }
        cut = true;
        if (i.y > a.y) left.push_back({a.x, a.y, a.w, i.y - a.y});
        if (i.y + i.h < a.y + a.h) left.push_back({a.x, i.y + i.h, a.w, a.y + a.h - i.y - i.h});
        if (i.x > a.x) left.push_back({a.x, i.y, i.x - a.x, i.h});
        if (i.x + i.w < a.x + a.w) left.push_back({i.x + i.w, i.y, a.x + a.w - i.x - i.w, i.h});
    }
    rects.swap(left);
    return cut;
}
}  // namespace

// Screens stack: a page drawn over another hides it. What lies wholly under a
// later opaque upright shape would be painted over pixel for pixel, so it is
// not painted at all.
void Painter::hiddenUnder(const DrawList& list) {
    // The answers for draw(), one for each item. parts_ is not cleared and means something only
    // where trimmed_ is set; placed_ keeps a placement worked out here, so that draw() need not do
    // it again.
    hidden_.assign(list.size(), 0);
    trimmed_.assign(list.size(), 0);
    parts_.resize(list.size());
    placed_.assign(list.size(), std::nullopt);
    // The pixels each opaque upright shape surely covers, within its clip.
    std::vector<SDL_Rect> cover(list.size(), SDL_Rect{0, 0, 0, 0});
    clips_.clear();
    bool any = false;
    // First pass, in painting order, because the clips have to be followed as they open and close
    // to know how much of each shape is really seen.
    for (std::size_t n = 0; n < list.size(); ++n) {
        const DrawItem& it = list[n];
        if (it.type == DrawItem::Type::ClipBegin) {
            clips_.push_back(clipOf(it));
        } else if (it.type == DrawItem::Type::ClipEnd) {
            if (!clips_.empty()) clips_.pop_back();
        } else if (it.type == DrawItem::Type::Shape && it.fill.a == 255 && it.m.axisAligned() &&
                   it.shape != DrawItem::Shape::Ellipse) {
            SDL_Rect box = uprightRect(it);
            const float s = k_ * it.m.scale();
            // The same limit on the outline as in place(): on a shape no more than 6 pixels across
            // it is not drawn and so does not count here.
            const bool plain = it.shape == DrawItem::Shape::Rect && !(it.stroke.a > 0 && std::min(it.w, it.h) * s > 6);
            if (!plain) {  // the round corners and the outline's feathered edge stay out
                // A radius of 14 at a scale of 1.5 takes 21 + 3 = 24 pixels off each side. What
                // remains is opaque for certain, without any feathered pixel.
                const int in = static_cast<int>(std::ceil(it.shape == DrawItem::Shape::RoundRect ? it.radius * s : 0.0f)) + 3;
                box = {box.x + in, box.y + in, box.w - 2 * in, box.h - 2 * in};
            }
            const SDL_Rect clip = clips_.empty() ? viewport_ : clips_.back();
            // Only big ones: every item is tested against every later cover.
            if (SDL_IntersectRect(&box, &clip, &cover[n]) && cover[n].w * cover[n].h >= 64 * 64) any = true;
            else cover[n] = {0, 0, 0, 0};
        }
    }
    clips_.clear();
    if (!any) return;
    std::vector<SDL_Rect> later;
    // Second pass, backwards: `later` then holds exactly the covers painted after the item being
    // looked at.
    for (std::size_t n = list.size(); n-- > 0;) {
        const DrawItem& it = list[n];
        if (it.type != DrawItem::Type::Shape && it.type != DrawItem::Type::Text && it.type != DrawItem::Type::Glyph) continue;
        if (!later.empty()) {
            // The margin in bounds() makes this test strict: an item that might touch one pixel
            // beyond the cover is still painted.
            const SDL_Rect b = bounds(it);
            for (const SDL_Rect& c : later) {
                if (b.x >= c.x && b.y >= c.y && b.x + b.w <= c.x + c.w && b.y + b.h <= c.y + c.h) {
                    hidden_[n] = 1;
                    break;
                }
            }
            // An opaque inside partly covered: only its uncovered parts are filled.
            if (!hidden_[n] && it.type == DrawItem::Type::Shape && it.fill.a == 255) {
                // Only the solid inside is cut up. A sprite's rim stays whole, as its feathered
                // pixels are copied from an image, and a turned shape gives no parts at all.
                const Placed& p = placed_[n].emplace(place(it));
                std::vector<SDL_Rect> parts;
                if (p.how == Placed::How::Plain) parts.push_back(p.rect);
                else if (p.how == Placed::How::Sprited && p.sprite->insideColor.a == 255)
                    for (const SDL_Rect& r : p.sprite->inside) parts.push_back({r.x + p.ax, r.y + p.ay, r.w, r.h});
                const std::size_t before = parts.size();
                bool cut = false;
                for (const SDL_Rect& c : later) {
                    if (parts.size() > 256) break;  // enough: drawing a little more is still right
                    cut = subtract(parts, c) || cut;
                }
                // The parts may have come out empty; then the inside is not filled and only the
                // rim is drawn.
                if (cut && (before > 0)) {
                    parts_[n] = std::move(parts);
                    trimmed_[n] = 1;
                }
            }
        }
        // A hidden item's own cover is not needed: it lies within the cover that hides the item,
        // which is in the list already.
        if (cover[n].w > 0 && !hidden_[n]) later.push_back(cover[n]);
    }
}

// One paint of the list, whole or within limit_. The order matters: the bars before the clip is
// narrowed, the hidden items before the loop that skips them, and the caches thinned out only once
// nothing from them is in use.
void Painter::draw(const DrawList& list) {
    // The stamp for this paint. Entries used now get this number, and trim() spares them.
    ++paintCount_;
    started_ = SDL_GetPerformanceCounter();
    deferred_ = {};
    madeNew_ = false;
    const int ow = ow_, oh = oh_;
    // Wide enough for the bars, which lie outside the design area. setClip() below narrows it to
    // the viewport.
    clip_ = limited_ ? limit_ : SDL_Rect{0, 0, ow, oh};
    if (r_) SDL_RenderSetClipRect(r_, limited_ ? &limit_ : nullptr);
    // Only the bars beside the design area: the root's background covers the rest.
    rows_ = {{0, 0, ow, viewport_.y},
             {0, viewport_.y + viewport_.h, ow, oh - viewport_.y - viewport_.h},
             {0, viewport_.y, viewport_.x, viewport_.h},
             {viewport_.x + viewport_.w, viewport_.y, ow - viewport_.x - viewport_.w, viewport_.h}};
    // Bars without any width or height are dropped: for a design at (0, 100) of 1200 x 600 in 1200
    // x 800, only the upper and the lower one remain.
    std::erase_if(rows_, [](const SDL_Rect& bar) { return bar.w <= 0 || bar.h <= 0; });
    fills(rows_, Palette{}.letterbox);
    hiddenUnder(list);
    clips_.clear();
    setClip();
    for (std::size_t n = 0; n < list.size(); ++n) {
        const DrawItem& it = list[n];
        if (hidden_[n]) continue;
        // Clip items are not tested, since they have to take effect even when they lie elsewhere,
        // so that the stack stays balanced.
        if (limited_ && (it.type == DrawItem::Type::Shape || it.type == DrawItem::Type::Text || it.type == DrawItem::Type::Glyph)) {
            // Outside the changed area the picture is already right.
            const SDL_Rect b = bounds(it);
            if (!SDL_HasIntersection(&b, &limit_)) continue;
        }
        switch (it.type) {
            case DrawItem::Type::Shape:
                shape(it, placed_[n] ? *placed_[n] : place(it), trimmed_[n] ? &parts_[n] : nullptr);
                break;
            case DrawItem::Type::Text: text(it); break;
            case DrawItem::Type::Glyph: glyph(it); break;
            case DrawItem::Type::ClipBegin:
                clips_.push_back(clipOf(it));
                setClip();
                break;
            case DrawItem::Type::ClipEnd:
                if (!clips_.empty()) clips_.pop_back();
                setClip();
                break;
        }
    }
    if (r_) SDL_RenderSetClipRect(r_, nullptr);
    // Rasters no longer needed go first, so that trim() counts what is really left and drops fewer
    // of the others.
    settleRasters();
    trim();
}

// Four bytes a pixel of the output, and not below 4 MiB: 1280 x 720 would be 3.7 million bytes and
// gets the minimum, 1920 x 1080 gets 8.3 million.
std::size_t Painter::cacheBudget() const {
    // A screen's worth of pixels: many times what one screen keeps, so that the
    // screens a player goes back to are still there, and never more.
    return std::max<std::size_t>(std::size_t{4} << 20, static_cast<std::size_t>(ow_) * static_cast<std::size_t>(oh_) * 4);
}

// Drops what has gone unused longest once the caches pass their budget. Sprite pointers in placed_
// can be left without their sprite by this, so they must not be used again before hiddenUnder()
// has cleared them at the next paint.
void Painter::trim() {
    const std::size_t budget = cacheBudget();
    if (bytes_ <= budget) return;
    // Down to three quarters at once, so that a full cache is not sorted at every paint.
    std::vector<std::pair<std::uint64_t, std::size_t>> ages;
    auto gather = [&](const auto& cache) {
        for (const auto& [key, e] : cache)
            if (e.used < paintCount_) ages.emplace_back(e.used, e.bytes);
    };
    gather(texts_);
    gather(sprites_);
    gather(glyphs_);
    // A raster is drawn from the face again only at some cost: it stays longer than the copies made from it.
    for (const auto& [glyph, r] : rasters_)
        if (r.ink && r.used < paintCount_) ages.emplace_back(r.used + kRasterGrace, r.bytes);
    gather(layouts_);
    std::sort(ages.begin(), ages.end());
    std::size_t left = bytes_;
    std::uint64_t upTo = 0;
    bool any = false;
    // Oldest first, until enough would be gone. `upTo` ends as the stamp of the last one counted,
    // and everything that old goes, including entries of the same paint that were not counted.
    // With a budget of 4 MiB the aim is 3.
    for (const auto& [used, bytes] : ages) {
        if (left <= budget / 4 * 3) break;
        left -= bytes;
        upTo = used;
        any = true;
    }
    if (!any) return;
    auto drop = [&](auto& cache, auto&& free) {
        for (auto it = cache.begin(); it != cache.end();) {
            // The second test is needed because of the rasters: their stamps are moved up by
            // kRasterGrace, so `upTo` may lie past the current paint, and things used just now
            // would go with them.
            if (it->second.used <= upTo && it->second.used < paintCount_) {
                bytes_ -= it->second.bytes;
                free(it->second);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(texts_, [this](TextTexture& t) { releaseText(t); });
    drop(sprites_, [this](Sprite& sp) { release(sp.image); });
    drop(glyphs_, [this](Resampled& g) { release(g.image); });
    // A raster keeps its size and ink box, to draw its copies: only its pixels go.
    for (auto& [glyph, r] : rasters_)
        if (r.ink && r.used + kRasterGrace <= upTo && r.used < paintCount_) {
            pixman_image_unref(r.ink);
            r.ink = nullptr;
            bytes_ -= r.bytes;
            r.bytes = 0;
        }
    drop(layouts_, [](Layout&) {});
}

// Goes through rows_, the list kept for such calls, so that no new one is allocated for a single
// rectangle.
void Painter::fill(const SDL_Rect& rect, SDL_Color color) {
    rows_.assign(1, rect);
    fills(rows_, color);
}

// Fills all the rectangles with one colour. They should not overlap, because a see-through colour
// would be laid on twice there.
void Painter::fills(const std::vector<SDL_Rect>& rects, SDL_Color color) {
    if (rects.empty() || color.a == 0) return;
    if (dst_) {
        auto* bits = reinterpret_cast<uint32_t*>(pixman_image_get_data(dst_));
        const int stride = pixman_image_get_stride(dst_) / 4;
        pixman_image_t* solid = nullptr;
        if (color.a < 255) {
            // Premultiplied, sixteen bits a channel.
            auto pre = [&color](Uint8 c) { return static_cast<uint16_t>(c * color.a * 257 / 255); };
            const pixman_color_t c{pre(color.r), pre(color.g), pre(color.b), static_cast<uint16_t>(color.a * 257)};
            solid = pixman_image_create_solid_fill(&c);
            if (!solid) return;
        }
        // An opaque colour needs no blending: the word is simply written over what is there.
        const uint32_t word = 0xFF000000u | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
        for (const SDL_Rect& r : rects) {
            SDL_Rect at{};
            if (!SDL_IntersectRect(&r, &clip_, &at)) continue;
            if (solid) pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, dst_, 0, 0, 0, 0, at.x, at.y, at.w, at.h);
            else pixman_fill(bits, stride, 32, at.x, at.y, at.w, at.h, word);
        }
        if (solid) pixman_image_unref(solid);
        return;
    }
    if (!r_) return;
    // Blending is off for opaque fills, and back on afterwards for whatever is drawn next.
    SDL_SetRenderDrawBlendMode(r_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRects(r_, rects.data(), static_cast<int>(rects.size()));
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

namespace {
// Straight alpha, packed so that a colour can be part of a sprite's key; unpackColor() is the
// exact way back.
std::uint32_t packColor(SDL_Color c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}
SDL_Color unpackColor(std::uint32_t v) {
    return {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), static_cast<Uint8>(v >> 24)};
}
}  // namespace

namespace {
// A rounded rect (or an ellipse) of W x H output pixels about a centre, turned
// by an angle: the signed distance from a point to its outline, and the colour
// a pixel takes from it (a one-pixel feathered rim; an outline is 1.5 px of the
// stroke colour inside the edge, under the fill).
struct Outline {
    float W = 0, H = 0, R = 0, cx = 0, cy = 0, cs = 1, sn = 0;
    bool ellipse = false, stroked = false;
    SDL_Color F{}, S{};

    // Negative inside, zero on the edge, positive outside. The point is first turned into the
    // shape's own axes. For 100 x 40 with a radius of 10, the middle of the right side has qx = 10
    // and qy = -10, which gives 10 + 0 - 10 = 0; the centre gives 0 - 10 - 10 = -20, the way to
    // the nearer side.
    float distance(float px, float py) const {
        const float dx = px - cx, dy = py - cy;
        const float u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
        // A plain root: these lengths are far from where hypot's care for overflow matters.
        auto length = [](float x, float y) { return std::sqrt(x * x + y * y); };
        if (ellipse) {
            const float a = std::max(W / 2, 1e-3f), b = std::max(H / 2, 1e-3f);
            const float k0 = length(u / a, v / b), k1 = length(u / (a * a), v / (b * b));
            // A close estimate near the outline, where k0 is 1 and the distance 0; the exact one
            // would need an iteration. At the very centre k1 is 0, and the shorter half axis
            // stands in for the division.
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(a, b);
        }
        const float qx = std::abs(u) - (W / 2 - R), qy = std::abs(v) - (H / 2 - R);
        return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - R;
    }
    // How much of a pixel is covered, from its centre's distance: half on the edge, all of it from
    // half a pixel inside, none from half a pixel outside. `inset` moves the edge inwards by that
    // much, for the fill within an outline.
    static float coverage(float d, float inset) { return std::clamp(0.5f - d - inset, 0.0f, 1.0f); }
    // Straight-alpha colour of a pixel at distance d: the fill over the outline.
    SDL_Color colour(float d) const {
        const float af = F.a / 255.0f * coverage(d, stroked ? 1.5f : 0.0f);
        const float as = stroked ? S.a / 255.0f * coverage(d, 0) : 0.0f;
        // The fill lies over the outline, so the outline counts only where the fill lets it
        // through. With no cover at all the division below would be by zero, hence the early
        // return.
        const float A = af + as * (1 - af);
        if (A <= 0) return {0, 0, 0, 0};
        auto mix = [&](Uint8 f, Uint8 st) {
            return static_cast<Uint8>(std::lround(std::clamp((f * af + st * as * (1 - af)) / A, 0.0f, 255.0f)));
        };
        return {mix(F.r, S.r), mix(F.g, S.g), mix(F.b, S.b), static_cast<Uint8>(std::lround(A * 255))};
    }
    // The same, premultiplied and packed.
    Uint32 premultipliedColour(float d) const {
        const float af = F.a / 255.0f * coverage(d, stroked ? 1.5f : 0.0f);
        const float as = stroked ? S.a / 255.0f * coverage(d, 0) : 0.0f;
        const float A = af + as * (1 - af);
        if (A <= 0) return 0;
        const float ks = as * (1 - af);
        auto ch = [&](Uint8 f, Uint8 st) { return static_cast<Uint32>(std::min(255.0f, f * af + st * ks + 0.5f)); };
        return (static_cast<Uint32>(A * 255 + 0.5f) << 24) | (ch(F.r, S.r) << 16) | (ch(F.g, S.g) << 8) | ch(F.b, S.b);
    }
#if defined(__SSE2__)
    // distance() at the centres of pixels x, x + step, x + 2 step, x + 3 step of
    // row py, four at once in the same sums: the same distances to the last bit.
    __m128 distance4(int x, int step, float py) const {
        const __m128 px = _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + step, x + 2 * step, x + 3 * step)), _mm_set1_ps(0.5f));
        const __m128 dx = _mm_sub_ps(px, _mm_set1_ps(cx));
        const float dy = py - cy;
        const __m128 u = _mm_add_ps(_mm_mul_ps(dx, _mm_set1_ps(cs)), _mm_set1_ps(dy * sn));
        // Flipping the sign bit negates dx just as the minus in distance() does, which keeps the
        // results identical.
        const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_xor_ps(dx, _mm_set1_ps(-0.0f)), _mm_set1_ps(sn)), _mm_set1_ps(dy * cs));
        auto length = [](__m128 a, __m128 b) { return _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(a, a), _mm_mul_ps(b, b))); };
        const __m128 zero = _mm_setzero_ps();
        if (ellipse) {
            const float a = std::max(W / 2, 1e-3f), b = std::max(H / 2, 1e-3f);
            const __m128 k0 = length(_mm_div_ps(u, _mm_set1_ps(a)), _mm_div_ps(v, _mm_set1_ps(b)));
            const __m128 k1 = length(_mm_div_ps(u, _mm_set1_ps(a * a)), _mm_div_ps(v, _mm_set1_ps(b * b)));
            const __m128 d = _mm_div_ps(_mm_mul_ps(k0, _mm_sub_ps(k0, _mm_set1_ps(1))), k1);
            // Lanes with k1 = 0 have divided by zero just above; the mask throws that result away
            // and puts the centre's value there.
            const __m128 positive = _mm_cmpgt_ps(k1, zero);
            return _mm_or_ps(_mm_and_ps(positive, d), _mm_andnot_ps(positive, _mm_set1_ps(-std::min(a, b))));
        }
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 qx = _mm_sub_ps(_mm_and_ps(u, magnitude), _mm_set1_ps(W / 2 - R));
        const __m128 qy = _mm_sub_ps(_mm_and_ps(v, magnitude), _mm_set1_ps(H / 2 - R));
        return _mm_sub_ps(_mm_add_ps(length(_mm_max_ps(qx, zero), _mm_max_ps(qy, zero)), _mm_min_ps(_mm_max_ps(qx, qy), zero)),
                          _mm_set1_ps(R));
    }
    // The premultiplied colours of four rim pixels at distances d, as turnedShape
    // puts them: with an outline premultipliedColour(), else `inside` faded by
    // how much of the pixel is covered.
    void rimColours4(__m128 d, Uint32 inside, Uint32* out) const {
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), half = _mm_set1_ps(0.5f), top = _mm_set1_ps(255);
        auto cover = [&](float inset) {
            return _mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_sub_ps(half, d), _mm_set1_ps(inset)), zero), one);
        };
        alignas(16) Uint32 c[4];
        if (!stroked) {
            _mm_store_si128(reinterpret_cast<__m128i*>(c), _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(cover(0), top), half)));
            for (int i = 0; i < 4; ++i) out[i] = faded(inside, c[i]);
            return;
        }
        const __m128 af = _mm_mul_ps(_mm_set1_ps(F.a / 255.0f), cover(1.5f));
        const __m128 as = _mm_mul_ps(_mm_set1_ps(S.a / 255.0f), cover(0));
        const __m128 ks = _mm_mul_ps(as, _mm_sub_ps(one, af));
        const __m128 A = _mm_add_ps(af, ks);
        auto ch = [&](Uint8 f, Uint8 st) {
            const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(f), af), _mm_mul_ps(_mm_set1_ps(st), ks)), half);
            return _mm_cvttps_epi32(_mm_min_ps(sum, top));
        };
        __m128i p = _mm_slli_epi32(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(A, top), half)), 24);
        p = _mm_or_si128(p, _mm_slli_epi32(ch(F.r, S.r), 16));
        p = _mm_or_si128(p, _mm_slli_epi32(ch(F.g, S.g), 8));
        p = _mm_or_si128(p, ch(F.b, S.b));
        // Lanes without any cover become 0, as in premultipliedColour(), and the caller skips
        // them.
        p = _mm_andnot_si128(_mm_castps_si128(_mm_cmple_ps(A, zero)), p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), p);
    }
#endif
    // At or below: the inside colour.
    float deep() const { return -0.5f - (stroked ? 1.5f : 0.0f); }
    // The pixel centres of row py (from cx) that may touch it: within its box, turned, and a pixel more.
    bool rowSpan(float py, float& lo, float& hi) const {
        const float dy = py - cy, hw = W / 2 + 1, hh = H / 2 + 1;
        lo = -1e9f, hi = 1e9f;
        // u = dx cs + dy sn within +-hw, v = -dx sn + dy cs within +-hh.
        auto within = [&](float k, float c, float half) {
            if (std::abs(k) < 1e-6f) return std::abs(c) <= half;
            float a = (-half - c) / k, b = (half - c) / k;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a), hi = std::min(hi, b);
            return lo <= hi;
        };
        return within(cs, dy * sn, hw) && within(-sn, dy * cs, hh);
    }
    // Half its extent across and down, the rim included.
    float reachX() const { return std::abs(cs) * W / 2 + std::abs(sn) * H / 2 + 2; }
    float reachY() const { return std::abs(sn) * W / 2 + std::abs(cs) * H / 2 + 2; }
};

}  // namespace

// Decides how a shape is drawn and finds or makes what that takes, without drawing anything. An
// upright rectangle becomes a plain fill, other upright shapes a sprite with an anchor, and turned
// ones are computed in place or turned by the renderer. Both hiddenUnder() and draw() use the
// answer.
Painter::Placed Painter::place(const DrawItem& it) {
    Placed p;
    if (it.w <= 0 || it.h <= 0) return p;
    const float pxPerUnit = k_ * it.m.scale();
    // An outline takes 1.5 pixels on each side, so a shape 6 pixels across or less goes without.
    // turnedShape() and hiddenUnder() test the same, and the three have to agree.
    const bool stroked = it.stroke.a > 0 && std::min(it.w, it.h) * pxPerUnit > 6;
    const float radius = it.shape == DrawItem::Shape::RoundRect ? std::min({it.radius, it.w / 2, it.h / 2}) : 0.0f;
    // A radius of less than one output pixel would not be seen, so such a shape counts as square
    // and can take the fast way.
    const bool round = it.shape == DrawItem::Shape::Ellipse || radius * pxPerUnit >= 1;
    if (!round && !stroked && it.m.axisAligned()) {
        // An upright rectangle: crisp edges on whole pixels, no rim.
        const SDL_Rect r = uprightRect(it);
        if (r.w > 0 && r.h > 0 && it.fill.a > 0) p = {Placed::How::Plain, r, nullptr, 0, 0};
        return p;
    }
    if (it.fill.a == 0 && !stroked) return p;
    // The shape's own axes in output pixels; its centre is what a turn or a flip keeps.
    const ui::Vec2 ex{it.m.a * k_, it.m.b * k_}, ey{it.m.c * k_, it.m.d * k_};
    const float sx = ex.length(), sy = ey.length();
    SpriteKey key;
    key.kind = it.shape == DrawItem::Shape::Ellipse ? 2 : 1;
    // Sizes are kept in quarter pixels: a width of 100.3 becomes 401, that is 100.25. Shapes that
    // differ by less than can be seen thereby share one sprite.
    key.w4 = static_cast<int>(std::lround(it.w * sx * 4));
    key.h4 = static_cast<int>(std::lround(it.h * sy * 4));
    key.r4 = key.kind == 2 ? 0 : static_cast<int>(std::lround(radius * std::min(sx, sy) * 4));
    key.fill = packColor(it.fill);
    key.stroke = stroked ? packColor(it.stroke) : 0;
    // A shape many times the output's size (a scene three screens wide is not)
    // is built only where it can show, so that its pixels never outgrow the screen's.
    const float reach = std::hypot(it.w * sx, it.h * sy) / 2 + 2;
    const bool huge = 4 * reach * reach > 16.0f * static_cast<float>(std::max(ow_, 320)) * static_cast<float>(std::max(oh_, 180));
    if (!it.m.axisAligned()) {
        // Painting pixels, a turned shape is worked out where it falls: a sprite per turn
        // would be a new one every frame of a turn. A renderer turns one upright texture.
        if (dst_) return {Placed::How::Turned, {}, nullptr, 0, 0};
        if (!huge) {
            key.whole = true;
            Sprite& s = sprite(key);
            s.used = paintCount_;
            return {Placed::How::Turned, {}, &s, 0, 0};
        }
        // Too big for one texture: built turned, where it shows.
        const double turns = std::atan2(ex.y, ex.x) / (2 * std::numbers::pi);
        // In 1/4096 of a full turn, counted from 0 upwards: 90 degrees is 1024 and -90 degrees is
        // 3072. The remainder brings a turn that rounds up to 4096 back to 0, which is the same
        // direction.
        key.turn = static_cast<int>(std::lround((turns - std::floor(turns)) * 4096)) % 4096;
    }
    const ui::Vec2 c = out(it.m, {it.w / 2, it.h / 2});
    // The centre is split into a whole pixel, where the sprite is put, and a quarter within it,
    // which belongs to the key. The same shape moved by whole pixels thus finds its sprite again.
    // A centre at 10.9 rounds to four quarters, which is carried over to pixel 11 and 0.
    int ax = static_cast<int>(std::floor(c.x)), ay = static_cast<int>(std::floor(c.y));
    key.fx = static_cast<int>(std::lround((c.x - static_cast<float>(ax)) * 4));
    key.fy = static_cast<int>(std::lround((c.y - static_cast<float>(ay)) * 4));
    if (key.fx == 4) ++ax, key.fx = 0;
    if (key.fy == 4) ++ay, key.fy = 0;
    if (huge) {
        // The window is the output seen from the anchor, two pixels larger on every side. The
        // anchor is thereby part of the key, so a huge shape gets a new sprite whenever it moves.
        key.cx = -ax - 2, key.cy = -ay - 2, key.cw = ow_ + 4, key.ch = oh_ + 4;
    }
    Sprite& s = sprite(key);
    s.used = paintCount_;
    return {Placed::How::Sprited, {}, &s, ax, ay};
}

// Draws a shape as place() decided. `parts`, when given, is the uncovered rest of its inside,
// already in output pixels, and is filled in place of the whole inside; the rim is drawn either
// way.
void Painter::shape(const DrawItem& it, const Placed& p, const std::vector<SDL_Rect>* parts) {
    if (p.how == Placed::How::Plain) {
        if (parts) fills(*parts, it.fill);
        else fill(p.rect, it.fill);
        return;
    }
    if (p.how == Placed::How::Turned) {
        if (!p.sprite) {
            turnedShape(it);
            return;
        }
        // The upright texture about its centre, turned by the renderer.
        const Sprite& s = *p.sprite;
        if (!s.image.texture || s.tiles.empty()) return;
        const ui::Vec2 ex{it.m.a, it.m.b};
        const ui::Vec2 c = out(it.m, {it.w / 2, it.h / 2});
        const auto& [src, at] = s.tiles.front();
        const SDL_FRect dst{c.x + static_cast<float>(at.x), c.y + static_cast<float>(at.y), static_cast<float>(src.w),
                            static_cast<float>(src.h)};
        // The tile's offset from the centre is negative, so its opposite is the centre within the
        // tile, about which the renderer turns: an offset of (-52, -22) puts the pivot at (52,
        // 22). A flip needs no mirroring, since these shapes look the same mirrored.
        const SDL_FPoint centre{static_cast<float>(-at.x), static_cast<float>(-at.y)};
        SDL_SetTextureAlphaMod(s.image.texture, 255);
        SDL_RenderCopyExF(r_, s.image.texture, &src, &dst, std::atan2(ex.y, ex.x) * 180 / std::numbers::pi, &centre,
                          SDL_FLIP_NONE);
        return;
    }
    if (p.how != Placed::How::Sprited) return;
    const Sprite& s = *p.sprite;
    if (parts) {
        fills(*parts, s.insideColor);
    } else if (!s.inside.empty()) {
        // The sprite's rectangles are relative to its anchor and are moved to where this copy
        // stands. They end where the rim begins, so the tiles drawn next do not blend over them.
        rows_.clear();
        for (const SDL_Rect& r : s.inside) rows_.push_back({r.x + p.ax, r.y + p.ay, r.w, r.h});
        fills(rows_, s.insideColor);
    }
    for (const auto& [src, at] : s.tiles) copy(s.image, &src, at.x + p.ax, at.y + p.ay, src.w, src.h);
}

void Painter::turnedShape(const DrawItem& it) {
    // The geometry a sprite of this shape would have, quantised alike, so that
    // a shape drawn twice gives the same pixels wherever it was drawn first.
    const float pxPerUnit = k_ * it.m.scale();
    const bool stroked = it.stroke.a > 0 && std::min(it.w, it.h) * pxPerUnit > 6;
    const float radius = it.shape == DrawItem::Shape::RoundRect ? std::min({it.radius, it.w / 2, it.h / 2}) : 0.0f;
    const ui::Vec2 ex{it.m.a * k_, it.m.b * k_}, ey{it.m.c * k_, it.m.d * k_};
    const float sx = ex.length(), sy = ey.length();
    const double turns = std::atan2(ex.y, ex.x) / (2 * std::numbers::pi);
    // The turn is quantised as in a sprite's key, and then used as an angle again: anything within
    // 1/8192 of a turn gives the same picture.
    const double turn = 2 * std::numbers::pi * (std::lround((turns - std::floor(turns)) * 4096) % 4096) / 4096;
    const ui::Vec2 c = out(it.m, {it.w / 2, it.h / 2});
    const int ax = static_cast<int>(std::floor(c.x)), ay = static_cast<int>(std::floor(c.y));
    Outline o;
    o.ellipse = it.shape == DrawItem::Shape::Ellipse;
    o.W = static_cast<float>(std::lround(it.w * sx * 4)) / 4, o.H = static_cast<float>(std::lround(it.h * sy * 4)) / 4;
    o.R = o.ellipse ? 0 : static_cast<float>(std::lround(radius * std::min(sx, sy) * 4)) / 4;
    o.cx = static_cast<float>(std::lround((c.x - static_cast<float>(ax)) * 4)) / 4;
    o.cy = static_cast<float>(std::lround((c.y - static_cast<float>(ay)) * 4)) / 4;
    o.cs = static_cast<float>(std::cos(turn)), o.sn = static_cast<float>(std::sin(turn));
    o.stroked = stroked;
    o.F = it.fill;
    o.S = stroked ? it.stroke : SDL_Color{0, 0, 0, 0};
    const float deep = o.deep();
    // From here on in pixels from the anchor (ax, ay).
    const int x0 = std::max(clip_.x - ax, static_cast<int>(std::floor(o.cx - o.reachX())));
    const int x1 = std::min(clip_.x + clip_.w - 1 - ax, static_cast<int>(std::ceil(o.cx + o.reachX())));
    const int y0 = std::max(clip_.y - ay, static_cast<int>(std::floor(o.cy - o.reachY())));
    const int y1 = std::min(clip_.y + clip_.h - 1 - ay, static_cast<int>(std::ceil(o.cy + o.reachY())));
    if (x1 < x0 || y1 < y0) return;
    auto* bits = reinterpret_cast<Uint32*>(pixman_image_get_data(dst_));
    const int stride = pixman_image_get_stride(dst_) / 4;
    // A distance far inside gives full cover, so this is the colour that all pixels past the rim
    // have.
    const Uint32 inside = o.premultipliedColour(-1e6f);
    // Row by row as in a sprite: the rim from both ends, the inside between.
    for (int j = y0; j <= y1; ++j) {
        const float py = static_cast<float>(j) + 0.5f;
        float lo = 0, hi = 0;
        if (!o.rowSpan(py, lo, hi)) continue;
        const int from = std::max(x0, static_cast<int>(std::floor(o.cx + lo - 0.5f)));
        const int to = std::min(x1, static_cast<int>(std::ceil(o.cx + hi - 0.5f)));
        if (to < from) continue;
        // Moved on by the anchor, so that it is indexed with the same numbers as the geometry.
        // These may be negative, but never lead left of the clip.
        Uint32* row = bits + static_cast<std::ptrdiff_t>(j + ay) * stride + ax;
        int left = from;
#if defined(__SSE2__)
        // Four pixels at a time from each end, up to the first deep inside.
        const __m128 deepest = _mm_set1_ps(deep);
        Uint32 c[4];
        while (left <= to) {
            const __m128 d = o.distance4(left, 1, py);
            const int n = std::min(4, to - left + 1);
            // Near the end of the row some of the four lanes lie past `to`. The mask removes them:
            // with two pixels left only the lowest two bits count.
            const int deepLanes = _mm_movemask_ps(_mm_cmple_ps(d, deepest)) & ((1 << n) - 1);
            // The number of rim pixels before the first deep one, found as the lowest bit set: if
            // the third lane is the first deep one, two are drawn and the search stops there.
            const int k = deepLanes ? __builtin_ctz(static_cast<unsigned>(deepLanes)) : n;
            o.rimColours4(d, inside, c);
            for (int i = 0; i < k; ++i)
                if (c[i]) row[left + i] = over(c[i], row[left + i]);
            left += k;
            if (deepLanes) break;
        }
        // No deep pixel was found, so the whole row was rim and has been drawn.
        if (left > to) continue;
        int right = to;
        // Stops short of `left`, which is known to be deep, so that no pixel is blended twice.
        while (right > left) {
            const __m128 d = o.distance4(right, -1, py);
            const int n = std::min(4, right - left);
            const int deepLanes = _mm_movemask_ps(_mm_cmple_ps(d, deepest)) & ((1 << n) - 1);
            const int k = deepLanes ? __builtin_ctz(static_cast<unsigned>(deepLanes)) : n;
            o.rimColours4(d, inside, c);
            for (int i = 0; i < k; ++i)
                if (c[i]) row[right - i] = over(c[i], row[right - i]);
            right -= k;
            if (deepLanes) break;
        }
#else
        auto put = [&](int i, float d) {
            // Without an outline a rim pixel is the inside colour, faded by how much of it is covered.
            const Uint32 p = stroked ? o.premultipliedColour(d)
                                     : faded(inside, static_cast<Uint32>(Outline::coverage(d, 0) * 255 + 0.5f));
            if (p) row[i] = over(p, row[i]);
        };
        for (; left <= to; ++left) {
            const float d = o.distance(static_cast<float>(left) + 0.5f, py);
            if (d <= deep) break;
            put(left, d);
        }
        if (left > to) continue;
        int right = to;
        for (; right > left; --right) {
            const float d = o.distance(static_cast<float>(right) + 0.5f, py);
            if (d <= deep) break;
            put(right, d);
        }
#endif
        // An opaque inside is written without reading what was there; a see-through one has to be
        // blended pixel by pixel.
        if (inside >> 24 == 255) std::fill(row + left, row + right + 1, inside);
        else if (inside)
            for (int i = left; i <= right; ++i) row[i] = over(inside, row[i]);
    }
}

// Coverage from the signed distance to the outline at each pixel's centre.
Painter::Sprite& Painter::sprite(const SpriteKey& key) {
    auto found = sprites_.find(key);
    if (found != sprites_.end()) return found->second;
    Sprite& s = sprites_[key];
    Outline o;
    o.W = static_cast<float>(key.w4) / 4, o.H = static_cast<float>(key.h4) / 4, o.R = static_cast<float>(key.r4) / 4;
    o.cx = static_cast<float>(key.fx) / 4, o.cy = static_cast<float>(key.fy) / 4;
    const double angle = 2 * std::numbers::pi * key.turn / 4096;
    o.cs = static_cast<float>(std::cos(angle)), o.sn = static_cast<float>(std::sin(angle));
    o.ellipse = key.kind == 2, o.stroked = key.stroke != 0;
    o.F = unpackColor(key.fill), o.S = unpackColor(key.stroke);
    s.insideColor = o.colour(-1e6f);
    const float deep = o.deep();
    int i0 = static_cast<int>(std::floor(o.cx - o.reachX())), i1 = static_cast<int>(std::ceil(o.cx + o.reachX()));
    int j0 = static_cast<int>(std::floor(o.cy - o.reachY())), j1 = static_cast<int>(std::ceil(o.cy + o.reachY()));
    // A window in the key means a huge shape: only what lies in the window is built.
    if (key.cw > 0) {
        i0 = std::max(i0, key.cx), i1 = std::min(i1, key.cx + key.cw - 1);
        j0 = std::max(j0, key.cy), j1 = std::min(j1, key.cy + key.ch - 1);
        if (i1 < i0 || j1 < j0) return s;
    }
    const int bw = i1 - i0 + 1, bh = j1 - j0 + 1;
    // Each row's rim: the run from the left edge to the inside and the run from
    // the inside to the right edge (a row without inside is one run), so that
    // only rim pixels are ever held, however large the shape.
    struct Run {
        int x = 0, n = 0;          // from i0
        std::size_t at = 0;        // into rimPixels
        int ink0 = 0, ink1 = -1;   // the part with ink, from i0
    };
    std::vector<Uint32> rimPixels;
    std::vector<std::array<Run, 2>> runs(static_cast<std::size_t>(bh));
    auto startRun = [&](Run& r, int x) {
        r.x = x - i0;
        r.at = rimPixels.size();
    };
    auto put = [&](Run& r, int i, float d) {
        const SDL_Color p = o.colour(d);
        const Uint32 v = p.a ? packColor(p) : 0;
        rimPixels.push_back(v);
        ++r.n;
        if (v) {
            const int x = i - i0;
            // ink1 below ink0 marks a run without ink so far, which is how both start out.
            if (r.ink1 < r.ink0) r.ink0 = r.ink1 = x;
            else r.ink0 = std::min(r.ink0, x), r.ink1 = std::max(r.ink1, x);
        }
    };
    // Along a row the distance to a convex outline falls then rises: the inside
    // is one run, found from both ends.
    for (int j = j0; j <= j1; ++j) {
        const float py = static_cast<float>(j) + 0.5f;
        auto& row = runs[static_cast<std::size_t>(j - j0)];
        startRun(row[0], i0);
        int left = i0;
        for (; left <= i1; ++left) {
            const float d = o.distance(static_cast<float>(left) + 0.5f, py);
            if (d <= deep) break;
            put(row[0], left, d);
        }
        // The whole row was rim. Its right run keeps n = 0 and x = 0, by which such a row is told
        // apart later.
        if (left > i1) continue;
        // The right run is made from its right end; it is reversed once done.
        startRun(row[1], i1);
        int right = i1;
        for (; right > left; --right) {
            const float d = o.distance(static_cast<float>(right) + 0.5f, py);
            if (d <= deep) break;
            put(row[1], right, d);
        }
        // The pixels were pushed from right to left; turned round, they can be copied in one go
        // like those of the left run.
        std::reverse(rimPixels.begin() + static_cast<std::ptrdiff_t>(row[1].at), rimPixels.end());
        row[1].x = right + 1 - i0;
        // A row with the same span as the one above only makes that rectangle taller. The straight
        // middle of a rounded box becomes one rectangle this way, however high it is.
        if (!s.inside.empty() && s.inside.back().x == left && s.inside.back().w == right - left + 1 &&
            s.inside.back().y + s.inside.back().h == j)
            ++s.inside.back().h;
        else
            s.inside.push_back({left, j, right - left + 1, 1});
    }
    // The rim in bands of a few rows, cut where a band has no ink for a while,
    // packed on shelves: only pixels with ink are copied when drawn.
    constexpr int kBand = 16, kGap = 16;
    std::vector<SDL_Rect> pieces;
    // Rough costs in nanoseconds: a copy, a blended pixel, a filled one (opaque, see-through).
    const double call = dst_ ? 100 : 300, blend = dst_ ? 1.0 : 1.5, opaque = dst_ ? 0.2 : 0.4, seeThrough = dst_ ? 0.5 : 1.0;
    double tiled = 0;
    std::vector<std::pair<int, int>> spans;
    for (int b = 0; b < bh; b += kBand) {
        const int h = std::min(kBand, bh - b);
        spans.clear();
        for (int y = b; y < b + h; ++y)
            for (const Run& r : runs[static_cast<std::size_t>(y)])
                if (r.ink1 >= r.ink0) spans.emplace_back(r.ink0, r.ink1);
        std::sort(spans.begin(), spans.end());
        for (std::size_t n = 0; n < spans.size();) {
            int start = spans[n].first, last = spans[n].second;
            // Runs with 16 empty columns or fewer between them share a piece: 0..3 and 10..12 are
            // joined into 0..12, while 0..3 and 90..99 stay two. Blending a few empty pixels costs
            // less than another call.
            for (++n; n < spans.size() && spans[n].first - last <= kGap; ++n) last = std::max(last, spans[n].second);
            pieces.push_back({start, b, last - start + 1, h});
            tiled += call + blend * (last - start + 1) * h;
        }
    }
    for (const SDL_Rect& r : s.inside) tiled += call + (s.insideColor.a == 255 ? opaque : seeThrough) * r.w * r.h;
    // A small shape is cheaper as one copy, its inside included (and a texture to turn is one image).
    if (key.whole || (!s.inside.empty() && call + blend * bw * bh < tiled)) {
        // Starts out full of the inside colour. Rows without an inside are emptied, and the runs
        // are then laid over both ends.
        std::vector<Uint32> whole(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), packColor(s.insideColor));
        for (int y = 0; y < bh; ++y) {
            const auto& row = runs[static_cast<std::size_t>(y)];
            // Left of the first run and right of the last (a row past the ends) hold nothing.
            Uint32* line = &whole[static_cast<std::size_t>(y) * bw];
            // The right run starts at least one pixel in whenever an inside was found, so one of
            // the two is above 0 exactly then.
            const bool inside = row[1].n > 0 || row[1].x > 0;
            if (!inside) std::fill_n(line, bw, Uint32{0});
            for (const Run& r : row)
                if (r.n > 0) std::copy_n(&rimPixels[r.at], r.n, line + r.x);
        }
        // The image now holds the inside too; were the rectangles kept, shape() would fill them a
        // second time.
        s.inside.clear();
        s.image = image(whole.data(), bw, bh, bw * 4);
        if (s.image) s.tiles.push_back({{0, 0, bw, bh}, {i0, j0}});
        // What is added to bytes_ has to be noted in the entry as well, since trim() takes off
        // just that number when it drops it.
        bytes_ += s.bytes = s.image.bytes() + sizeof(Sprite);
        return s;
    }
    bytes_ += s.bytes = sizeof(Sprite) + s.inside.size() * sizeof(SDL_Rect);
    if (pieces.empty()) return s;
    const int atlasW = bw;
    int shelfX = 0, shelfY = 0;
    std::vector<SDL_Point> at(pieces.size());
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        // A piece that does not fit on the shelf starts a new one below. No piece is wider than
        // the shape, which is the width of the shelves, so each fits on an empty one.
        if (shelfX + pieces[n].w > atlasW) shelfX = 0, shelfY += kBand;
        at[n] = {shelfX, shelfY};
        shelfX += pieces[n].w;
    }
    const int atlasH = shelfY + std::max(kBand, pieces.front().h);
    std::vector<Uint32> atlas(static_cast<std::size_t>(atlasW) * static_cast<std::size_t>(atlasH), 0);
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        const SDL_Rect& p = pieces[n];
        for (int y = 0; y < p.h; ++y) {
            Uint32* to = &atlas[static_cast<std::size_t>(at[n].y + y) * atlasW + at[n].x];
            for (const Run& r : runs[static_cast<std::size_t>(p.y + y)]) {
                // The columns that the run and the piece have in common; a run may be spread over
                // several pieces.
                const int x0 = std::max(r.x, p.x), x1 = std::min(r.x + r.n, p.x + p.w);
                if (x1 > x0) std::copy_n(&rimPixels[r.at + static_cast<std::size_t>(x0 - r.x)], x1 - x0, to + (x0 - p.x));
            }
        }
        s.tiles.push_back({{at[n].x, at[n].y, p.w, p.h}, {p.x + i0, p.y + j0}});
    }
    s.image = image(atlas.data(), atlasW, atlasH, atlasW * 4);
    // Without an image there is nothing to copy from, so the tiles go and only the inside will be
    // drawn.
    if (!s.image) s.tiles.clear();
    s.bytes += s.image.bytes();
    bytes_ += s.image.bytes();
    return s;
}

namespace {
// Everything from here up counts, emoji too. Lines may break on either side of such characters
// without a space.
bool isCjk(char32_t c) { return c >= 0x2E80; }

// Marks that never begin a line, and brackets that never end one.
bool noLineStart(char32_t c) {
    static const std::u32string_view marks = U"ー、。，．・：；！？）」』】〉》〕ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々,.!?:;)]}%";
    return marks.find(c) != std::u32string_view::npos;
}
bool noLineEnd(char32_t c) {
    static const std::u32string_view marks = U"（「『【〈《〔([{";
    return marks.find(c) != std::u32string_view::npos;
}

// One to four bytes, by the size of the code: U+3042 becomes E3 81 82.
std::string encodeUtf8(std::u32string_view s) {
    std::string o;
    for (char32_t c : s) {
        if (c < 0x80) o += static_cast<char>(c);
        else if (c < 0x800) {
            o += static_cast<char>(0xC0 | (c >> 6));
            o += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            o += static_cast<char>(0xE0 | (c >> 12));
            o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            o += static_cast<char>(0xF0 | (c >> 18));
            o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return o;
}

// An empty text, or one that cannot be measured, counts as 0 wide and so fits everywhere.
int widthOf(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy line breaking: at spaces, and between CJK characters.
// `forced` tells whether a word had to be cut where no break was allowed.
std::vector<std::string> breakLines(TTF_Font* f, std::u32string_view text, int maxWidth, bool wrap,
                                    bool* forced = nullptr) {
    if (forced) *forced = false;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The start may equal the length: after a final line break there is one more line, an empty
    // one, so "a\n" gives two lines.
    while (start <= text.size()) {
        std::size_t nl = text.find(U'\n', start);
        std::u32string_view para = text.substr(start, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - start);
        if (!wrap || maxWidth <= 0 || widthOf(f, encodeUtf8(para)) <= maxWidth) {
            lines.push_back(encodeUtf8(para));
        } else {
            std::size_t ls = 0;
            while (ls < para.size()) {
                // The first i past ls whose line ls..i is too wide (widths grow with the line):
                // a binary search measures a few lines, not every prefix.
                std::size_t lo = ls + 1, hi = para.size();
                while (lo < hi) {
                    const std::size_t mid = lo + (hi - lo) / 2;
                    if (widthOf(f, encodeUtf8(para.substr(ls, mid + 1 - ls))) > maxWidth) hi = mid;
                    else lo = mid + 1;
                }
                const std::size_t i = lo;
                std::size_t lastBreak = std::u32string_view::npos;
                // Goes back from the first character that does not fit to the nearest place where
                // a line may end. If "hello w" fits and "hello wo" does not, i is 7 and the break
                // is found at the space, 5.
                for (std::size_t j = std::min(i, para.size() - 1); j > ls; --j)
                    if ((para[j] == U' ' || isCjk(para[j]) || isCjk(para[j - 1])) && !noLineStart(para[j]) && !noLineEnd(para[j - 1])) {
                        lastBreak = j;
                        break;
                    }
                // The rest fits as a whole, so the last line is done and the break found above is
                // not used.
                if (i >= para.size()) {
                    lines.push_back(encodeUtf8(para.substr(ls)));
                    break;
                }
                std::size_t cut = lastBreak != std::u32string_view::npos && lastBreak > ls ? lastBreak : i;
                if (cut == i && forced) *forced = true;
                lines.push_back(encodeUtf8(para.substr(ls, cut - ls)));
                ls = cut;
                while (ls < para.size() && para[ls] == U' ') ++ls;
            }
        }
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}
}  // namespace

namespace {
// A line in its colour as ARGB words; the caller frees it.
SDL_Surface* renderLine(TTF_Font* f, const std::string& line, SDL_Color color) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!s) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

// The box of a locked ARGB surface's pixels that have any ink; empty when none do.
SDL_Rect inkOf(const SDL_Surface* argb) {
    const auto* px = static_cast<const Uint32*>(argb->pixels);
    const int stride = argb->pitch / 4;
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (px[y * stride + x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    return x1 >= x0 ? SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1} : SDL_Rect{};
}
}  // namespace

// The cached pixels of one line in one face, size and colour. The alpha is not part of the key. A
// line that cannot be drawn is kept as an empty entry, so that it is not tried again at each
// paint. `face` has to be a FontBook face, whose address serves as its name in the key.
Painter::TextTexture* Painter::lineTexture(const void* face, int px, const std::string& line, SDL_Color color) {
    const Uint32 rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
    auto key = std::make_tuple(face, px, line, rgb);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture t;
        t.rgb = rgb;
        TTF_Font* f = fonts_.open(*static_cast<const FontBook::Face*>(face), px);
        if (f && !line.empty()) {
            if (SDL_Surface* argb = renderLine(f, line, color)) {
                t.w = argb->w;
                t.h = argb->h;
                // Only the pixels with ink are kept: every copy blends all it holds.
                SDL_LockSurface(argb);
                const auto* px = static_cast<const Uint32*>(argb->pixels);
                const int stride = argb->pitch / 4;
                t.ink = inkOf(argb);
                if (t.ink.w > 0 && dst_) {
                    // Painting into memory needs only how much each pixel is covered, one byte and
                    // not four; the colour is added in copyText().
                    t.coverage = pixman_image_create_bits(PIXMAN_a8, t.ink.w, t.ink.h, nullptr, 0);
                    if (t.coverage) {
                        auto* to = reinterpret_cast<Uint8*>(pixman_image_get_data(t.coverage));
                        const int ts = pixman_image_get_stride(t.coverage);
                        for (int y = 0; y < t.ink.h; ++y)
                            for (int x = 0; x < t.ink.w; ++x)
                                to[y * ts + x] = static_cast<Uint8>(px[(t.ink.y + y) * stride + t.ink.x + x] >> 24);
                    }
                } else if (t.ink.w > 0) {
                    // Starts at the first pixel with ink but keeps the surface's own pitch, so
                    // that each row finds the next.
                    t.image = image(px + t.ink.y * stride + t.ink.x, t.ink.w, t.ink.h, argb->pitch);
                }
                SDL_UnlockSurface(argb);
                SDL_FreeSurface(argb);
            }
        }
        const std::size_t coverageBytes =
            t.coverage ? static_cast<std::size_t>(pixman_image_get_stride(t.coverage)) * static_cast<std::size_t>(t.ink.h) : 0;
        t.bytes = t.image.bytes() + coverageBytes + sizeof(TextTexture) + line.size();
        bytes_ += t.bytes;
        it = texts_.emplace(key, t).first;
    }
    it->second.used = paintCount_;
    return &it->second;
}

void Painter::releaseText(TextTexture& t) {
    release(t.image);
    if (t.coverage) pixman_image_unref(t.coverage);
    t.coverage = nullptr;
}

void Painter::copyText(const TextTexture& t, int x, int y, Uint8 alpha) {
    if (!t.coverage) {
        copy(t.image, nullptr, x, y, t.ink.w, t.ink.h, alpha);
        return;
    }
    if (alpha == 0 || !dst_) return;
    // Only the inked part is held, and the caller has already added its offset to x and y. What
    // the clip cuts off at the left and top is skipped in the mask by the same amount.
    const SDL_Rect want{x, y, t.ink.w, t.ink.h};
    SDL_Rect at{};
    if (!SDL_IntersectRect(&want, &clip_, &at)) return;
    // The colour through the coverage: an opaque line comes out as a copy of its colour
    // pixels would; a faded one within a step of rounding.
    auto channel = [alpha](Uint32 c) { return static_cast<uint16_t>((c * alpha + 127) / 255 * 257); };
    const pixman_color_t c{channel((t.rgb >> 16) & 255), channel((t.rgb >> 8) & 255), channel(t.rgb & 255),
                           static_cast<uint16_t>(alpha * 257)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&c);
    if (!solid) return;
    pixman_image_composite32(PIXMAN_OP_OVER, solid, t.coverage, dst_, 0, 0, at.x - x, at.y - y, at.x, at.y, at.w, at.h);
    pixman_image_unref(solid);
}

// The line as a full image, for turned text: copyMapped() reads colour words and cannot use a
// mask. It is made at the first turn and kept with the entry, whose size grows by it. For a
// renderer the image is there already.
const Painter::Image& Painter::textImage(TextTexture& t) {
    if (t.image || !t.coverage) return t.image;
    const int w = t.ink.w, h = t.ink.h;
    const auto* from = reinterpret_cast<const Uint8*>(pixman_image_get_data(t.coverage));
    const int fs = pixman_image_get_stride(t.coverage);
    std::vector<Uint32> argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) argb[static_cast<std::size_t>(y * w + x)] = (Uint32{from[y * fs + x]} << 24) | t.rgb;
    t.image = image(argb.data(), w, h, w * 4);
    t.bytes += t.image.bytes();
    bytes_ += t.image.bytes();
    return t.image;
}

// The emoji at the face's own size, from which the copies in glyphs_ are made. With `pixels` false
// its size and ink box will do, which stay even when the pixels have been dropped; with true the
// pixels are drawn again if they are gone. Null means that the glyph cannot be drawn, which is
// remembered after the first try.
const Painter::Raster* Painter::raster(const std::string& glyph, bool pixels) {
    auto found = rasters_.find(glyph);
    if (found == rasters_.end()) {
        Raster& r = rasters_[glyph];
        rasterise(r, glyph);
        r.drawable = r.ink != nullptr;
        r.used = paintCount_;
        return r.drawable ? &r : nullptr;
    }
    Raster& r = found->second;
    if (!r.drawable) return nullptr;
    if (pixels) {
        // Its pixels go before its copies do: they are only needed to make a copy of another size.
        if (!r.ink) {
            rasterise(r, glyph);
            // Pixels needed a second time are likely to be needed again, so settleRasters() leaves
            // them alone from now on.
            r.again = true;
        }
        r.used = paintCount_;
        if (!r.ink) return nullptr;
    }
    return &r;
}

void Painter::rasterise(Raster& r, const std::string& glyph) {
    TTF_Font* f = fonts_.emoji();
    if (!f || glyph.empty()) return;
    SDL_Surface* argb = renderLine(f, glyph, SDL_Color{0, 0, 0, 255});
    // The face keeps a copy of every glyph it drew; the raster below is the one kept.
    fonts_.forgetEmojiGlyphs();
    if (!argb) return;
    // The cell is the whole rendered line and decides how the glyph is fitted; the ink box says
    // where in it the kept pixels lie.
    r.cellW = argb->w;
    r.cellH = argb->h;
    SDL_LockSurface(argb);
    const auto* px = static_cast<const Uint32*>(argb->pixels);
    const int stride = argb->pitch / 4;
    r.box = inkOf(argb);
    const int x0 = r.box.x, y0 = r.box.y;
    if (r.box.w > 0) {
        r.ink = pixman_image_create_bits(PIXMAN_a8r8g8b8, r.box.w, r.box.h, nullptr, 0);
        if (r.ink) {
            auto* to = reinterpret_cast<Uint32*>(pixman_image_get_data(r.ink));
            const int ts = pixman_image_get_stride(r.ink) / 4;
            for (int y = 0; y < r.box.h; ++y)
                for (int x = 0; x < r.box.w; ++x) {
                    const Uint32 p = px[(y0 + y) * stride + x0 + x], a = p >> 24;
                    // Premultiplied here, because shrinking averages neighbouring pixels: with
                    // straight colours the unseen colour of transparent ones would bleed into the
                    // edge.
                    auto pre = [a](Uint32 c) { return (c * a + 127) / 255; };
                    to[y * ts + x] = (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
                }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    if (r.ink) bytes_ += r.bytes = static_cast<std::size_t>(r.box.w) * static_cast<std::size_t>(r.box.h) * 4;
}

void Painter::settleRasters() {
    // A picture drawn at one size needs its raster no more: once the paint that
    // made its copies is done, the raster goes until a copy of another size or
    // place needs it, and is kept from then on.
    for (const std::string& glyph : settling_) {
        auto it = rasters_.find(glyph);
        if (it == rasters_.end() || it->second.again || !it->second.ink) continue;
        Raster& r = it->second;
        pixman_image_unref(r.ink);
        r.ink = nullptr;
        bytes_ -= r.bytes;
        r.bytes = 0;
    }
    settling_.clear();
}

// Draws one emoji in its box. The raster is scaled once for each size into glyphs_, and copied
// from there. A glyph has no part in text measuring, and late() may put it off when its raster or
// its copy would have to be made.
void Painter::glyph(const DrawItem& it) {
    if (measure_) return;
    if (!rasters_.contains(it.text) && late(it)) return;
    const Raster* r = raster(it.text, false);
    if (!r || it.color.a == 0) return;
    // The raster's cell fitted in the item's box and centred; its ink where it falls in the cell.
    const float f = std::min(it.w / r->cellW, it.h / r->cellH);
    const Affine ink{f, 0, 0, f, (it.w - r->cellW * f) / 2 + r->box.x * f, (it.h - r->cellH * f) / 2 + r->box.y * f};
    // From the raster's ink all the way to output pixels, by way of the cell, the item and the
    // design.
    const Affine o = ink.then(it.m).then(Affine{k_, 0, 0, k_, ox_, oy_});
    auto q = [](float v, float unit) { return static_cast<int>(std::lround(v * unit)); };
    // Less than half a 1024th of slant counts as none. Rounding left over from a chain of
    // transforms would otherwise send upright glyphs the slow way.
    if (q(o.b, 1024) == 0 && q(o.c, 1024) == 0) {
        // Upright (or flipped): resampled once for its size and where it starts within a pixel, then copied.
        const int ax = static_cast<int>(std::floor(o.tx)), ay = static_cast<int>(std::floor(o.ty));
        // Size in 1024ths and start in quarter pixels, so that a glyph moved by whole pixels finds
        // its copy again.
        const GlyphKey key{it.text, q(o.a, 1024), 0, 0, q(o.d, 1024), q(o.tx - static_cast<float>(ax), 4),
                           q(o.ty - static_cast<float>(ay), 4), it.gray};
        const bool made = !glyphs_.contains(key);
        // The raster's pixels are asked for only when a copy has to be made; often they have been
        // dropped by then.
        if (made && (late(it) || !(r = raster(it.text, true)))) return;
        const Resampled& g = resampled(key, *r);
        if (made) settling_.push_back(it.text);
        if (g.image) copy(g.image, nullptr, ax + g.dx, ay + g.dy, g.w, g.h, it.color.a);
        return;
    }
    // Turned: its upright picture of the same size (flipped if it is), turned where it falls.
    const float sy = steadyScale(std::hypot(o.c, o.d)), sx = steadyScale((o.a * o.d - o.b * o.c) / std::hypot(o.c, o.d));
    const float turn = std::atan2(-o.c, o.d), cs = std::cos(turn), sn = std::sin(turn);
    const GlyphKey key{it.text, q(sx, 1024), 0, 0, q(sy, 1024), 0, 0, it.gray};
    const bool made = !glyphs_.contains(key);
    if (made && (late(it) || !(r = raster(it.text, true)))) return;
    const Resampled& g = resampled(key, *r);
    if (made) settling_.push_back(it.text);
    if (!g.image) return;
    const float dx = static_cast<float>(g.dx), dy = static_cast<float>(g.dy);
    // The copy begins at (dx, dy) from the glyph's origin, and that offset has to be turned along
    // with it.
    copyMapped(g.image, Affine{cs, sn, -sn, cs, o.tx + cs * dx - sn * dy, o.ty + sn * dx + cs * dy}, it.color.a);
}

// The raster scaled for one key, from the cache or made now. `raster` must have its pixels when
// the key is new. A copy that cannot be made is kept as an empty entry and not tried again.
const Painter::Resampled& Painter::resampled(const GlyphKey& key, const Raster& raster) {
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) {
        found->second.used = paintCount_;
        return found->second;
    }
    Resampled made;
    // The quantised axes and start, so that one key always gives the same pixels.
    const double A = std::get<1>(key) / 1024.0, B = std::get<2>(key) / 1024.0, C = std::get<3>(key) / 1024.0,
                 D = std::get<4>(key) / 1024.0, TX = std::get<5>(key) / 4.0, TY = std::get<6>(key) / 4.0;
    const double det = A * D - B * C;
    const double W = raster.box.w, H = raster.box.h;
    if (std::abs(det) > 1e-9) {
        // The four corners of the ink box in the output. A flip makes some of them negative, so
        // the copy's own start is kept in dx and dy.
        const double xs[4] = {TX, TX + A * W, TX + C * H, TX + A * W + C * H};
        const double ys[4] = {TY, TY + B * W, TY + D * H, TY + B * W + D * H};
        const int i0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
        const int j0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
        const int i1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
        const int j1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
        const int w = i1 - i0, h = j1 - j0;
        // Nothing is made for an empty copy or one above 8192 pixels a side.
        pixman_image_t* dst = w > 0 && h > 0 && w <= 8192 && h <= 8192
                                  ? pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0)
                                  : nullptr;
        if (dst) {
            // Output pixel (i0 + x, j0 + y) - start, mapped back onto the raster.
            pixman_f_transform_t ft;
            pixman_f_transform_init_identity(&ft);
            // pixman goes from each output pixel back to its source, so it wants the inverse of
            // the scale.
            ft.m[0][0] = D / det, ft.m[0][1] = -C / det, ft.m[1][0] = -B / det, ft.m[1][1] = A / det;
            const double ux = i0 - TX, uy = j0 - TY;
            ft.m[0][2] = (D * ux - C * uy) / det;
            ft.m[1][2] = (-B * ux + A * uy) / det;
            pixman_transform_t t;
            pixman_transform_from_pixman_f_transform(&t, &ft);
            pixman_image_set_transform(raster.ink, &t);
            const double scale = std::sqrt(std::abs(det));
            // Blending four neighbours is enough down to about three quarters of the size; below
            // that it would skip pixels and look ragged. At a quarter of the size, the box filter
            // averages 4 x 4 raster pixels.
            if (scale < 0.75) {
                // Shrinking: each output pixel averages the raster pixels it stands for.
                const double s = 1 / scale;
                int n = 0;
                pixman_fixed_t* params = pixman_filter_create_separable_convolution(
                    &n, pixman_double_to_fixed(s), pixman_double_to_fixed(s), PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE,
                    PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
                pixman_image_set_filter(raster.ink, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
                std::free(params);
            } else {
                pixman_image_set_filter(raster.ink, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            }
            pixman_image_composite32(PIXMAN_OP_SRC, raster.ink, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
            // The raster is shared by all sizes, so the transform comes off again. The filter may
            // stay, since every use sets its own.
            pixman_image_set_transform(raster.ink, nullptr);
            auto* px = reinterpret_cast<Uint32*>(pixman_image_get_data(dst));
            const int stride = pixman_image_get_stride(dst) / 4;
            if (std::get<7>(key)) {
                // Greyed: its colours washed to a light grey, as every greyed control.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        Uint32& p = px[y * stride + x];
                        const Uint32 a = p >> 24;
                        // The weights add up to 256, so the shift by 8 gives the brightness on the
                        // same scale as the channels.
                        const Uint32 l = (((p >> 16) & 255) * 77 + ((p >> 8) & 255) * 150 + (p & 255) * 29) >> 8;
                        // Between mid and light grey: an opaque black pixel becomes 127 and a
                        // white one 242. The limit at `a` keeps the result premultiplied.
                        const Uint32 g = std::min(a, (l * 45 + a * 50) / 100);
                        p = (a << 24) | (g << 16) | (g << 8) | g;
                    }
            }
            // In memory the finished pixels become the entry's image and are its to release. For a
            // renderer they are only copied into a texture and released here.
            if (dst_) {
                made.image.pixels = dst;
                made.image.w = w, made.image.h = h;
            } else {
                // A texture takes straight alpha.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        Uint32& p = px[y * stride + x];
                        const Uint32 a = p >> 24;
                        if (a == 0 || a == 255) continue;
                        auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
                        p = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
                    }
                made.image = image(px, w, h, stride * 4);
                pixman_image_unref(dst);
            }
            made.w = w, made.h = h, made.dx = i0, made.dy = j0;
        }
    }
    made.bytes = made.image.bytes() + sizeof(Resampled) + std::get<0>(key).size();
    bytes_ += made.bytes;
    made.used = paintCount_;
    return glyphs_.emplace(key, made).first->second;
}

std::size_t Painter::glyphBytes() const {
    std::size_t n = 0;
    for (auto& [key, r] : rasters_) n += r.bytes;
    for (auto& [key, g] : glyphs_) n += g.bytes;
    return n;
}

// Breaks a text into lines and finds its size in pixels, kept under everything that bears on the
// result. `s` is output pixels per unit. Null means nothing to draw; such an entry stays without a
// face, so the search is not repeated.
const Painter::Layout* Painter::layout(const DrawItem& it, float s) {
    int px = std::max(4, static_cast<int>(std::lround(it.size * s)));
    // The small addition keeps a width such as 99.9999, meant as 100, from being cut to 99. A
    // limit of 0 means none.
    const int maxW = it.w > 0 ? static_cast<int>(it.w * s + 1e-3f) : 0;
    const int maxH = it.h > 0 ? static_cast<int>(it.h * s + 1e-3f) : 0;
    const bool serif = FontBook::wantsSerif(it.family);
    // The script is in the key because faceFor() may choose another face for it, with other
    // widths.
    LayoutKey key{it.text, px, maxW, maxH, (it.wrap ? 1 : 0) | (it.fit ? 2 : 0) | (serif ? 4 : 0) | (it.omitUnfit ? 8 : 0),
                  static_cast<int>(fonts_.hanScript())};
    if (auto found = layouts_.find(key); found != layouts_.end()) {
        found->second.used = paintCount_;
        return found->second.face ? &found->second : nullptr;
    }
    Layout& out = layouts_[key];
    out.used = paintCount_;
    // The text twice (the key, its lines) and the entry.
    bytes_ += out.bytes = sizeof(Layout) + 2 * it.text.size() + 64;
    const std::u32string u = decodeUtf8(it.text);
    const FontBook::Face* face = fonts_.faceFor(u, serif);
    if (!face) return nullptr;
    TTF_Font* f = fonts_.open(*face, px);
    if (!f) return nullptr;
    bool forced = false;
    std::vector<std::string> lines = breakLines(f, u, maxW, it.wrap, &forced);
    if (it.fit) {
        auto fits = [&] {
            if (forced) return false;  // shrink rather than cut a word
            const int total = TTF_FontLineSkip(f) * static_cast<int>(lines.size());
            if (maxH > 0 && total > maxH) return false;
            for (auto& l : lines)
                if (maxW > 0 && widthOf(f, l) > maxW) return false;
            return true;
        };
        // A tenth smaller at each step: 30, 27, 24, 21, 18. The lines are broken anew each time,
        // as more fits on each. It ends at 6 pixels or at 8 units, whichever is larger; a text
        // still too big there is drawn as it is, unless it asked to be left out.
        while (!fits() && px > std::max(6, static_cast<int>(8 * s))) {
            px = std::max(6, px * 9 / 10);
            f = fonts_.open(*face, px);
            if (!f) return nullptr;
            lines = breakLines(f, u, maxW, it.wrap, &forced);
        }
        if (it.omitUnfit && !fits()) return nullptr;  // out.face stays empty: remembered as nothing to draw
    }
    out.face = face;
    out.px = px;
    out.skip = TTF_FontLineSkip(f);
    for (const auto& l : lines) {
        int w = 0, h = 0;
        // The sizes are kept so that measuring never has to render a line.
        if (!l.empty()) TTF_SizeUTF8(f, l.c_str(), &w, &h);
        out.sizes.emplace_back(w, h);
    }
    out.maxW = maxW;
    out.maxH = maxH;
    out.lines = std::move(lines);
    return &out;
}

// Draws a text line by line, or only adds up its box while measure_ is set. Both go through the
// same layout and positions, so the measured box is where the words will be.
void Painter::text(const DrawItem& it) {
    if (it.text.empty() || it.color.a == 0) return;
    const float s = steadyScale(k_ * it.m.scale());  // output pixels per local unit
    if (s <= 0) return;
    // Line breaks and the fitted size are kept with the text textures.
    const Layout* lay = layout(it, s);
    if (!lay) return;
    const auto* face = static_cast<const FontBook::Face*>(lay->face);
    const int px = lay->px, maxW = lay->maxW, maxH = lay->maxH;
    const std::vector<std::string>& lines = lay->lines;
    const int skip = lay->skip;
    const int total = skip * static_cast<int>(lines.size());
    float y = 0;
    // A text higher than its box gives a negative start when centred, so it stands out equally at
    // the top and bottom.
    if (it.valign == 1) y = (maxH - total) * 0.5f;
    else if (it.valign == 2) y = static_cast<float>(maxH - total);
    // Neither turned nor flipped, so the lines can be copied as they are.
    const bool straight = it.m.axisAligned() && it.m.a > 0 && it.m.d > 0;
    const SDL_Color rgb{it.color.r, it.color.g, it.color.b, 255};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // Measuring needs the line's size only, which the layout keeps: its pixels are made when it is drawn.
        const bool inked = line.find_first_not_of(" \t") != std::string::npos;
        TextTexture* t = nullptr;
        if (!measure_ && inked) {
            // Leaves the whole item when time is up. Lines drawn so far stay, and late() has noted
            // the item's full box, so the rest follows when that area is painted again.
            if (!hasLine(face, px, line, rgb) && late(it)) return;
            t = lineTexture(face, px, line, it.color);
        }
        if (measure_ ? inked : t && *t) {
            const int w = measure_ ? lay->sizes[n].first : t->w, h = measure_ ? lay->sizes[n].second : t->h;
            float x = 0;
            // A line of 120 in a box of 200 starts at 40. All of this is in output pixels, before
            // any turn.
            if (it.halign == 1) x = (maxW - w) * 0.5f;
            else if (it.halign == 2) x = static_cast<float>(maxW - w);
            // Corners in local units, then to the output.
            ui::Vec2 c[4] = {{x / s, y / s}, {(x + w) / s, y / s}, {(x + w) / s, (y + h) / s}, {x / s, (y + h) / s}};
            ui::Vec2 o0 = out(it.m, c[0]);
            if (measure_) {
                for (auto& corner : c) {
                    const ui::Vec2 o = out(it.m, corner);
                    // A square of 3 x 3 about each corner, so that rounding to whole pixels never
                    // leaves ink outside the measured box.
                    const SDL_Rect px{static_cast<int>(std::floor(o.x)) - 1, static_cast<int>(std::floor(o.y)) - 1, 3, 3};
                    *measure_ = unite(*measure_, px);
                }
                y += static_cast<float>(skip);
                continue;
            }
            if (straight) {
                // Whole pixels keep unrotated text crisp; a plain copy is the cheapest draw.
                copyText(*t, static_cast<int>(std::round(o0.x)) + t->ink.x, static_cast<int>(std::round(o0.y)) + t->ink.y,
                         it.color.a);
                y += static_cast<float>(skip);
                continue;
            }
            // Turned or flipped: the line's own pixels, turned where they fall.
            const ui::Vec2 ux = (out(it.m, c[1]) - o0) * (1.0f / static_cast<float>(t->w));
            const ui::Vec2 uy = (out(it.m, c[3]) - o0) * (1.0f / static_cast<float>(t->h));
            const float ix = static_cast<float>(t->ink.x), iy = static_cast<float>(t->ink.y);
            copyMapped(textImage(*t), Affine{ux.x, ux.y, uy.x, uy.y, o0.x + ux.x * ix + uy.x * iy, o0.y + ux.y * ix + uy.y * iy},
                       it.color.a);
        }
        // Blank lines come here as well and take up their height without drawing anything.
        y += static_cast<float>(skip);
    }
}

// --- layout check ---

namespace {
// The names from below the root down to the object, such as "panel/ok". An object without a name
// goes by that of its package item.
std::string nameOf(const ui::Object* o) {
    std::string path;
    for (; o && o->kind() != ui::Kind::Root; o = o->parent()) {
        std::string n = o->name().empty() ? o->packageItemName() : o->name();
        path = path.empty() ? n : n + "/" + path;
    }
    return path;
}
// The root's child an object is drawn in: dialogs and overlays are layers of
// their own, stacked on purpose over what lies beneath.
const ui::Object* layerOf(const ui::Object* o) {
    for (; o && o->parent() && o->parent()->kind() != ui::Kind::Root; o = o->parent()) {
    }
    return o;
}
bool blank(const std::string& s) { return s.find_first_not_of(" \t\n") == std::string::npos; }
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
}  // namespace

// Measures every text, glyph and shape at a scale of one and reports texts that overlap each other
// or cross the edge of a picture in their own layer. Nothing is painted; the surface only gives
// the painter its size.
std::vector<std::string> layoutProblems(const DrawList& list, float designW, float designH) {
    std::vector<std::string> problems;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(designW), static_cast<int>(designH), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return {"no surface to measure on"};
    {
        // The painter's image points into the surface, so this block ends, and the painter with
        // it, before the surface is freed.
        Painter painter(surface, FontBook::shared());
        struct Placed {
            SDL_Rect box;
            const DrawItem* item;
            std::size_t index;  // in draw order
        };
        std::vector<Placed> texts, pictures, covers;
        const SDL_Rect screen{0, 0, static_cast<int>(designW), static_cast<int>(designH)};
        // Only what is on the screen counts: a text scrolled or moved out of it cannot be seen to
        // overlap.
        auto onScreen = [&](SDL_Rect b) {
            SDL_Rect seen{};
            return SDL_IntersectRect(&b, &screen, &seen) ? seen : SDL_Rect{};
        };
        for (std::size_t n = 0; n < list.size(); ++n) {
            const auto& it = list[n];
            if (it.type == DrawItem::Type::Text && !blank(it.text) && it.color.a > 0) {
                SDL_Rect b = onScreen(painter.inkBox(it, designW, designH));
                if (b.w > 0 && b.h > 0) texts.push_back({b, &it, n});
            } else if (it.type == DrawItem::Type::Glyph) {
                SDL_Rect b = onScreen(painter.inkBox(it, designW, designH));
                if (b.w > 0 && b.h > 0) pictures.push_back({b, &it, n});
            } else if (it.type == DrawItem::Type::Shape) {
                SDL_Rect b = onScreen(painter.inkBox(it, designW, designH));
                if (b.w <= 0 || b.h <= 0) continue;
                // Rounded boxes are the cards on which texts stand, so their edges count like
                // those of pictures. Plain rectangles and ellipses can only hide.
                if (it.shape == DrawItem::Shape::RoundRect) pictures.push_back({b, &it, n});
                // From half opaque on a shape counts as hiding what lies under it.
                if (it.fill.a >= 0x80) covers.push_back({b, &it, n});
            }
        }
        // Ink boxes are whole-pixel rounded and a little generous: a few pixels of touch are no overlap.
        constexpr int kSlack = 3;
        auto overlapping = [](SDL_Rect a, SDL_Rect b) {
            SDL_Rect i{};
            return SDL_IntersectRect(&a, &b, &i) && i.w > kSlack && i.h > kSlack;
        };
        // A text drawn over by something that hides it (a dialog's backdrop, a panel) is not seen.
        auto hidden = [&](const Placed& below, const Placed& above) {
            // Something drawn between the two, and large enough to hold the whole lower text,
            // separates them.
            for (auto& c : covers)
                if (c.index > below.index && c.index < above.index && contains(c.box, below.box)) return true;
            return false;
        };
        auto name = [](const Placed& t) { return "\"" + t.item->text + "\" (" + nameOf(t.item->source) + ")"; };
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const ui::Object* layer = layerOf(texts[i].item->source);
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                // Texts of the same object are placed together on purpose and not compared.
                if (texts[i].item->source == texts[j].item->source || !overlapping(texts[i].box, texts[j].box)) continue;
                // Being hidden excuses an overlap only between different layers; within one layer
                // it is reported all the same.
                if (layerOf(texts[j].item->source) != layer && hidden(texts[i], texts[j])) continue;
                problems.push_back(name(texts[i]) + " overlaps " + name(texts[j]));
            }
            for (auto& p : pictures) {
                if (p.item->source == texts[i].item->source || layerOf(p.item->source) != layer) continue;
                // Shrunk by the slack, so that a text standing out by up to 3 pixels still counts
                // as inside.
                SDL_Rect inner = texts[i].box;
                inner.x += kSlack, inner.y += kSlack, inner.w -= 2 * kSlack, inner.h -= 2 * kSlack;
                // They touch, yet the text is not wholly inside: it crosses the edge. A text fully
                // inside or fully outside is in order.
                if (overlapping(texts[i].box, p.box) && !contains(p.box, inner))
                    problems.push_back(name(texts[i]) + " runs over the edge of " + nameOf(p.item->source));
            }
        }
    }
    SDL_FreeSurface(surface);
    return problems;
}

std::vector<std::string> screenLayoutProblems() {
    const ui::Root& root = ui::root();
    DrawList list;
    collectRoot(root, list);
    collectWidgets(list);
    return layoutProblems(list, root.width(), root.height());
}

// --- offscreen ---

SDL_Surface* renderOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    Painter painter(surface, FontBook::shared());
    DrawList list;
    const ui::Root& root = ui::root();
    collectRoot(root, list);
    collectWidgets(list);
    painter.paint(list, root.width(), root.height());
    return surface;
}

// Writes the screen as a PNG file. On failure it returns false and puts the reason in `error`, if
// one was given.
bool saveScreenshot(const std::string& file, int width, int height, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (width <= 0 || height <= 0) return fail("the picture size must be positive");
    SDL_Surface* s = renderOffscreen(width, height);
    if (!s) return fail(std::string("cannot render offscreen: ") + SDL_GetError());
    png_image image;
    // libpng's simple interface expects the structure zeroed apart from the fields set next.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(s->w);
    image.height = static_cast<png_uint_32>(s->h);
    // ARGB8888 words in memory: B, G, R, A on a little-endian machine.
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    SDL_LockSurface(s);
    int ok = png_image_write_to_file(&image, file.c_str(), 0, s->pixels, s->pitch, nullptr);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    // The message lies in the image structure and not in the surface, so it can still be read
    // after the surface is freed.
    if (!ok) return fail("cannot write " + file + ": " + image.message);
    return true;
}

}  // namespace desktop
