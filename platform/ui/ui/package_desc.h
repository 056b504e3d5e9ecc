#pragma once
// The package description as read from assets/packages/<Name>/: package.json
// plus one items/<ItemName>.json per item (docs/package-format.md). Parsing and
// validation only, no toolkit objects, so that the binding generator reads the
// packages with exactly the rules the game does.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::desc {

enum class ItemKind { Component, Button, Slider, Image, MovieClip };
enum class ChildKind { Image, MovieClip, Graph, Group, Text, TextInput, Loader, List, Button, Slider, Component };

std::string_view kindName(ItemKind kind);
std::string_view kindName(ChildKind kind);
// Items of these kinds get a binding class.
bool isBindable(ItemKind kind);

struct Vec2 {
    double x = 0;
    double y = 0;

    bool operator==(const Vec2&) const = default;
};

struct PageAction {
    enum class Op { Play, Stop };
    std::vector<int> toPages;    // entering one of these pages ...
    std::vector<int> fromPages;  // ... from one of these (empty: from any page)
    Op op = Op::Play;
    std::string transition;
    int times = 1;  // -1: loop until stopped
    double delay = 0;

    bool operator==(const PageAction&) const = default;
};

struct ControllerDesc {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
    std::vector<PageAction> actions;

    bool operator==(const ControllerDesc&) const = default;
};

struct TextDesc {
    std::string value;
    std::string key;  // key in the string source; defaults to "<itemId>-<childName>"
    std::string font;  // empty: the default font
    double size = 24;
    std::string color = "#000000";
    std::string align = "left";    // left | center | right
    std::string valign = "top";    // top | middle | bottom
    bool singleLine = false;

    bool operator==(const TextDesc&) const = default;
};

struct LoaderDesc {
    std::string url;  // "ui://..." or empty
    std::string align = "left";
    std::string valign = "top";
    std::string fill = "none";  // none | scale | scaleFree

    bool operator==(const LoaderDesc&) const = default;
};

struct GraphDesc {
    std::string shape = "rect";  // rect | ellipse | empty
    std::string color = "#00000000";

    bool operator==(const GraphDesc&) const = default;
};

struct MovieClipDesc {
    bool playing = true;
    int frames = 1;
    double fps = 12;

    bool operator==(const MovieClipDesc&) const = default;
};

struct ListItemDesc {
    std::string item;  // item name in this package
    std::string name;  // object name; defaults to the item name

    bool operator==(const ListItemDesc&) const = default;
};

struct ListDesc {
    std::string layout = "column";  // row | column | flow
    Vec2 spacing;
    Vec2 slot;               // row, column: fixed slots the items are fitted to (0 x 0: none)
    int lineCount = 0;       // flow: items per line (0 = as many as fit)
    std::string defaultItem;  // item name in this package, or empty
    std::vector<ListItemDesc> items;

    bool operator==(const ListDesc&) const = default;
};

struct Look {
    std::optional<double> alpha;
    std::optional<double> rotation;
    std::optional<bool> grayed;
    std::optional<bool> touchable;
    std::optional<Vec2> scale;

    bool operator==(const Look&) const = default;
};

struct GearTween {
    bool enabled = false;
    double duration = 0.3;
    std::string ease = "quadOut";

    bool operator==(const GearTween&) const = default;
};

struct DisplayGear {
    std::string controller;
    std::vector<int> pages;  // visible on these pages

    bool operator==(const DisplayGear&) const = default;
};

struct XYGear {
    std::string controller;
    std::map<int, Vec2> values;  // page -> position; other pages keep the authored one
    GearTween tween;

    bool operator==(const XYGear&) const = default;
};

struct LookGear {
    std::string controller;
    std::map<int, Look> values;

    bool operator==(const LookGear&) const = default;
};

struct Gears {
    std::optional<DisplayGear> display;
    std::optional<XYGear> xy;
    std::optional<LookGear> look;

    bool operator==(const Gears&) const = default;
};

// A picture drawn in an object's box: glyphs of the colour emoji font placed in
// a frame of frame.x by frame.y units, the frame scaled to fit the box keeping
// its aspect and centred, over an optional shape that fills the whole box.
struct GlyphDesc {
    std::string glyph;  // one emoji (a grapheme cluster); "@name" names a cast picture until resolved
    Vec2 at{0.5, 0.5};  // centre, in frame units
    double size = 1;    // height of its cell, in frame units
    bool flip = false;  // mirrored left to right
    double rotation = 0;  // degrees, clockwise
    double alpha = 1;

    bool operator==(const GlyphDesc&) const = default;
};

struct PictureDesc {
    Vec2 frame{1, 1};
    std::vector<GlyphDesc> glyphs;  // in drawing order
    std::vector<std::string> row;   // the row form until resolved: tokens laid left to right
    std::string shape;              // empty (none), rect, round, ellipse
    std::string color = "#00000000";

    bool operator==(const PictureDesc&) const = default;
};

// A caption in every language of the package: the trunk ("Chinese") and each branch.
using CaptionDesc = std::map<std::string, std::string, std::less<>>;
inline constexpr std::string_view kTrunkLanguage = "Chinese";

// Per-branch replacements of a child's text and label.
struct BranchOverride {
    std::optional<std::string> text;
    std::optional<std::string> label;

    bool operator==(const BranchOverride&) const = default;
};

