#pragma once
// Drawing the UI root. Collecting turns the visible tree into a flat list of
// shapes and texts in root coordinates (draw order, alpha and grayed state
// applied); painting puts that list on an SDL renderer, fitted and
// letterboxed. A still screen gives the same list, which lets the window skip
// painting (see signature()).
#include <SDL.h>

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ui/geometry.h"

typedef union pixman_image pixman_image_t;

namespace ui {
class Object;
class Root;
}  // namespace ui

namespace desktop {

class FontBook;

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    ui::Vec2 apply(ui::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine then(const Affine& outer) const;  // this first, then outer
    float scale() const;                     // uniform scale it stands for
    bool axisAligned() const { return b == 0 && c == 0; }
};

struct DrawItem {
    enum class Type { Shape, Text, Glyph, ClipBegin, ClipEnd };
    enum class Shape { Rect, RoundRect, Ellipse };
    Type type = Type::Shape;
    Affine m;  // local -> root
    float w = 0, h = 0;
    // Shapes.
    Shape shape = Shape::Rect;
    float radius = 0;
    SDL_Color fill{0, 0, 0, 0};
    SDL_Color stroke{0, 0, 0, 0};  // alpha 0: no outline
    // Texts.
    std::string text;
    std::string family;
    float size = 24;
    int halign = 0;  // 0 left, 1 centre, 2 right
    int valign = 0;  // 0 top, 1 middle, 2 bottom
    bool wrap = true;
    bool fit = false;  // shrink the font until the text fits the box
    bool omitUnfit = false;  // with fit: leave the text out when even the smallest size does not fit
    SDL_Color color{0, 0, 0, 255};  // a glyph: only its alpha counts
    // Glyphs: one emoji (text) fitted in the box keeping its aspect, drawn grey when greyed.
    bool gray = false;
    // The object that drew it, for layout checks (valid while its tree stands).
    const ui::Object* source = nullptr;
};
using DrawList = std::vector<DrawItem>;

// The placeholder look: colours by kind.
struct Palette {
    SDL_Color background{244, 241, 234, 255};
    SDL_Color letterbox{32, 34, 38, 255};
};

// The words drawn for an object and where they come from: its caption (in the
// language it was made in), a button's title, or, on a placeholder without
// picture or caption, its developer label or item name.
struct ShownCaption {
    enum class Source { None, Caption, Title, Label };
    std::string text;
    Source source = Source::None;
};
ShownCaption shownCaption(const ui::Object& o);

// The visible tree below (and with) the root, in draw order.
void collectRoot(const ui::Root& root, DrawList& out);
// The engine's own widgets (labels, press buttons, still animations) that are
// active; `pressed` is shown held down.
void collectWidgets(DrawList& out, const void* pressed = nullptr);
// Changes whenever anything on screen would change.
std::uint64_t signature(const DrawList& list);

class Painter {
public:
    Painter(SDL_Renderer* renderer, FontBook& fonts);
    // Paints into a surface of pixels itself (a window's surface, an offscreen
    // picture): SDL's software renderer blends several times slower. A surface
    // of another format than 32-bit (A)RGB gets what changed converted from
    // 32-bit pixels of the painter's own.
    Painter(SDL_Surface* target, FontBook& fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Paints the list over a design area of designW x designH, fitted and
    // centred in the renderer's output.
    void paint(const DrawList& list, float designW, float designH);
    // Paints again only where `list` differs from `before`, the list whose
    // picture the output holds now; false when nothing visible changed.
    bool repaint(const DrawList& list, const DrawList& before, float designW, float designH);
    // The output area the last paint or repaint drew in.
    SDL_Rect painted() const { return painted_; }
    // A paint stops making new pixels (a line's, a glyph's) once it has taken
    // this long, and leaves out what needed them: a screen full of pictures
    // never seen before is built over a few frames. 0 (the default): no limit.
    void setFrameBudget(double seconds) { budget_ = seconds; }
    static constexpr double kWindowFrameBudget = 0.004;  // what the window gives
    // What the last paint, repaint or finish left out, and painting it (with
    // what lies over it) as the budget allows; false when nothing was left.
    bool unfinished() const { return deferred_.w > 0 && deferred_.h > 0; }
    bool finish(const DrawList& list, float designW, float designH);
    // Where an item's ink falls, in design units of a designW x designH area
    // painted 1:1 (a text's laid-out lines, a shape's box); empty when it draws nothing.
    SDL_Rect inkBox(const DrawItem& item, float designW, float designH);
    // Textures kept for texts (for tests and the benchmark).
    std::size_t cachedTexts() const { return texts_.size(); }
    // Glyph pictures kept: rasterised glyphs, and their resampled copies (bytes of pixels).
    std::size_t cachedGlyphs() const { return glyphs_.size(); }
    std::size_t glyphBytes() const;
    // Bytes kept in every cache (texts, shapes, glyphs, line breaks): at most
    // cacheBudget() once a paint is done, the least recently drawn going first.
    std::size_t cachedBytes() const { return bytes_; }
    std::size_t cacheBudget() const;

private:
    // Pixels made once and copied often: a texture of the renderer, or
    // premultiplied pixels of our own when painting into a surface.
    struct Image {
        SDL_Texture* texture = nullptr;
        pixman_image_t* pixels = nullptr;
        int w = 0, h = 0;
        explicit operator bool() const { return texture || pixels; }
        std::size_t bytes() const { return *this ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 : 0; }
    };
    // From straight-alpha ARGB words, `pitch` bytes a row.
    Image image(const Uint32* argb, int w, int h, int pitch);
    void release(Image& image);
    // The whole of `from` (or its `part`), 1:1 at x, y, its alpha scaled by `alpha`.
    void copy(const Image& from, const SDL_Rect* part, int x, int y, int w, int h, Uint8 alpha = 255);
    // The whole of `from` turned, flipped or scaled: its pixel (u, v) lands at
    // toOut(u, v) in output pixels (a turn of the unturned picture: nothing new is kept).
    void copyMapped(const Image& from, const Affine& toOut, Uint8 alpha = 255);
    struct TextTexture {
        // The ink only. Painting into a surface, a line keeps its coverage, one
        // byte a pixel, and is drawn in its colour; its colour pixels are made
        // the first time it is drawn turned.
        Image image;
        pixman_image_t* coverage = nullptr;
        Uint32 rgb = 0;
        int w = 0, h = 0;  // the whole line
        SDL_Rect ink{};    // within the line
        std::uint64_t used = 0;
        std::size_t bytes = 0;
        explicit operator bool() const { return image || coverage; }
    };
    void releaseText(TextTexture& t);
    // The line's ink in its colour at x, y (whole pixels), its alpha scaled by `alpha`.
    void copyText(const TextTexture& t, int x, int y, Uint8 alpha);
    // Its colour pixels (premultiplied), made from its coverage when it has none yet.
    const Image& textImage(TextTexture& t);
    void setup(float designW, float designH);
    void draw(const DrawList& list);
    void paintLimited(const DrawList& list);  // draws only inside limit_, then delivers it
    void deliver();  // the painted area from shadow_ to out_
    void hiddenUnder(const DrawList& list);  // marks hidden_
    SDL_Rect clipOf(const DrawItem& clipBegin) const;  // within the clip in force
    SDL_Rect pixelBox(const DrawItem& item) const;      // whole output pixels around its box, turned or not
    SDL_Rect uprightRect(const DrawItem& item) const;   // an upright box's corners rounded to whole pixels
    // The output pixels an item may touch.
    SDL_Rect bounds(const DrawItem& item);
    struct Sprite;
    // How a shape is drawn: a plain rect, or a sprite about a whole-pixel anchor.
    struct Placed {
        // Turned: drawn where it falls each time (a texture of it upright, turned by the renderer).
        enum class How { Nothing, Plain, Sprited, Turned } how = How::Nothing;
        SDL_Rect rect{};
        struct Sprite* sprite = nullptr;
        int ax = 0, ay = 0;
    };
    Placed place(const DrawItem& item);
    // `parts`: only these rects of its one-colour inside, the rest being covered later.
    void shape(const DrawItem& item, const Placed& placed, const std::vector<SDL_Rect>* parts);
    // Rects in one colour, within the clip in force.
    void fill(const SDL_Rect& rect, SDL_Color color);
    void fills(const std::vector<SDL_Rect>& rects, SDL_Color color);
    // A shape as pixels, in output pixels about a whole-pixel anchor: the feathered rim
    // packed in an image, the inside as rows of one colour. Built once per look.
    struct SpriteKey {
        int kind = 0, w4 = 0, h4 = 0, r4 = 0, turn = 0, fx = 0, fy = 0;  // quarter pixels; 1/4096 turns
        std::uint32_t fill = 0, stroke = 0;
        int cx = 0, cy = 0, cw = 0, ch = 0;  // from the anchor: only this part is built (cw 0: all)
        bool whole = false;                  // one image, its inside included
        auto operator<=>(const SpriteKey&) const = default;
    };
    struct Sprite {
        Image image;
        std::vector<std::pair<SDL_Rect, SDL_Point>> tiles;  // where in the image, where from the anchor
        std::vector<SDL_Rect> inside;                       // from the anchor
        SDL_Color insideColor{0, 0, 0, 0};
        std::uint64_t used = 0;
        std::size_t bytes = 0;
    };
    Sprite& sprite(const SpriteKey& key);
    // A turned shape, its rim and inside worked out where they fall.
    void turnedShape(const DrawItem& item);
    struct Layout {
        const void* face = nullptr;  // a FontBook::Face; null when the text cannot be drawn
        int px = 0, skip = 0, maxW = 0, maxH = 0;
        std::vector<std::string> lines;
        std::vector<std::pair<int, int>> sizes;  // each line's, as drawn
        std::uint64_t used = 0;
        std::size_t bytes = 0;
    };
    // Text, pixel size, box, flags (wrap, fit, serif), Han script.
    using LayoutKey = std::tuple<std::string, int, int, int, int, int>;
    const Layout* layout(const DrawItem& item, float scale);
    void text(const DrawItem& item);
    TextTexture* lineTexture(const void* face, int px, const std::string& line, SDL_Color color);
    bool hasLine(const void* face, int px, const std::string& line, SDL_Color color) const;
    // Past the frame budget: the item is left out for finish() (its place noted).
    bool late(const DrawItem& item);
    // A glyph resampled to a size (upright, or flipped), with where it starts from its anchor.
    struct Resampled {
        Image image;
        int w = 0, h = 0, dx = 0, dy = 0;  // from the anchor
        std::uint64_t used = 0;
        std::size_t bytes = 0;
    };
    // Glyphs: each rasterised once from the emoji face (its ink, premultiplied),
    // then resampled once per size; a turned glyph is its resampled picture turned.
    struct Raster {
        pixman_image_t* ink = nullptr;  // null once dropped: made again when a copy needs it
        bool again = false;             // its pixels were needed after they went: kept since
        bool drawable = false;          // the face has it
        int cellW = 0, cellH = 0;
        SDL_Rect box{};  // the ink within the cell
        std::uint64_t used = 0;  // its pixels
        std::size_t bytes = 0;
    };
    // Its size and ink box; with `pixels`, its pixels too.
    const Raster* raster(const std::string& glyph, bool pixels);
    void rasterise(Raster& r, const std::string& glyph);
    void settleRasters();
    std::vector<std::string> settling_;  // glyphs that had a copy made in this paint
    void glyph(const DrawItem& item);
    // Glyph, its axes in output pixels per raster pixel (1/1024), where it starts past the anchor (quarters), grey.
    using GlyphKey = std::tuple<std::string, int, int, int, int, int, int, bool>;
    const Resampled& resampled(const GlyphKey& key, const Raster& raster);
    // Drops the least recently drawn of every cache down to within the budget.
    void trim();
    ui::Vec2 out(const Affine& m, ui::Vec2 p) const;
    void setClip();

    SDL_Renderer* r_ = nullptr;
    FontBook& fonts_;
    SDL_Surface* out_ = nullptr;     // the surface given
    SDL_Surface* shadow_ = nullptr;  // ours, when out_ is of another format
    pixman_image_t* dst_ = nullptr;  // out_ or shadow_, painted into directly
    pixman_image_t* fades_[256] = {};  // solid masks by alpha, made when first needed
    SDL_Rect clip_{};                  // in force, when painting directly
    float k_ = 1, ox_ = 0, oy_ = 0;
    int ow_ = 0, oh_ = 0;
    bool limited_ = false;  // painting only inside limit_
    SDL_Rect limit_{};
    SDL_Rect painted_{};
    SDL_Rect* measure_ = nullptr;  // set: text() gathers its extent here instead of drawing
    SDL_Rect viewport_{};
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Rect> rows_;
    // Per item of the list being drawn: wholly covered later; only partly, and what is left.
    std::vector<char> hidden_, trimmed_;
    std::vector<std::vector<SDL_Rect>> parts_;
    std::vector<std::optional<Placed>> placed_;  // placed while looking for covers
    // Face, pixel size, line, colour (opaque RGB): copies are cheapest untinted.
    std::map<std::tuple<const void*, int, std::string, std::uint32_t>, TextTexture> texts_;
    std::map<SpriteKey, Sprite> sprites_;
    std::map<std::string, Raster, std::less<>> rasters_;
    std::map<GlyphKey, Resampled> glyphs_;
    std::map<LayoutKey, Layout> layouts_;
    std::size_t bytes_ = 0;  // in all of them
    double budget_ = 0;
    Uint64 started_ = 0;     // when the paint began
    SDL_Rect deferred_{};    // what it left out
    bool madeNew_ = false;   // it made something new
    std::uint64_t paintCount_ = 0;
    static constexpr std::uint64_t kRasterGrace = 600;  // paints
};

// What a player would see wrong in a screen's layout: texts that overlap each
// other, and texts that run over the edge of a picture, each named by the
// objects that drew them. Measured with the fonts, not from pixels.
std::vector<std::string> layoutProblems(const DrawList& list, float designW, float designH);

// The same for the screen as it stands: the UI root and the engine's widgets.
std::vector<std::string> screenLayoutProblems();

// Renders the UI root (and the engine widgets) to a surface of the given size
// with the software renderer: no display needed. The caller frees the surface.
SDL_Surface* renderOffscreen(int width, int height);
// The same, written as a PNG; false (with the reason) on failure.
bool saveScreenshot(const std::string& file, int width, int height, std::string* error = nullptr);

}  // namespace desktop
