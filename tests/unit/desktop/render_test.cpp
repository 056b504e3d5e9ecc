// The offscreen picture of a small screen built in code: colours at chosen points.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/fonts.h"
#include "desktop/render.h"
#include "ui/button.h"
#include "ui/package.h"
#include "ui/leaves.h"
#include "ui/list.h"
#include "ui/loader.h"
#include "ui/root.h"
#include "ui/text.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    const int bytes = s->format->BytesPerPixel;
    Uint32 word = 0;
    std::memcpy(&word, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bytes, static_cast<std::size_t>(bytes));
    Uint8 r, g, b, a;
    SDL_GetRGBA(word, s->format, &r, &g, &b, &a);
    return {r, g, b};
}

// Rows of a 1280 x 720 ARGB picture that differ from a fresh offscreen paint of the stage.
int rowsUnlikeAFreshPaint(SDL_Surface* s) {
    SDL_Surface* fresh = desktop::renderOffscreen(1280, 720);
    if (!fresh) return 720;
    int differing = 0;
    for (int y = 0; y < 720; ++y)
        differing += std::memcmp(static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                                 static_cast<const Uint8*>(fresh->pixels) + y * fresh->pitch, 1280 * 4) != 0;
    SDL_FreeSurface(fresh);
    return differing;
}

struct Change {
    const char* name;
    std::function<void()> apply;
};

// Paints the stage into a 1280 x 720 surface, then makes each change in turn and
// repaints; `check` sees each result, with whether the painter repainted anything.
void repaintEachChange(const std::vector<Change>& changes,
                       const std::function<void(const Change&, desktop::Painter&, bool, SDL_Surface*)>& check) {
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(kept, nullptr);
    {
        desktop::Painter painter(kept, desktop::FontBook::shared());
        desktop::DrawList before;
        desktop::collectRoot(ui::root(), before);
        painter.paint(before, 1280, 720);
        for (const auto& c : changes) {
            SCOPED_TRACE(c.name);
            c.apply();
            desktop::DrawList now;
            desktop::collectRoot(ui::root(), now);
            const bool repainted = painter.repaint(now, before, 1280, 720);
            check(c, painter, repainted, kept);
            before = std::move(now);
        }
    }
    SDL_FreeSurface(kept);
}

bool near(Rgb a, Rgb b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::shared_ptr<ui::Graph> rect(float x, float y, float w, float h, ui::Color c) {
    auto g = std::make_shared<ui::Graph>();
    g->setXY(x, y);
    g->setSize(w, h);
    g->setColor(c);
    return g;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& root = ui::root();
        root.reset();
        root.addChild(rect(100, 100, 200, 100, {208, 48, 48, 255}));  // a plain box

        auto img = std::make_shared<ui::Image>();  // a picture placeholder with its label
        img->setXY(400, 100);
        img->setSize(200, 150);
        img->setLabel("dog");
        root.addChild(img);

        auto text = std::make_shared<ui::TextField>();
        text->setXY(700, 100);
        text->setSize(300, 200);
        text->setFontSize(140);
        text->setColor({20, 20, 140, 255});
        text->setText("狗W");
        root.addChild(text);

        auto hidden = rect(100, 300, 200, 100, {40, 200, 40, 255});
        hidden->setVisible(false);
        root.addChild(hidden);

        // Added first, but its sorting order puts it on top of the second.
        auto top = rect(400, 300, 200, 100, {30, 60, 220, 255});
        top->setSortingOrder(5);
        root.addChild(top);
        root.addChild(rect(450, 320, 200, 100, {240, 220, 40, 255}));

        // A list clips its items to its own bounds.
        auto list = std::make_shared<ui::List>();
        list->setXY(700, 400);
        list->setSize(200, 100);
        root.addChild(list);
        list->addChild(rect(0, 0, 400, 300, {200, 40, 200, 255}));

        // Half transparent over the red box.
        auto veil = rect(250, 100, 50, 100, {255, 255, 255, 255});
        veil->setAlpha(0.5f);
        root.addChild(veil);
    }
    void TearDown() override { ui::root().reset(); }
};