struct ChildDesc {
    std::string name;
    ChildKind kind = ChildKind::Image;
    bool kindFromItem = false;  // no kind was written: the item's kind is taken
    std::string item;  // item name in this package this child instantiates; empty: a plain toolkit object
    std::string part;  // left | middle | right: the third of the parent it stands in, or empty
    Vec2 xy;
    bool placeAutomatically = false;  // a part but no xy: the loader chose xy
    std::optional<Vec2> size;  // unset: the item's size (or 100 x 100 for plain objects)
    Vec2 pivot;
    bool pivotAsAnchor = false;
    double rotation = 0;
    Vec2 scale{1, 1};
    double alpha = 1;
    bool visible = true;
    bool touchable = true;
    bool grayed = false;
    std::string label;
    std::optional<PictureDesc> picture;
    std::optional<CaptionDesc> caption;
    std::map<std::string, BranchOverride, std::less<>> branches;
    std::optional<TextDesc> text;
    std::optional<LoaderDesc> loader;
    std::optional<GraphDesc> graph;
    std::optional<MovieClipDesc> movieclip;
    std::optional<ListDesc> list;
    Gears gears;

    bool operator==(const ChildDesc&) const = default;
};

enum class TrackProperty { XY, Alpha, Scale, Rotation, Visible };
std::string_view propertyName(TrackProperty p);

struct KeyDesc {
    double time = 0;
    Vec2 value;  // alpha, rotation, visible (0/1) use x only
    std::string ease = "linear";

    bool operator==(const KeyDesc&) const = default;
};

struct TrackDesc {
    std::string target;  // child name
    TrackProperty property = TrackProperty::Alpha;
    std::vector<KeyDesc> keys;  // ascending times

    bool operator==(const TrackDesc&) const = default;
};

struct LabelDesc {
    std::string name;
    double time = 0;

    bool operator==(const LabelDesc&) const = default;
};

struct TransitionDesc {
    std::string name;
    double duration = 0;
    bool autoPlay = false;
    int autoPlayTimes = 1;
    double autoPlayDelay = 0;
    std::vector<LabelDesc> labels;
    std::vector<TrackDesc> tracks;

    bool operator==(const TransitionDesc&) const = default;
};

struct ButtonDesc {
    std::string title;
    std::string icon;

    bool operator==(const ButtonDesc&) const = default;
};

struct SliderDesc {
    double min = 0;
    double max = 100;
    double value = 0;

    bool operator==(const SliderDesc&) const = default;
};

// A hand-written class the generated binding derives from instead of the
// toolkit class of its kind (a family of props sharing their behaviour).
struct BaseDesc {
    std::string className;  // qualified C++ name, e.g. "level::DropTarget"
    std::string header;     // path from the project root

    bool operator==(const BaseDesc&) const = default;
};

struct ExtensionDesc {
    std::string header;  // the hand-written class UI_<Name>, path from the project root

    bool operator==(const ExtensionDesc&) const = default;
};

struct ItemDesc {
    std::string id;
    std::string name;
    ItemKind kind = ItemKind::Component;
    Vec2 size{100, 100};
    std::string label;
    std::optional<PictureDesc> picture;
    std::optional<CaptionDesc> caption;
    std::map<std::string, std::string, std::less<>> branchLabels;
    std::optional<ExtensionDesc> extension;
    std::optional<BaseDesc> base;
    bool opaque = false;
    ButtonDesc button;
    SliderDesc slider;
    MovieClipDesc movieclip;
    std::vector<ControllerDesc> controllers;
    std::vector<ChildDesc> children;
    std::vector<TransitionDesc> transitions;
    std::string file;  // where it was read from, for messages
    std::string templateName;  // made from templates/<templateName>.json (one instance per table row)

    const ChildDesc* findChild(std::string_view name) const;
    int controllerIndex(std::string_view name) const;
    int transitionIndex(std::string_view name) const;

    bool operator==(const ItemDesc&) const = default;
};

struct FontDesc {
    std::string name;
    std::string family;
};

struct PackageDesc {
    std::string name;
    std::string id;
    std::string defaultFont;
    std::vector<FontDesc> fonts;
    std::vector<std::string> branches;
    // Pictures named once and used by many items ("@name"): the recurring people and props.
    std::map<std::string, PictureDesc, std::less<>> cast;
    std::vector<ItemDesc> items;  // sorted by name
    std::filesystem::path folder;
    std::vector<std::filesystem::path> sources;  // every file it was read from

    const ItemDesc* findItem(std::string_view name) const;
    const ItemDesc* findItemById(std::string_view id) const;
    std::string url(const ItemDesc& item) const { return "ui://" + id + item.id; }
};

// Reads and validates a whole package folder. Every problem found is appended
// to `errors` as "<file>: item '<name>': <field>: <problem>"; the result is
// empty when there was any.
// `texts`, when given, stands in for the files it names (the formatter checks
// a printed form before writing it).
using FileTexts = std::map<std::filesystem::path, std::string>;
std::optional<PackageDesc> loadPackage(const std::filesystem::path& folder, std::vector<std::string>& errors,
                                       const FileTexts* texts = nullptr);

// Splits "ui://<packageId><itemId>" given the known package id; empty when the url
// does not start with that package's prefix.
std::optional<std::string> itemIdFromUrl(std::string_view url, std::string_view packageId);

}  // namespace ui::desc