TEST_F(RenderTest, ColoursAtChosenPoints) {
    SDL_Surface* s = desktop::renderOffscreen(1280, 720);
    ASSERT_NE(s, nullptr);
    const Rgb background{244, 241, 234};
    EXPECT_TRUE(near(pixel(s, 150, 150), {208, 48, 48}));          // the box
    EXPECT_TRUE(near(pixel(s, 275, 150), {231, 151, 151}, 8));     // half-transparent white over it
    EXPECT_TRUE(near(pixel(s, 420, 120), {197, 216, 236}));        // picture placeholder
    EXPECT_TRUE(near(pixel(s, 200, 350), background));             // the hidden object is not drawn
    EXPECT_TRUE(near(pixel(s, 500, 350), {30, 60, 220}));          // sorting order wins over child order
    EXPECT_TRUE(near(pixel(s, 620, 410), {240, 220, 40}));         // the other one outside the overlap
    EXPECT_TRUE(near(pixel(s, 750, 450), {200, 40, 200}));         // list item inside the list
    EXPECT_TRUE(near(pixel(s, 950, 550), background));             // ... and clipped outside it
    // The text's colour shows inside its box, and glyphs of both scripts are drawn.
    int inkLeft = 0, inkRight = 0;
    for (int y = 100; y < 300; ++y)
        for (int x = 700; x < 1000; ++x)
            if (near(pixel(s, x, y), {20, 20, 140}, 30)) (x < 840 ? inkLeft : inkRight)++;
    EXPECT_GT(inkLeft, 300);
    EXPECT_GT(inkRight, 300);
    // The label of the picture is written in it.
    int label = 0;
    for (int y = 160; y < 190; ++y)
        for (int x = 460; x < 540; ++x)
            if (pixel(s, x, y).r < 120) ++label;
    EXPECT_GT(label, 20);
    SDL_FreeSurface(s);
}

// Round, turned and see-through shapes: the inside, the outline and the feathered edge.
TEST_F(RenderTest, RoundTurnedAndSeeThroughShapes) {
    auto& root = ui::root();
    root.reset();
    auto dot = rect(100, 500.5f, 100, 100, {208, 48, 48, 255});
    dot->setShape(ui::GraphShape::Ellipse);
    root.addChild(dot);
    auto turned = std::make_shared<ui::Image>();  // a picture: a round rect with an outline
    turned->setXY(600, 400);
    turned->setSize(200, 200);
    turned->setPivot(0.5f, 0.5f, true);
    turned->setRotation(45);
    root.addChild(turned);
    root.addChild(rect(100, 100, 300, 200, {208, 48, 48, 255}));
    auto veil = rect(150, 120, 200, 160, {255, 255, 255, 255});
    veil->setShape(ui::GraphShape::Ellipse);
    veil->setAlpha(0.5f);
    root.addChild(veil);
    SDL_Surface* s = desktop::renderOffscreen(1280, 720);
    ASSERT_NE(s, nullptr);
    const Rgb background{244, 241, 234}, fill{197, 216, 236}, outline{143, 170, 200};
    EXPECT_TRUE(near(pixel(s, 150, 550), {208, 48, 48}));  // the ellipse's inside
    EXPECT_TRUE(near(pixel(s, 103, 503), background));     // ... not its box's corner
    const Rgb edge = pixel(s, 150, 500);                   // its top edge halves a row of pixels
    EXPECT_TRUE(edge.g > 80 && edge.g < 210) << edge.g;
    EXPECT_TRUE(near(pixel(s, 600, 400), fill));  // the turned picture's centre
    EXPECT_TRUE(near(pixel(s, 500, 305), background));  // where its unturned corner would be
    int outlined = 0;  // its top corner, on the vertical through the centre
    for (int y = 250; y < 280; ++y) outlined += near(pixel(s, 600, y), outline, 20);
    EXPECT_GE(outlined, 1);
    EXPECT_TRUE(near(pixel(s, 250, 200), {231, 151, 151}, 8));  // half-transparent white over the red box
    EXPECT_TRUE(near(pixel(s, 152, 122), {208, 48, 48}));        // outside the see-through ellipse
    SDL_FreeSurface(s);
    // A picture zoomed far past the screen (40000 px a side) is drawn where it shows, and only there.
    root.reset();
    auto huge = std::make_shared<ui::Image>();
    huge->setSize(200, 200);
    huge->setPivot(0.5f, 0.5f, true);
    huge->setXY(640, 360);
    huge->setScale(200, 200);
    root.addChild(huge);
    s = desktop::renderOffscreen(1280, 720);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(near(pixel(s, 5, 5), fill));
    EXPECT_TRUE(near(pixel(s, 1275, 715), fill));
    SDL_FreeSurface(s);
}

// What a later opaque shape covers is not painted; its clip limits what it covers.
TEST_F(RenderTest, CoveredShapesShowOnlyWhereTheCoverDoesNotReach) {
    auto& root = ui::root();
    root.reset();
    root.addChild(rect(100, 100, 400, 300, {30, 60, 220, 255}));  // half under the clipped cover
    auto list = std::make_shared<ui::List>();
    list->setXY(0, 0);
    list->setSize(300, 720);
    root.addChild(list);
    list->addChild(rect(0, 0, 1280, 720, {208, 48, 48, 255}));  // covers everything, shown left of 300
    root.addChild(rect(600, 100, 300, 300, {40, 200, 40, 255}));
    root.addChild(rect(650, 150, 100, 100, {240, 220, 40, 255}));  // on top of the green one
    SDL_Surface* s = desktop::renderOffscreen(1280, 720);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(near(pixel(s, 150, 150), {208, 48, 48}));
    EXPECT_TRUE(near(pixel(s, 400, 150), {30, 60, 220}));
    EXPECT_TRUE(near(pixel(s, 700, 200), {240, 220, 40}));
    EXPECT_TRUE(near(pixel(s, 850, 350), {40, 200, 40}));
    EXPECT_TRUE(near(pixel(s, 1000, 500), {244, 241, 234}));
    SDL_FreeSurface(s);
}

TEST_F(RenderTest, LetterboxesAWindowOfAnotherShape) {
    // 1280 x 720 in a square: bars above and below.
    SDL_Surface* s = desktop::renderOffscreen(640, 640);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(near(pixel(s, 320, 20), {32, 34, 38}));
    EXPECT_TRUE(near(pixel(s, 75, 140 + 75), {208, 48, 48}));  // the box at half size
    SDL_FreeSurface(s);
}

TEST_F(RenderTest, PressedButtonIsShaded) {
    auto b = std::make_shared<ui::Button>();
    b->setXY(100, 550);
    b->setSize(200, 100);
    b->setLabel("Play");
    ui::root().addChild(b);
    SDL_Surface* up = desktop::renderOffscreen(1280, 720);
    b->setPressed(true);
    SDL_Surface* down = desktop::renderOffscreen(1280, 720);
    ASSERT_TRUE(up && down);
    Rgb u = pixel(up, 120, 570), d = pixel(down, 120, 570);
    EXPECT_LT(d.r + d.g + d.b, u.r + u.g + u.b - 30);
    SDL_FreeSurface(up);
    SDL_FreeSurface(down);
}

TEST_F(RenderTest, StillScreenKeepsItsSignature) {
    desktop::DrawList a, b;
    desktop::collectRoot(ui::root(), a);
    desktop::collectRoot(ui::root(), b);
    EXPECT_EQ(desktop::signature(a), desktop::signature(b));
    ui::root().childAt(0)->setX(101);
    b.clear();
    desktop::collectRoot(ui::root(), b);
    EXPECT_NE(desktop::signature(a), desktop::signature(b));
}

// A repaint of only what changed gives the picture a full paint gives.
TEST_F(RenderTest, RepaintOfTheChangesMatchesAFullPaint) {
    auto& root = ui::root();
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a box moves", [&] { root.childAt(0)->setX(130); }},
        {"a text changes", [&] { root.childAs<ui::TextField>(2)->setText("猫"); }},
        {"a veil fades", [&] { root.childAt(root.numChildren() - 1)->setAlpha(0.2f); }},
        {"a picture turns", [&] { root.childAt(1)->setRotation(30); }},
        {"a picture fades", [&] { root.childAt(1)->setAlpha(0.6f); }},
        {"a dialog comes", [&] {
             auto img = std::make_shared<ui::Image>();
             img->setXY(300, 200);
             img->setSize(500, 300);
             img->setLabel("dialog");
             root.addChild(img);
         }},
        {"the list goes", [&] { root.removeChild(root.childAt(6)); }},
    };
    repaintEachChange(changes, [](const Change& c, desktop::Painter& painter, bool repainted, SDL_Surface* kept) {
        EXPECT_EQ(repainted, std::string(c.name) != "nothing");
        if (std::string(c.name) == "a box moves") {  // what a window without a GPU sends: the box's old and new place
            const SDL_Rect area = painter.painted();
            EXPECT_TRUE(area.x <= 100 && area.x + area.w >= 330 && area.w < 400 && area.h < 200)
                << area.x << "," << area.y << " " << area.w << "x" << area.h;
        }
        EXPECT_EQ(rowsUnlikeAFreshPaint(kept), 0);
    });
}

// The window's surface may be of another format (three bytes a pixel under a
// virtual X server): painted directly when it is (X)RGB words, converted from
// the painter's own otherwise; the picture is the same, also after a repaint.
TEST_F(RenderTest, EveryFormatOfSurfaceShowsThePicture) {
    auto& root = ui::root();
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        root.childAt(0)->setXY(100, 100);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, SDL_BITSPERPIXEL(format), format);
        ASSERT_NE(s, nullptr);
        {
            desktop::Painter painter(s, desktop::FontBook::shared());
            desktop::DrawList before, now;
            desktop::collectRoot(root, before);
            painter.paint(before, 1280, 720);
            root.childAt(0)->setXY(160, 130);  // the red box moves
            desktop::collectRoot(root, now);
            EXPECT_TRUE(painter.repaint(now, before, 1280, 720));
        }
        SDL_Surface* want = desktop::renderOffscreen(1280, 720);
        ASSERT_NE(want, nullptr);
        int off = 0;  // five or six bits a channel round off a little
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) off += !near(pixel(s, x, y), pixel(want, x, y), 8);
        EXPECT_EQ(off, 0);
        SDL_FreeSurface(want);
        SDL_FreeSurface(s);
    }
}

TEST_F(RenderTest, ScreenshotIsAReadablePng) {
    auto file = std::filesystem::temp_directory_path() / ("tailwag-shot-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(desktop::saveScreenshot(file.string(), 1280, 720, &error)) << error;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.string().c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr));
    EXPECT_EQ(image.width, 1280u);
    EXPECT_EQ(image.height, 720u);
    const unsigned char* p = &buf[(150 * 1280 + 150) * 3];
    EXPECT_TRUE(near({p[0], p[1], p[2]}, {208, 48, 48}));
    if (const char* keep = std::getenv("TAILWAG_KEEP_SHOT")) std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file);
    EXPECT_FALSE(desktop::saveScreenshot("/nonexistent-folder/x.png", 1280, 720, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace

namespace {
TEST_F(RenderTest, HanTextTakesTheFaceOfTheGamesLanguage) {
    const std::pair<const char*, desktop::Script> cases[] = {
        {"TraditionalChinese", desktop::Script::Hant}, {"Japan", desktop::Script::Japanese},
        {"Korean", desktop::Script::Korean}, {"English", desktop::Script::Hans}, {"", desktop::Script::Hans}};
    for (auto& [branch, script] : cases) {
        ui::Packages::setBranch(branch);
        SDL_FreeSurface(desktop::renderOffscreen(320, 180));
        EXPECT_EQ(desktop::FontBook::shared().hanScript(), script) << branch;
    }
    ui::Packages::setBranch("");
}
}  // namespace

namespace {
TEST_F(RenderTest, DecorativePicturesHaveNoCaptionAndACaptionThatDoesNotFitIsLeftOut) {
    ui::root().reset();
    auto plain = std::make_shared<ui::Image>();  // decorative: no label
    plain->setName("n85");
    plain->setXY(0, 0);
    plain->setSize(400, 60);
    ui::root().addChild(plain);
    auto tight = std::make_shared<ui::Image>();
    tight->setXY(600, 300);
    tight->setSize(60, 22);
    tight->setLabel("a caption far too long for its little box");
    ui::root().addChild(tight);
    desktop::DrawList list;
    desktop::collectRoot(ui::root(), list);
    for (auto& it : list) EXPECT_NE(it.text, "n85");
    SDL_Surface* s = desktop::renderOffscreen(1280, 720);
    ASSERT_NE(s, nullptr);
    int ink = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x) ink += pixel(s, x, y).r < 120;
    for (int y = 303; y < 319; ++y)
        for (int x = 603; x < 657; ++x) ink += pixel(s, x, y).r < 120;
    EXPECT_EQ(ink, 0);
    SDL_FreeSurface(s);
}

// The texts the screen draws, in draw order.
std::vector<std::string> drawnTexts() {
    desktop::DrawList list;
    desktop::collectRoot(ui::root(), list);
    std::vector<std::string> texts;
    for (auto& it : list)
        if (it.type == desktop::DrawItem::Type::Text) texts.push_back(it.text);
    return texts;
}

// A button whose only child is its empty icon slot draws no caption: the screen's
// own text names it. A component of empty slots (a pickable) shows its caption.
TEST_F(RenderTest, ButtonsKeepTheirEmptyIconSlotAndPickablesShowTheirCaption) {
    ui::root().reset();
    auto button = std::make_shared<ui::Button>();
    button->setSize(160, 80);
    button->setLabel("Button");
    button->addChild(std::make_shared<ui::Loader>());
    ui::root().addChild(button);
    auto pickable = std::make_shared<ui::Component>();
    pickable->setXY(400, 0);
    pickable->setSize(120, 120);
    pickable->setLabel("bone");
    pickable->addChild(std::make_shared<ui::Loader>());
    ui::root().addChild(pickable);
    EXPECT_EQ(drawnTexts(), std::vector<std::string>{"bone"});
}

// A greyed picture (an ending not reached yet) shows no caption: it would tell the ending.
TEST_F(RenderTest, AGreyedPictureShowsNoCaption) {
    ui::root().reset();
    auto shown = std::make_shared<ui::Loader>();
    shown->setSize(200, 100);
    shown->setUrl("ui://nowhere/the-uncle-slips");
    ui::root().addChild(shown);
    auto greyed = std::make_shared<ui::Loader>();
    greyed->setXY(300, 0);
    greyed->setSize(200, 100);
    greyed->setUrl("ui://nowhere/the-dog-wins");
    greyed->setGrayed(true);
    ui::root().addChild(greyed);
    auto greyedImage = std::make_shared<ui::Image>();  // the same inside a greyed item
    greyedImage->setLabel("the dog wins again");
    greyedImage->setSize(100, 100);
    auto holder = std::make_shared<ui::Component>();
    holder->setXY(600, 0);
    holder->setSize(100, 100);
    holder->setGrayed(true);
    holder->addChild(greyedImage);
    ui::root().addChild(holder);
    EXPECT_EQ(drawnTexts(), std::vector<std::string>{"the-uncle-slips"});
}

std::shared_ptr<ui::TextField> textAt(float x, float y, float w, float h, const std::string& s) {
    auto t = std::make_shared<ui::TextField>();
    t->setXY(x, y);
    t->setSize(w, h);
    t->setFontSize(30);
    t->setText(s);
    return t;
}

std::shared_ptr<ui::Image> pictureAt(float x, float y, float w, float h) {
    auto img = std::make_shared<ui::Image>();
    img->setXY(x, y);
    img->setSize(w, h);
    return img;
}

// The layout check: overlapping texts and texts over a picture's edge are
// found; a text inside a picture, and one hidden under a dialog's backdrop, are not.
TEST_F(RenderTest, LayoutCheckFindsOverlapsFromTheFonts) {
    struct Case {
        const char* what;
        std::function<void(ui::Component&)> build;
        std::size_t problems;
    };
    const Case cases[] = {
        {"two texts apart", [](ui::Component& r) { r.addChild(textAt(0, 0, 300, 40, "first")); r.addChild(textAt(0, 100, 300, 40, "second")); }, 0},
        {"two texts on each other", [](ui::Component& r) { r.addChild(textAt(0, 0, 300, 40, "first")); r.addChild(textAt(10, 10, 300, 40, "second")); }, 1},
        {"a text inside a picture", [](ui::Component& r) { r.addChild(pictureAt(0, 0, 400, 200)); r.addChild(textAt(20, 20, 300, 40, "inside")); }, 0},
        {"a text over a picture's edge", [](ui::Component& r) { r.addChild(pictureAt(100, 0, 60, 60)); r.addChild(textAt(0, 10, 300, 40, "crossing the icon")); }, 1},
        {"a long line wrapped onto an icon", [](ui::Component& r) {
             r.addChild(textAt(0, 0, 200, 200, "a line long enough to wrap twice or more"));
             r.addChild(pictureAt(0, 40, 60, 60)); }, 1},
        {"a text under a dialog's backdrop", [](ui::Component& r) {
             r.addChild(textAt(0, 0, 300, 40, "beneath"));
             auto dialog = std::make_shared<ui::Component>();
             dialog->setSize(1280, 720);
             dialog->addChild(rect(0, 0, 1280, 720, {0, 0, 0, 0x88}));
             dialog->addChild(textAt(0, 0, 300, 40, "on top"));
             ui::root().addChild(dialog); }, 0},  // a dialog is a layer of its own
    };
    for (auto& c : cases) {
        ui::root().reset();
        auto screen = std::make_shared<ui::Component>();  // one screen, as the game opens it
        screen->setSize(1280, 720);
        ui::root().addChild(screen);
        c.build(*screen);
        desktop::DrawList list;
        desktop::collectRoot(ui::root(), list);
        auto problems = desktop::layoutProblems(list, 1280, 720);
        EXPECT_EQ(problems.size(), c.problems) << c.what << (problems.empty() ? "" : ": " + problems.front());
    }
}
}  // namespace

namespace {

// A picture of one glyph in a wide box, with a caption; the same without the emoji font.
struct PictureScreen {
    PictureScreen() {
        auto& root = ui::root();
        root.reset();
        auto img = std::make_shared<ui::Image>();
        img->setXY(100, 100);
        img->setSize(400, 200);
        img->setLabel("dogidle n62");
        auto p = std::make_shared<ui::Picture>();
        p->glyphs.push_back({"🐶"});  // a yellow-brown face
        img->setPicture(p);
        root.addChild(img);
    }
    ~PictureScreen() { ui::root().reset(); }
};

// Pixels of a strong colour (the glyph's), unlike the pale background and placeholder cards.
int colouredIn(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = pixel(s, x, y);
            if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60) ++n;
        }
    return n;
}

}  // namespace

TEST(PictureRender, AGlyphIsDrawnInColourInsideItsBoxKeepingItsAspect) {
    PictureScreen screen;
    SDL_Surface* s = desktop::renderOffscreen(1280, 720);
    ASSERT_NE(s, nullptr);
    // Fitted to the box's height and centred: colour in the middle 200 px, none at the sides or outside.
    EXPECT_GT(colouredIn(s, 200, 100, 400, 300), 2000);
    EXPECT_EQ(colouredIn(s, 100, 100, 190, 300), 0);
    EXPECT_EQ(colouredIn(s, 410, 100, 500, 300), 0);
    EXPECT_EQ(colouredIn(s, 0, 0, 1280, 95) + colouredIn(s, 0, 305, 1280, 720), 0);
    // The developer label is not written over it.
    EXPECT_EQ(desktop::shownCaption(*ui::root().childAt(0)).source, desktop::ShownCaption::Source::None);
    SDL_FreeSurface(s);
}

TEST(PictureRender, WithoutTheEmojiFontThePlaceholderIsDrawn) {
    PictureScreen screen;
    desktop::FontBook::shared().setEmojiFile("/nonexistent/NoColorEmoji.ttf");
    SDL_Surface* s = desktop::renderOffscreen(1280, 720);
    const auto shown = desktop::shownCaption(*ui::root().childAt(0));
    desktop::FontBook::shared().setEmojiFile("");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(near(pixel(s, 120, 120), {197, 216, 236}));  // the placeholder card
    EXPECT_EQ(colouredIn(s, 200, 100, 400, 300), 0);
    EXPECT_EQ(shown.source, desktop::ShownCaption::Source::Label);
    EXPECT_EQ(shown.text, "dogidle n62");
    SDL_FreeSurface(s);
}

namespace {

Rgb maxDifference(Rgb a, Rgb b) { return {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}; }

// A group of 200 x 200 about the screen's centre, turned about its own centre.
std::shared_ptr<ui::Component> turnableGroup() {
    auto group = std::make_shared<ui::Component>();
    group->setXY(540, 260);
    group->setSize(200, 200);
    group->setPivot(0.5f, 0.5f);
    ui::root().addChild(group);
    return group;
}

}  // namespace

// A turned picture is the upright one turned: a quarter turn shows the upright
// pixels of its shapes and texts in their turned places.
TEST(TurnedRender, AQuarterTurnShowsTheUprightPixelsTurned) {
    auto& root = ui::root();
    root.reset();
    auto group = turnableGroup();
    auto card = std::make_shared<ui::Image>();  // a round rect with an outline
    card->setXY(10, 20);
    card->setSize(150, 90);
    group->addChild(card);
    auto dot = rect(120, 120, 60, 40, {208, 48, 48, 255});
    dot->setShape(ui::GraphShape::Ellipse);
    group->addChild(dot);
    auto text = std::make_shared<ui::TextField>();  // set on whole pixels: no half-pixel centring
    text->setXY(10, 150);
    text->setSize(120, 40);
    text->setFontSize(28);
    text->setColor({20, 20, 140, 255});
    text->setText("Wag 犬");
    group->addChild(text);
    SDL_Surface* up = desktop::renderOffscreen(1280, 720);
    group->setRotation(90);
    SDL_Surface* turned = desktop::renderOffscreen(1280, 720);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(turned, nullptr);
    // About the centre (640, 360), a quarter turn clockwise takes pixel (x, y) to (999 - y, x - 280).
    int worst = 0, inked = 0;
    for (int y = 250; y < 470; ++y)
        for (int x = 530; x < 750; ++x) {
            const Rgb a = pixel(up, x, y), d = maxDifference(a, pixel(turned, 999 - y, x - 280));
            worst = std::max({worst, d.r, d.g, d.b});
            inked += a.b < 200;  // the text's and the dot's pixels
        }
    EXPECT_LE(worst, 4);
    EXPECT_GT(inked, 1500);
    SDL_FreeSurface(up);
    SDL_FreeSurface(turned);
    root.reset();
}

TEST(TurnedRender, ATurnedGlyphIsDrawnInItsTurnedBox) {
    auto& root = ui::root();
    root.reset();
    auto group = turnableGroup();
    auto img = std::make_shared<ui::Image>();  // a wide box: the glyph fills its middle
    img->setXY(0, 60);
    img->setSize(200, 80);
    auto p = std::make_shared<ui::Picture>();
    p->glyphs.push_back({"🟧"});  // a square of strong colour
    img->setPicture(p);
    group->addChild(img);
    group->setRotation(90);
    SDL_Surface* s = desktop::renderOffscreen(1280, 720);
    ASSERT_NE(s, nullptr);
    // Upright it would fill x 600..680 of rows 320..400; turned, the same square about the centre,
    // and the box's turned length (rows 260..460) holds colour only there.
    EXPECT_GT(colouredIn(s, 605, 325, 675, 395), 2000);
    EXPECT_EQ(colouredIn(s, 590, 260, 690, 315) + colouredIn(s, 590, 405, 690, 460), 0);
    EXPECT_EQ(colouredIn(s, 0, 0, 1280, 250) + colouredIn(s, 0, 470, 1280, 720), 0);
    SDL_FreeSurface(s);
    root.reset();
}

// Turning makes nothing new to keep, and however many texts a game shows, the
// painter keeps at most its budget.
TEST(TurnedRender, TurningKeepsNothingNewAndTheCachesStayWithinTheirBudget) {
    auto& root = ui::root();
    root.reset();
    std::vector<std::shared_ptr<ui::Component>> cards;
    for (int i = 0; i < 10; ++i) {
        auto card = std::make_shared<ui::Component>();
        card->setXY(40 + 240.0f * static_cast<float>(i % 5), 80 + 300.0f * static_cast<float>(i / 5));
        card->setSize(200, 200);
        card->setPivot(0.5f, 0.5f);
        auto img = std::make_shared<ui::Image>();
        img->setSize(200, 150);
        auto p = std::make_shared<ui::Picture>();
        p->w = 2;
        p->glyphs.push_back({"🐕", 0.5f, 0.5f});
        p->glyphs.push_back({"🦴", 1.5f, 0.5f, 0.6f, true, 30});
        img->setPicture(p);
        img->setCaption("骨头 " + std::to_string(i));
        card->addChild(img);
        auto text = std::make_shared<ui::TextField>();
        text->setXY(0, 160);
        text->setSize(200, 40);
        text->setText("Level " + std::to_string(i + 1));
        card->addChild(text);
        card->setRotation(3);
        root.addChild(card);
        cards.push_back(card);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    {
        desktop::Painter painter(s, desktop::FontBook::shared());
        desktop::DrawList shown, now;
        desktop::collectRoot(root, shown);
        painter.paint(shown, 1280, 720);
        const std::size_t kept = painter.cachedBytes();
        EXPECT_GT(kept, 0u);
        for (int frame = 1; frame <= 60; ++frame) {
            for (std::size_t i = 0; i < cards.size(); ++i) cards[i]->setRotation(3 + 1.7f * static_cast<float>(frame) + static_cast<float>(i));
            now.clear();
            desktop::collectRoot(root, now);
            painter.repaint(now, shown, 1280, 720);
            std::swap(now, shown);
            ASSERT_EQ(painter.cachedBytes(), kept) << "frame " << frame;
        }
        // Page after page of texts never seen before.
        for (int page = 0; page < 30; ++page) {
            root.reset();
            for (int line = 0; line < 12; ++line) {
                auto text = std::make_shared<ui::TextField>();
                text->setXY(20, 20 + 58.0f * static_cast<float>(line));
                text->setSize(1240, 56);
                text->setFontSize(48);
                text->setText("第 " + std::to_string(page) + " 页, line " + std::to_string(line) + ": the husky wags 尾巴");
                root.addChild(text);
            }
            shown.clear();
            desktop::collectRoot(root, shown);
            painter.paint(shown, 1280, 720);
            ASSERT_LE(painter.cachedBytes(), painter.cacheBudget()) << "page " << page;
        }
        // What the last page drew is still there: painting it again keeps nothing more.
        const std::size_t last = painter.cachedBytes();
        painter.paint(shown, 1280, 720);
        EXPECT_EQ(painter.cachedBytes(), last);
    }
    SDL_FreeSurface(s);
    root.reset();
}

// A still picture's raster goes once its copy is made, and a line painted into a
// surface keeps only its coverage: drawn again at another size, place within a
// pixel, turn or fade, each looks as a painter that never let anything go draws it.
TEST(PictureRender, PicturesAndLinesDrawnAgainDifferentlyLookAsAFreshPaintDrawsThem) {
    auto& root = ui::root();
    root.reset();
    auto img = std::make_shared<ui::Image>();
    img->setXY(100, 100);
    img->setSize(200, 200);
    auto p = std::make_shared<ui::Picture>();
    p->glyphs.push_back({"🐶"});
    img->setPicture(p);
    root.addChild(img);
    auto text = std::make_shared<ui::TextField>();
    text->setXY(500, 100);
    text->setSize(400, 100);
    text->setFontSize(48);
    text->setColor({20, 20, 140, 255});
    text->setText("狗 Woof");
    root.addChild(text);
    const std::vector<Change> changes = {
        {"the picture grows", [&] { img->setSize(260, 260); }},
        {"the picture moves by a fraction of a pixel", [&] { img->setX(100.4f); }},
        {"the picture turns", [&] { img->setRotation(25); }},
        {"the line fades", [&] { text->setAlpha(0.55f); }},
        {"the line turns", [&] { text->setRotation(-15); }},
    };
    repaintEachChange(changes, [](const Change&, desktop::Painter&, bool repainted, SDL_Surface* kept) {
        EXPECT_TRUE(repainted);
        EXPECT_EQ(rowsUnlikeAFreshPaint(kept), 0);
    });
    root.reset();
}

// A paint that runs out of its frame budget leaves out the lines and glyphs it
// had no time to make; the paints that finish it give the picture one
// unhurried paint gives.
TEST(BudgetedRender, APictureBuiltOverSeveralPaintsIsTheWholePicture) {
    auto& root = ui::root();
    root.reset();
    const char* glyphs[] = {"🐕", "🦴", "🍦", "🛸", "🧹", "👵", "🚗", "🐈"};
    for (int i = 0; i < 16; ++i) {
        auto img = std::make_shared<ui::Image>();
        img->setXY(20 + 155.0f * static_cast<float>(i % 8), 40 + 330.0f * static_cast<float>(i / 8));
        img->setSize(150, 150);
        auto p = std::make_shared<ui::Picture>();
        p->glyphs.push_back({glyphs[i % 8]});
        img->setPicture(p);
        img->setCaption("犬 " + std::to_string(i));
        root.addChild(img);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    {
        desktop::Painter painter(s, desktop::FontBook::shared());
        painter.setFrameBudget(1e-9);  // past it at once: each paint makes one new picture or line
        desktop::DrawList list;
        desktop::collectRoot(root, list);
        painter.paint(list, 1280, 720);
        EXPECT_TRUE(painter.unfinished());
        for (int paints = 0; painter.unfinished() && paints < 200; ++paints) painter.finish(list, 1280, 720);
        EXPECT_FALSE(painter.unfinished());
    }
    EXPECT_EQ(rowsUnlikeAFreshPaint(s), 0);
    SDL_FreeSurface(s);
    root.reset();
}
