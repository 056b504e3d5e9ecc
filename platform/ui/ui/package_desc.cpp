/*
 * Turns a package folder into a checked PackageDesc, or into a list of problems and no result.
 * loadPackage reads package.json, the templates with their tables, and the item files on a few
 * threads; readItem then builds one ItemDesc from one JSON object. The readers go through Fields,
 * which reports wrong types and unknown members to a Context, and after most problems they carry
 * on, so one load shows many at once. The counts of those Contexts are summed, and the sum decides
 * whether a package comes out. resolve runs last, when the sum is still zero, because linking
 * names, laying out pictures and placing children rely on values that passed their checks.
 */
#include "ui/package_desc.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/files.h"

namespace ui::desc {

using nlohmann::json;

namespace {

// The spellings accepted for an ease, shared by gear tweens and transition keys through isEase. A
// new ease has to be added here before a file can use it; until then the load fails with "unknown
// ease".
constexpr std::array kEases{"linear", "quadIn", "quadOut", "quadInOut", "cubicIn",
                            "cubicOut", "cubicInOut", "sineIn", "sineOut", "sineInOut"};

// The searched value is a string_view, so == compares characters. Searching for a const char*
// would compare addresses and miss equal texts.
bool isEase(std::string_view s) {
    return std::find(kEases.begin(), kEases.end(), s) != kEases.end();
}

// Fixed ASCII ranges make the answer independent of the locale, and the bytes of a non-ASCII UTF-8
// character are refused. A leading digit passes here ("2nd" is accepted); isQualifiedName adds its
// own test for that.
bool isIdentifier(std::string_view s) {
    // all_of is true on an empty range, so without this an empty name would pass.
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// "Name" or "ns::Name": identifiers joined by "::", not starting with a digit.
bool isQualifiedName(std::string_view s) {
    // Cuts at "::" and tests part by part. "a::b" gives "a" at 0, then start becomes 3 and "b" is
    // the last part: true. "a::" leaves an empty last part and "::a" an empty first one, and both
    // are refused.
    std::size_t start = 0;
    while (true) {
        std::size_t end = s.find("::", start);
        std::string_view part = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // isIdentifier comes first because it refuses an empty part, which keeps part[0] within
        // the text.
        if (!isIdentifier(part) || (part[0] >= '0' && part[0] <= '9')) return false;
        if (end == std::string_view::npos) return true;
        start = end + 2;
    }
}

// Narrower than isIdentifier: no capitals and no underscore, so "item1" passes and "Item_1" does
// not. lowerId writes template keys in this same alphabet.
bool isIdText(std::string_view s) {
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// The lengths are '#' plus 3, 6 or 8 hex digits: "#fff" has 4 characters, "#a0b1c2" has 7,
// "#a0b1c280" has 9. Testing the length first also keeps s[0] and begin() + 1 valid for an empty
// text.
bool isColor(std::string_view s) {
    if (s.size() != 4 && s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    return std::all_of(s.begin() + 1, s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// The article is part of the result because it is put straight after "found " in the messages, as
// in "expected a number, found a text".
std::string typeName(const json& j) {
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "an array";
    if (j.is_object()) return "an object";
    return "null";
}

// Where the problems of one file go.
struct Context {
    // Copied to the front of each message. For a template instance with additions it names both
    // files, joined by " + ".
    std::string file;
    std::string subject;  // "item 'Name'" or "package 'Name'"
    // Not owned: the list must outlive the Context. While the item files are read in parallel,
    // each file has a list of its own, so no lock is needed here.
    std::vector<std::string>* errors = nullptr;
    // Failures reported through this Context alone. Callers add it to their total, since the list
    // may already hold lines from elsewhere and its size says nothing about this file.
    int count = 0;

    // Builds "file: subject: field: what" and leaves the field part out when it is empty, for
    // problems of the file as a whole. With the field "children[0]:ok.xy" a line ends in "item
    // 'Shop': children[0]:ok.xy: missing".
    void fail(const std::string& field, const std::string& what) {
        ++count;
        std::string line = file + ": " + subject;
        if (!field.empty()) line += ": " + field;
        line += ": " + what;
        errors->push_back(std::move(line));
    }
};

// Reads the members of one JSON object, reporting wrong types and, at the end,
// members nobody asked for (usually a typo).
class Fields {
public:
    // Keeps a reference to j, so the JSON must outlive this object and must not lose members while
    // it exists. A value that is no object is reported once, here; get then answers nullptr, and
    // the typed readers return their defaults without further messages, even for required members.
    Fields(const json& j, std::string path, Context& ctx) : j_(j), path_(std::move(path)), ctx_(ctx) {
        ok_ = j.is_object();
        if (!ok_) ctx_.fail(path_, "expected an object, found " + typeName(j));
    }
    // Runs at the end of the scope, so a member counts as unknown unless get was called for it by
    // then. Members that are read by other code still have to be asked for once. The comparison is
    // by the address of the key inside the JSON object, which is why used_ can hold bare pointers.
    ~Fields() {
        if (!ok_) return;
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(used_.begin(), used_.end(), &it.key()) == used_.end()) ctx_.fail(at(it.key()), "unknown field");
    }
    // A copy would have a destructor of its own and report the unknown members a second time.
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    bool ok() const { return ok_; }
    // Makes the path shown to the user: "xy" inside "children[0]:ok" becomes "children[0]:ok.xy",
    // while at the root, where the path is empty, it stays "xy".
    std::string at(std::string_view key) const { return path_.empty() ? std::string(key) : path_ + "." + std::string(key); }
    void fail(std::string_view key, const std::string& what) { ctx_.fail(at(key), what); }
    Context& ctx() { return ctx_; }

    // The typed readers below come through here, so asking for a member is what marks it as known,
    // whether or not its type fits. nullptr means absent, or that the value is no object. A JSON
    // null counts as present: it is returned, and a typed reader then complains with "found null".
    const json* get(std::string_view key, bool required = false) {
        if (!ok_) return nullptr;
        auto it = j_.find(key);
        if (it == j_.end()) {
            if (required) fail(key, "missing");
            return nullptr;
        }
        // Only members present can be unknown: their keys are kept, nothing is copied.
        used_.push_back(&it.key());
        return &*it;
    }

    // The default is returned both for an absent member and for one of the wrong type; the second
    // case also counts a failure, so the default does not end up in a loaded package.
    std::string text(std::string_view key, std::string def = {}, bool required = false) {
        const json* v = get(key, required);
        if (!v) return def;
        if (!v->is_string()) {
            fail(key, "expected a text, found " + typeName(*v));
            return def;
        }
        return v->get<std::string>();
    }
    // Keeps "absent" apart from "empty". A branch override needs this: "" replaces the text by
    // nothing, while an absent member replaces nothing.
    std::optional<std::string> optText(std::string_view key) {
        const json* v = get(key);
        if (!v) return std::nullopt;
        if (!v->is_string()) {
            fail(key, "expected a text, found " + typeName(*v));
            return std::nullopt;
        }
        return v->get<std::string>();
    }
    // Whole and fractional JSON numbers are both accepted; integer is the stricter reader.
    double number(std::string_view key, double def, bool required = false) {
        const json* v = get(key, required);
        if (!v) return def;
        if (!v->is_number()) {
            fail(key, "expected a number, found " + typeName(*v));
            return def;
        }
        return v->get<double>();
    }
    // For values where absence has a meaning of its own, such as the members of a look that a page
    // leaves alone.
    std::optional<double> optNumber(std::string_view key) {
        const json* v = get(key);
        if (!v) return std::nullopt;
        if (!v->is_number()) {
            fail(key, "expected a number, found " + typeName(*v));
            return std::nullopt;
        }
        return v->get<double>();
    }
    // The test goes by how the number was written: 2 is parsed as an integer and accepted, 2.0 is
    // parsed as a floating-point number and refused.
    int integer(std::string_view key, int def, bool required = false) {
        const json* v = get(key, required);
        if (!v) return def;
        if (!v->is_number_integer()) {
            fail(key, "expected a whole number, found " + typeName(*v));
            return def;
        }
        return v->get<int>();
    }
    // Takes the JSON literals true and false; 0, 1 and "true" are reported as wrong types.
    bool boolean(std::string_view key, bool def) {
        const json* v = get(key);
        if (!v) return def;
        if (!v->is_boolean()) {
            fail(key, "expected true or false, found " + typeName(*v));
            return def;
        }
        return v->get<bool>();
    }
    std::optional<bool> optBoolean(std::string_view key) {
        const json* v = get(key);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) {
            fail(key, "expected true or false, found " + typeName(*v));
            return std::nullopt;
        }
        return v->get<bool>();
    }
    std::optional<Vec2> vec2(std::string_view key, bool required = false) {
        const json* v = get(key, required);
        if (!v) return std::nullopt;
        return readVec2(*v, at(key), ctx_);
    }
    // A page list: one page index or an array of them.
    std::vector<int> pages(std::string_view key, int pageCount, bool required) {
        std::vector<int> out;
        const json* v = get(key, required);
        if (!v) return out;
        // Reports a bad entry and leaves it out, so the returned list can be shorter than the
        // written one. With three pages the valid indexes are 0, 1 and 2.
        auto one = [&](const json& p, const std::string& where) {
            if (!p.is_number_integer()) {
                ctx_.fail(where, "expected a page index, found " + typeName(p));
                return;
            }
            int page = p.get<int>();
            if (page < 0 || page >= pageCount)
                ctx_.fail(where, "page " + std::to_string(page) + " out of range (the controller has " +
                                     std::to_string(pageCount) + " pages)");
            else
                out.push_back(page);
        };
        if (v->is_array()) {
            // An empty array is refused just for a required list: "to": [] is a failure, "from":
            // [] is the same as leaving it out.
            if (v->empty() && required) fail(key, "empty page list");
            for (std::size_t i = 0; i < v->size(); ++i) one((*v)[i], at(key) + "[" + std::to_string(i) + "]");
        } else {
            one(*v, at(key));
        }
        return out;
    }
    // Returns a pointer into the JSON, not a copy. nullptr covers both absent and wrong type, and
    // the wrong type has been reported by then, so callers can simply skip their loop.
    const json* array(std::string_view key, bool required = false) {
        const json* v = get(key, required);
        if (!v) return nullptr;
        if (!v->is_array()) {
            fail(key, "expected an array, found " + typeName(*v));
            return nullptr;
        }
        return v;
    }
    // nullptr has two meanings here as well. A caller that must complain about absence asks get
    // again with required set, as readPageValues does.
    const json* object(std::string_view key) {
        const json* v = get(key);
        if (!v) return nullptr;
        if (!v->is_object()) {
            fail(key, "expected an object, found " + typeName(*v));
            return nullptr;
        }
        return v;
    }
    // The default has to be in the list itself, because an absent member is checked the same way.
    // A value of the wrong type is reported by text, which returns the default, so it gets no
    // second message. For an unknown word the message lists the allowed ones in array order.
    template <std::size_t N>
    std::string choice(std::string_view key, std::string def, const std::array<const char*, N>& allowed) {
        std::string s = text(key, def);
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return s == a; }) == allowed.end()) {
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            fail(key, "'" + s + "' is not one of " + list);
            return def;
        }
        return s;
    }

    // Static, with its own path argument, so that values without a member name of their own can be
    // read too: page values of a gear and key values of a track.
    static std::optional<Vec2> readVec2(const json& v, const std::string& where, Context& ctx) {
        // The size test has to stay in front of v[0] and v[1], since operator[] on a const array
        // does not check the index.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            ctx.fail(where, "expected [x, y], found " + (v.is_array() ? std::string("an array of ") + std::to_string(v.size()) : typeName(v)));
            return std::nullopt;
        }
        return Vec2{v[0].get<double>(), v[1].get<double>()};
    }

private:
    const json& j_;
    std::string path_;
    Context& ctx_;
    bool ok_ = false;
    std::vector<const std::string*> used_;  // the members asked for
};

// Prefers the contents given in `texts` over the disk, looked up by exactly this path. Both an
// unreadable file and invalid JSON are reported with an empty field and give nullopt, so a caller
// has nothing left to report.
std::optional<json> readJson(const std::filesystem::path& file, Context& ctx, const FileTexts* texts) {
    std::string data;
    // `texts` is tested again before the iterator is compared: without a map, `it` is a
    // default-made iterator that belongs to no container and must not be compared.
    if (auto it = texts ? texts->find(file) : FileTexts::const_iterator{}; texts && it != texts->end()) {
        data = it->second;
    } else {
        engine::FileRead read = engine::readSmallFile(file);
        if (read.status != engine::ReadStatus::Ok) {
            ctx.fail("", "cannot be read" + (read.reason.empty() ? std::string() : ": " + read.reason));
            return std::nullopt;
        }
        data = std::move(read.bytes);
    }
    // A UTF-8 byte order mark is tolerated.
    if (data.size() >= 3 && data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
    try {
        return json::parse(data);
    } catch (const json::exception& e) {
        ctx.fail("", std::string("invalid JSON: ") + e.what());
        return std::nullopt;
    }
}

// Gives nullopt for an unknown word and leaves the message to the caller, which knows the field.
// The words must match those of kindName.
std::optional<ItemKind> parseItemKind(std::string_view s) {
    if (s == "component") return ItemKind::Component;
    if (s == "button") return ItemKind::Button;
    if (s == "slider") return ItemKind::Slider;
    if (s == "image") return ItemKind::Image;
    if (s == "movieclip") return ItemKind::MovieClip;
    return std::nullopt;
}

std::optional<ChildKind> parseChildKind(std::string_view s) {
    // Item files are read on several threads. The language guarantees that a local static is
    // initialised once even then, and afterwards the map is just read. std::less<> allows the
    // lookup by string_view without building a std::string.
    static const std::map<std::string, ChildKind, std::less<>> kinds{
        {"image", ChildKind::Image},   {"movieclip", ChildKind::MovieClip}, {"graph", ChildKind::Graph},
        {"group", ChildKind::Group},   {"text", ChildKind::Text},           {"textinput", ChildKind::TextInput},
        {"loader", ChildKind::Loader}, {"list", ChildKind::List},           {"button", ChildKind::Button},
        {"slider", ChildKind::Slider}, {"component", ChildKind::Component}};
    auto it = kinds.find(s);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

// Takes three forms: absent keeps the defaults of GearTween, a boolean switches the tween on or
// off, and an object switches it on and may change duration and ease. {"duration": 0.2} is
// therefore an enabled tween with the default ease.
GearTween readTween(Fields& f) {
    GearTween t;
    const json* v = f.get("tween");
    if (!v) return t;
    if (v->is_boolean()) {
        t.enabled = v->get<bool>();
        return t;
    }
    Fields tf(*v, f.at("tween"), f.ctx());
    if (!tf.ok()) return t;
    t.enabled = true;
    t.duration = tf.number("duration", t.duration);
    if (t.duration < 0) tf.fail("duration", "must not be negative");
    t.ease = tf.text("ease", t.ease);
    if (!isEase(t.ease)) tf.fail("ease", "unknown ease '" + t.ease + "'");
    return t;
}

// The pointer leads into the vector and holds as long as the vector does not grow. readItem
// finishes the controllers before it reads the children whose gears look them up here.
const ControllerDesc* findController(const std::vector<ControllerDesc>& cs, const std::string& name) {
    for (auto& c : cs)
        if (c.name == name) return &c;
    return nullptr;
}

// The controller a gear follows; nullptr (and a report) when unknown.
const ControllerDesc* gearController(Fields& f, const ItemDesc& item, std::string& out) {
    out = f.text("controller", {}, true);
    if (out.empty()) return nullptr;
    const ControllerDesc* c = findController(item.controllers, out);
    if (!c) f.fail("controller", "unknown controller '" + out + "'");
    return c;
}

// Reads {"0": ..., "2": ...}, where the keys are page indexes written as text. `read` turns one
// value into an optional V and reports its own problems; an empty result leaves that page out. `c`
// may be null when the controller is unknown; then the upper bound is not checked, as there is no
// page count to compare with.
template <class V, class Read>
std::map<int, V> readPageValues(Fields& f, const ControllerDesc* c, Read read) {
    std::map<int, V> out;
    const json* v = f.object("values");
    if (!v) {
        // object gave nullptr either for an absent member or for a wrong type it has already
        // reported. This second request adds "missing" in the first case and nothing in the
        // second.
        f.get("values", true);
        return out;
    }
    for (auto it = v->begin(); it != v->end(); ++it) {
        std::string where = f.at("values") + "." + it.key();
        int page = -1;
        try {
            // stoi stops at the first character that does not fit: for "1x" it returns 1 with used
            // = 1, which differs from the length 2, so the key is refused. Text without a number,
            // or with one too large for int, throws and ends up as -1 too.
            std::size_t used = 0;
            page = std::stoi(it.key(), &used);
            if (used != it.key().size()) page = -1;
        } catch (const std::exception&) {
            page = -1;
        }
        if (page < 0) {
            f.ctx().fail(where, "expected a page index as key");
            continue;
        }
        if (c && page >= static_cast<int>(c->pages.size())) {
            f.ctx().fail(where, "page " + std::to_string(page) + " out of range (the controller has " +
                                    std::to_string(c->pages.size()) + " pages)");
            continue;
        }
        // Two spellings of one index, such as "01" and "1", share an entry; the one visited later
        // replaces the earlier.
        if (auto value = read(it.value(), where)) out[page] = *value;
    }
    return out;
}

// "👧 📚" or {"frame": [w, h], "glyphs": "..." or [{"glyph", "at", "size", "flip", "rotation", "alpha"}], "shape", "color"}.
std::vector<std::string> rowTokens(const std::string& text) {
    // Splits at spaces and drops empty pieces: " a  b " gives "a" and "b". A text of nothing but
    // spaces gives an empty list, which readPicture reports. Multi-byte UTF-8 characters stay
    // whole, since none of their bytes equals a space.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        if (end > i) out.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

// Reads either form but lays nothing out: a text fills `row`, an array fills `glyphs`.
// resolvePicture turns both into placed glyphs later, because "@name" needs the finished cast of
// the package.
PictureDesc readPicture(const json& j, const std::string& path, Context& ctx) {
    PictureDesc p;
    if (j.is_string()) {
        p.row = rowTokens(j.get<std::string>());
        if (p.row.empty()) ctx.fail(path, "a picture needs at least one glyph");
        return p;
    }
    Fields f(j, path, ctx);
    if (!f.ok()) return p;
    if (auto v = f.vec2("frame")) {
        p.frame = *v;
        // More than a matter of looks: placeCast and resolvePicture divide by the frame height of
        // a cast picture. A failure counted here keeps resolve from running, so a zero does not
        // get that far.
        if (v->x <= 0 || v->y <= 0) f.fail("frame", "must be positive");
    }
    if (const json* g = f.get("glyphs")) {
        if (g->is_string()) {
            p.row = rowTokens(g->get<std::string>());
            if (p.row.empty()) f.fail("glyphs", "a picture needs at least one glyph");
        } else if (g->is_array()) {
            for (std::size_t i = 0; i < g->size(); ++i) {
                // One Fields per glyph, so a misspelt member is reported with its index, for
                // example "glyphs[2].siz".
                Fields gf((*g)[i], f.at("glyphs") + "[" + std::to_string(i) + "]", ctx);
                if (!gf.ok()) continue;
                GlyphDesc d;
                d.glyph = gf.text("glyph", {}, true);
                if (auto v = gf.vec2("at")) d.at = *v;
                d.size = gf.number("size", 1);
                if (d.size <= 0) gf.fail("size", "must be positive");
                d.flip = gf.boolean("flip", false);
                d.rotation = gf.number("rotation", 0);
                d.alpha = gf.number("alpha", 1);
                if (d.alpha < 0 || d.alpha > 1) gf.fail("alpha", "must be within 0..1");
                p.glyphs.push_back(std::move(d));
            }
            if (g->empty()) f.fail("glyphs", "a picture needs at least one glyph");
        } else {
            f.fail("glyphs", "expected a text or a list, found " + typeName(*g));
        }
    }
    // The empty word is in the list because it is the default for "no shape", and choice checks
    // defaults too. The shape has to be read before the last check below, which accepts missing
    // glyphs when there is a shape.
    p.shape = f.choice("shape", std::string(), std::array{"", "rect", "round", "ellipse"});
    p.color = f.text("color", p.color);
    if (!isColor(p.color)) f.fail("color", "expected #rgb, #rrggbb or #rrggbbaa, found '" + p.color + "'");
    // A plain shape (a panel, a highlight) is a picture too.
    if (!f.get("glyphs") && p.shape.empty()) f.fail("glyphs", "a picture needs at least one glyph, or a shape");
    return p;
}

CaptionDesc readCaption(const json& j, const std::string& path, Context& ctx) {
    CaptionDesc c;
    Fields f(j, path, ctx);
    if (!f.ok()) return c;
    // The member names are languages, so they are taken from the object itself, and asking for
    // each one keeps Fields from calling it unknown. Whether a language belongs to the package is
    // left to checkCaption, which has the branches.
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string t = f.text(it.key());
        if (t.empty()) f.fail(it.key(), "empty caption");
        c[it.key()] = std::move(t);
    }
    return c;
}

// Places a cast picture's glyphs where one glyph of `d`'s place and size stands.
void placeCast(const PictureDesc& cast, const GlyphDesc& d, std::vector<GlyphDesc>& out) {
    // Scales the height of the cast frame to d.size. With a frame of 4 x 2 and size 1, k is 0.5: a
    // glyph at (1, 1) lies 1 left of the frame's centre and lands 0.5 left of d.at.
    const double k = d.size / cast.frame.y;
    // Works on a copy, as the same cast picture may be placed many times.
    for (GlyphDesc g : cast.glyphs) {
        double dx = (g.at.x - cast.frame.x / 2) * k, dy = (g.at.y - cast.frame.y / 2) * k;
        // Mirroring takes two steps: the offset changes side, and the glyph itself is flipped. A
        // glyph that was flipped already turns back to normal.
        if (d.flip) dx = -dx, g.flip = !g.flip;
        g.at = {d.at.x + dx, d.at.y + dy};
        g.size *= k;
        g.rotation += d.rotation;
        g.alpha *= d.alpha;
        out.push_back(std::move(g));
    }
}

// Lays the row form out and puts every "@name" of the cast in place.
void resolvePicture(PictureDesc& p, const PackageDesc& pkg, Context& ctx, const std::string& at, bool inCast = false) {
    // nullptr has two meanings: an ordinary glyph, or an "@name" that was just reported. The
    // callers look at the '@' themselves to tell them apart, and they drop a reported name instead
    // of drawing it as a glyph.
    auto castOf = [&](const std::string& glyph) -> const PictureDesc* {
        if (glyph.empty() || glyph[0] != '@') return nullptr;
        // Refusing names inside the cast means a cast picture cannot refer to itself, directly or
        // in a circle, and that the order in which the cast is resolved does not matter.
        if (inCast) {
            ctx.fail(at, "a cast picture cannot name another ('" + glyph + "')");
            return nullptr;
        }
        auto it = pkg.cast.find(std::string_view(glyph).substr(1));
        if (it == pkg.cast.end()) ctx.fail(at, "'" + glyph + "' is not in the package's cast");
        return it == pkg.cast.end() ? nullptr : &it->second;
    };
    std::vector<GlyphDesc> out;
    if (!p.row.empty()) {
        // x is the left edge of the next token. For the row "A @cat B" with a cat frame of 2 x 1,
        // A is centred at 0.5, the cat at 1 + 1 = 2 and B at 3.5, and the finished frame is 4 x 1.
        double x = 0;
        for (const std::string& token : p.row) {
            const PictureDesc* cast = castOf(token);
            // The row is one unit high, so a cast picture takes its width divided by its height,
            // and a plain glyph takes one unit.
            const double w = cast ? cast->frame.x / cast->frame.y : 1;
            GlyphDesc d;
            d.glyph = token;
            d.at = {x + w / 2, 0.5};
            if (cast) placeCast(*cast, d, out);
            else if (token[0] != '@') out.push_back(d);
            x += w;
        }
        // A row's frame follows from its contents and replaces one given in the file.
        p.frame = {x, 1};
        // A picture that is one cast member alone is that picture, its shape too.
        if (p.row.size() == 1 && p.shape.empty())
            if (auto it = p.row[0][0] == '@' ? pkg.cast.find(std::string_view(p.row[0]).substr(1)) : pkg.cast.end();
                it != pkg.cast.end() && !it->second.shape.empty())
                p.shape = it->second.shape, p.color = it->second.color;
        // From here on the picture exists in one form, glyphs plus frame. placeCast reads just
        // these two, so a cast member has to have gone through this before an item picture uses
        // it.
        p.row.clear();
    } else {
        // Glyphs with positions of their own keep them and the given frame; just the "@name" ones
        // are replaced by the glyphs of the cast.
        for (const GlyphDesc& d : p.glyphs) {
            if (const PictureDesc* cast = castOf(d.glyph)) placeCast(*cast, d, out);
            else if (d.glyph.empty() || d.glyph[0] != '@') out.push_back(d);
        }
    }
    p.glyphs = std::move(out);
}

// Checks both directions. With the single branch "English", a caption needs "Chinese" and
// "English": a missing one is reported, and so is an additional "French".
void checkCaption(const CaptionDesc& c, const PackageDesc& pkg, Context& ctx, const std::string& at) {
    auto known = [&](std::string_view lang) {
        return lang == kTrunkLanguage || std::find(pkg.branches.begin(), pkg.branches.end(), lang) != pkg.branches.end();
    };
    for (auto& [lang, text] : c)
        if (!known(lang)) ctx.fail(at + "." + lang, "unknown language (not the trunk \"Chinese\" nor a branch of the package)");
    if (!c.count(kTrunkLanguage)) ctx.fail(at, "no text for Chinese");
    for (const std::string& b : pkg.branches)
        if (!c.count(b)) ctx.fail(at, "no text for " + b);
}

// Needs item.controllers to be complete, since the gears look their controller up there. A gear is
// stored even when parts of it failed; the counted failure keeps it out of a loaded package.
Gears readGears(const json& j, const std::string& path, const ItemDesc& item, Context& ctx) {
    Gears g;
    Fields f(j, path, ctx);
    if (!f.ok()) return g;
    if (const json* d = f.get("display")) {
        Fields df(*d, f.at("display"), ctx);
        if (df.ok()) {
            DisplayGear gear;
            const ControllerDesc* c = gearController(df, item, gear.controller);
            gear.pages = df.pages("pages", c ? static_cast<int>(c->pages.size()) : 1 << 30, true);
            g.display = gear;
        }
    }
    if (const json* x = f.get("xy")) {
        Fields xf(*x, f.at("xy"), ctx);
        if (xf.ok()) {
            XYGear gear;
            const ControllerDesc* c = gearController(xf, item, gear.controller);
            // The template argument has to be written out: V appears just in the return type, so
            // it cannot be deduced from the arguments.
            gear.values = readPageValues<Vec2>(xf, c, [&](const json& v, const std::string& where) {
                return Fields::readVec2(v, where, ctx);
            });
            gear.tween = readTween(xf);
            g.xy = gear;
        }
    }
    if (const json* l = f.get("look")) {
        Fields lf(*l, f.at("look"), ctx);
        if (lf.ok()) {
            LookGear gear;
            const ControllerDesc* c = gearController(lf, item, gear.controller);
            // Members that are not given stay empty in the Look, which keeps "not set for this
            // page" apart from values such as 0 or false.
            gear.values = readPageValues<Look>(lf, c, [&](const json& v, const std::string& where) -> std::optional<Look> {
                Fields vf(v, where, ctx);
                if (!vf.ok()) return std::nullopt;
                Look look;
                look.alpha = vf.optNumber("alpha");
                look.rotation = vf.optNumber("rotation");
                look.grayed = vf.optBoolean("grayed");
                look.touchable = vf.optBoolean("touchable");
                look.scale = vf.vec2("scale");
                if (look.alpha && (*look.alpha < 0 || *look.alpha > 1)) vf.fail("alpha", "must be within 0..1");
                return look;
            });
            g.look = gear;
        }
    }
    return g;
}

// Gives nullopt just when the value is no object. readChild then fills in a default TextDesc, so a
// text child has one either way.
std::optional<TextDesc> readText(const json& j, const std::string& path, const ItemDesc& item, const std::string& child,
                                 Context& ctx) {
    Fields f(j, path, ctx);
    if (!f.ok()) return std::nullopt;
    TextDesc t;
    t.value = f.text("value");
    // The default key joins the item id and the child name: "x1" and "title" give "x1-title". The
    // empty-key message below is thus for a key that the file itself gives as "".
    t.key = f.text("key", item.id + "-" + child);
    if (t.key.empty()) f.fail("key", "must not be empty");
    t.font = f.text("font");
    t.size = f.number("size", t.size);
    if (t.size <= 0) f.fail("size", "must be positive");
    t.color = f.text("color", t.color);
    if (!isColor(t.color)) f.fail("color", "expected #rgb, #rrggbb or #rrggbbaa, found '" + t.color + "'");
    t.align = f.choice("align", t.align, std::array{"left", "center", "right"});
    t.valign = f.choice("valign", t.valign, std::array{"top", "middle", "bottom"});
    t.singleLine = f.boolean("singleLine", false);
    return t;
}

// `item` is still being built at this point. Its id and controllers must be there already, for
// text keys and gears; its child list holds just the children read before this one.
ChildDesc readChild(const json& j, const std::string& path, const ItemDesc& item, Context& ctx) {
    ChildDesc c;
    Fields f(j, path, ctx);
    if (!f.ok()) return c;
    c.name = f.text("name", {}, true);
    if (!c.name.empty() && !isIdentifier(c.name))
        f.fail("name", "'" + c.name + "' is not usable as a field name (letters, digits, '_')");
    c.item = f.text("item");
    // A child made from an item may leave its kind to the item (settled once all items are read).
    std::string kind = f.text("kind", {}, c.item.empty());
    // A written kind wins. Without one, a child that names an item borrows the kind from it, and a
    // child with neither has already been reported by the required flag above.
    if (!kind.empty()) {
        if (auto k = parseChildKind(kind))
            c.kind = *k;
        else
            f.fail("kind", "unknown kind '" + kind + "'");
    } else if (!c.item.empty()) {
        // Provisional: resolve replaces it with Button or Slider once the item is known. None of
        // the blocks checked by `only` below is allowed for Component, Button or Slider, so that
        // later change does not alter their outcome.
        c.kind = ChildKind::Component;
        c.kindFromItem = true;
    }
    if (!c.item.empty() && c.kind != ChildKind::Component && c.kind != ChildKind::Button && c.kind != ChildKind::Slider)
        f.fail("item", "only component, button and slider children instantiate items");
    c.part = f.text("part");
    if (!c.part.empty() && c.part != "left" && c.part != "middle" && c.part != "right") {
        f.fail("part", "'" + c.part + "' is not one of left, middle, right");
        c.part.clear();
    }
    // A position in the file wins over automatic placement. With a part but no position,
    // placeChildren fills xy in later; with neither, the default of ChildDesc stays.
    if (auto v = f.vec2("xy")) c.xy = *v;
    else if (!c.part.empty()) c.placeAutomatically = true;
    // When absent, c.size stays empty, which childBox takes as "use the size of the item".
    if (auto v = f.vec2("size")) {
        c.size = *v;
        if (v->x < 0 || v->y < 0) f.fail("size", "must not be negative");
    }
    if (auto v = f.vec2("pivot")) c.pivot = *v;
    c.pivotAsAnchor = f.boolean("pivotAsAnchor", false);
    c.rotation = f.number("rotation", 0);
    if (auto v = f.vec2("scale")) c.scale = *v;
    c.alpha = f.number("alpha", 1);
    if (c.alpha < 0 || c.alpha > 1) f.fail("alpha", "must be within 0..1");
    c.visible = f.boolean("visible", true);
    c.touchable = f.boolean("touchable", true);
    c.grayed = f.boolean("grayed", false);
    c.label = f.text("label");
    if (const json* v = f.get("picture")) c.picture = readPicture(*v, f.at("picture"), ctx);
    if (const json* v = f.get("caption")) c.caption = readCaption(*v, f.at("caption"), ctx);

    // Must come after the kind is settled. It asks get before testing the kind, so a block on the
    // wrong kind is reported as not allowed and not a second time as an unknown field. The nullptr
    // then keeps the block from being read.
    auto only = [&](std::string_view key, std::initializer_list<ChildKind> kinds) -> const json* {
        const json* v = f.get(key);
        if (v && std::find(kinds.begin(), kinds.end(), c.kind) == kinds.end()) {
            f.fail(key, "not allowed on a child of kind " + std::string(kindName(c.kind)));
            return nullptr;
        }
        return v;
    };
    if (const json* v = only("text", {ChildKind::Text, ChildKind::TextInput}))
        c.text = readText(*v, f.at("text"), item, c.name, ctx);
    if ((c.kind == ChildKind::Text || c.kind == ChildKind::TextInput) && !c.text) {
        // Every text gets its key, so the string source can reach it.
        c.text = TextDesc{};
        // Must have the same form as the default in readText, so that a child gets the same key
        // with and without a text block.
        c.text->key = item.id + "-" + c.name;
    }
    if (const json* v = only("loader", {ChildKind::Loader})) {
        Fields lf(*v, f.at("loader"), ctx);
        if (lf.ok()) {
            LoaderDesc l;
            l.url = lf.text("url");
            // rfind with position 0 tests the beginning of the text and nothing else. Addresses of
            // other packages pass as well; resolve looks up those of this package.
            if (!l.url.empty() && l.url.rfind("ui://", 0) != 0) lf.fail("url", "expected a ui:// address, found '" + l.url + "'");
            l.align = lf.choice("align", l.align, std::array{"left", "center", "right"});
            l.valign = lf.choice("valign", l.valign, std::array{"top", "middle", "bottom"});
            l.fill = lf.choice("fill", l.fill, std::array{"none", "scale", "scaleFree"});
            c.loader = l;
        }
    }
    if (const json* v = only("graph", {ChildKind::Graph})) {
        Fields gf(*v, f.at("graph"), ctx);
        if (gf.ok()) {
            GraphDesc g;
            g.shape = gf.choice("shape", g.shape, std::array{"rect", "ellipse", "empty"});
            g.color = gf.text("color", g.color);
            if (!isColor(g.color)) gf.fail("color", "expected #rgb, #rrggbb or #rrggbbaa, found '" + g.color + "'");
            c.graph = g;
        }
    }
    if (const json* v = only("movieclip", {ChildKind::MovieClip})) {
        Fields mf(*v, f.at("movieclip"), ctx);
        if (mf.ok()) {
            MovieClipDesc m;
            m.playing = mf.boolean("playing", true);
            m.frames = mf.integer("frames", 1);
            if (m.frames < 1) mf.fail("frames", "must be at least 1");
            m.fps = mf.number("fps", m.fps);
            if (m.fps <= 0) mf.fail("fps", "must be positive");
            c.movieclip = m;
        }
    }
    if (const json* v = only("list", {ChildKind::List})) {
        Fields lf(*v, f.at("list"), ctx);
        if (lf.ok()) {
            ListDesc l;
            l.layout = lf.choice("layout", l.layout, std::array{"row", "column", "flow"});
            if (auto s = lf.vec2("spacing")) l.spacing = *s;
            if (auto s = lf.vec2("slot")) {
                l.slot = *s;
                if (s->x <= 0 || s->y <= 0) lf.fail("slot", "must be positive");
                // Depends on the layout read above; the order of these two reads matters.
                if (l.layout == "flow") lf.fail("slot", "only a row or a column has fixed slots");
            }
            l.lineCount = lf.integer("lineCount", 0);
            if (l.lineCount < 0) lf.fail("lineCount", "must not be negative");
            l.defaultItem = lf.text("defaultItem");
            if (const json* items = lf.array("items")) {
                for (std::size_t i = 0; i < items->size(); ++i) {
                    Fields itf((*items)[i], lf.at("items") + "[" + std::to_string(i) + "]", ctx);
                    if (!itf.ok()) continue;
                    ListItemDesc li;
                    li.item = itf.text("item", {}, true);
                    li.name = itf.text("name");
                    l.items.push_back(std::move(li));
                }
            }
            c.list = std::move(l);
        }
    }
    // Allowed on a child of any kind, so it goes through get and not through `only`.
    if (const json* v = f.get("gears")) c.gears = readGears(*v, f.at("gears"), item, ctx);
    if (const json* v = f.object("branches")) {
        for (auto it = v->begin(); it != v->end(); ++it) {
            Fields bf(it.value(), f.at("branches") + "." + it.key(), ctx);
            if (!bf.ok()) continue;
            BranchOverride o;
            // Tests whether the member is present, not its value, so an empty override on a child
            // without text is reported too. c.text must be final by now, including the default
            // made for text children.
            if (bf.get("text") && !c.text) bf.fail("text", "only text children have a text");
            o.text = bf.optText("text");
            o.label = bf.optText("label");
            // Kept under the branch name as written. Whether the package has such a branch is
            // checked in resolve, because the item readers do not see the package.
            c.branches[it.key()] = o;
        }
    }
    return c;
}

// Gives back a controller even when its JSON is broken. readItem stores it in any case, which
// keeps the positions in item.controllers equal to those in the JSON array.
ControllerDesc readController(const json& j, const std::string& path, Context& ctx) {
    ControllerDesc c;
    Fields f(j, path, ctx);
    if (!f.ok()) return c;
    c.name = f.text("name", {}, true);
    if (!c.name.empty() && !isIdentifier(c.name))
        f.fail("name", "'" + c.name + "' is not usable as a field name (letters, digits, '_')");
    if (const json* pages = f.array("pages", true)) {
        if (pages->empty()) f.fail("pages", "a controller needs at least one page");
        for (std::size_t i = 0; i < pages->size(); ++i) {
            const json& p = (*pages)[i];
            if (p.is_string())
                c.pages.push_back(p.get<std::string>());
            else
                ctx.fail(f.at("pages") + "[" + std::to_string(i) + "]", "expected a page name, found " + typeName(p));
        }
    }
    // The result is dropped on purpose. The call reports a wrong type and marks the member as
    // known; without it the destructor of f would call "actions" an unknown field.
    f.array("actions");  // read with the transitions known
    c.selected = f.integer("selected", 0);
    // Skipped when there are no pages, as that has been reported and every index would be out of
    // range. With two pages, 0 and 1 are valid.
    if (!c.pages.empty() && (c.selected < 0 || c.selected >= static_cast<int>(c.pages.size())))
        f.fail("selected", "page " + std::to_string(c.selected) + " out of range (the controller has " +
                               std::to_string(c.pages.size()) + " pages)");
    return c;
}

// Actions name transitions, so they are read once the transitions are known.
void readActions(const json& j, const std::string& path, ControllerDesc& c, const ItemDesc& item, Context& ctx) {
    // Silent, because readController has already reported a value of the wrong type, and a
    // controller without actions is fine.
    if (!j.is_object() || !j.contains("actions") || !j["actions"].is_array()) return;
    const json* actions = &j["actions"];
    // Builds paths the way Fields::at does. A real Fields over the controller would report name,
    // pages and the other members as unknown when it is destroyed, since just the actions are read
    // here.
    struct Paths {
        std::string base;
        std::string at(std::string_view k) const { return base + "." + std::string(k); }
    } f{path};
    int pageCount = static_cast<int>(c.pages.size());
    for (std::size_t i = 0; i < actions->size(); ++i) {
        Fields af((*actions)[i], f.at("actions") + "[" + std::to_string(i) + "]", ctx);
        if (!af.ok()) continue;
        PageAction a;
        // "to" is required and must not be empty; "from" may be left out, and fromPages is then
        // empty.
        a.toPages = af.pages("to", pageCount, true);
        a.fromPages = af.pages("from", pageCount, false);
        auto play = af.optText("play");
        auto stop = af.optText("stop");
        if (play && stop) {
            af.fail("play", "an action either plays or stops one transition");
        } else if (!play && !stop) {
            af.fail("play", "missing (an action needs 'play' or 'stop')");
        } else {
            // op and transition are set together, and just when exactly one of the two words is
            // given.
            a.op = play ? PageAction::Op::Play : PageAction::Op::Stop;
            a.transition = play ? *play : *stop;
            // transitionIndex searches item.transitions, which is why this function runs after all
            // transitions have been read.
            if (item.transitionIndex(a.transition) < 0)
                af.fail(play ? "play" : "stop", "unknown transition '" + a.transition + "'");
        }
        a.times = af.integer("times", 1);
        // 1, 5 and -1 pass; 0 and -2 are refused.
        if (a.times == 0 || a.times < -1) af.fail("times", "expected a positive count or -1 (loop)");
        a.delay = af.number("delay", 0);
        if (a.delay < 0) af.fail("delay", "must not be negative");
        // Asks for presence, since the values read above cannot show whether 1 and 0 were written
        // in the file or are the defaults.
        if (stop && (af.get("times") || af.get("delay"))) af.fail("times", "a stop action has no times or delay");
        c.actions.push_back(std::move(a));
    }
}

// Needs item.children to be complete, because tracks name them. The duration is read before labels
// and tracks, as it is the upper bound of their times.
TransitionDesc readTransition(const json& j, const std::string& path, const ItemDesc& item, Context& ctx) {
    TransitionDesc t;
    Fields f(j, path, ctx);
    if (!f.ok()) return t;
    t.name = f.text("name", {}, true);
    if (!t.name.empty() && !isIdentifier(t.name))
        f.fail("name", "'" + t.name + "' is not usable as a field name (letters, digits, '_')");
    t.duration = f.number("duration", 0, true);
    if (t.duration < 0) f.fail("duration", "must not be negative");
    t.autoPlay = f.boolean("autoPlay", false);
    t.autoPlayTimes = f.integer("autoPlayTimes", 1);
    if (t.autoPlayTimes == 0 || t.autoPlayTimes < -1) f.fail("autoPlayTimes", "expected a positive count or -1 (loop)");
    t.autoPlayDelay = f.number("autoPlayDelay", 0);
    if (t.autoPlayDelay < 0) f.fail("autoPlayDelay", "must not be negative");
    if (const json* labels = f.array("labels")) {
        for (std::size_t i = 0; i < labels->size(); ++i) {
            Fields lf((*labels)[i], f.at("labels") + "[" + std::to_string(i) + "]", ctx);
            if (!lf.ok()) continue;
            LabelDesc l;
            l.name = lf.text("name", {}, true);
            l.time = lf.number("time", 0, true);
            if (l.time < 0 || l.time > t.duration)
                lf.fail("time", "must be within 0.." + std::to_string(t.duration) + " (the duration)");
            t.labels.push_back(std::move(l));
        }
    }
    if (const json* tracks = f.array("tracks")) {
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            std::string tpath = f.at("tracks") + "[" + std::to_string(i) + "]";
            Fields tf((*tracks)[i], tpath, ctx);
            if (!tf.ok()) continue;
            TrackDesc tr;
            tr.target = tf.text("target", {}, true);
            if (!tr.target.empty() && !item.findChild(tr.target)) tf.fail("target", "unknown child '" + tr.target + "'");
            // The "alpha" default just gives the reading of the keys a property to work with. That
            // the member is absent is reported separately below.
            std::string prop = tf.choice("property", "alpha", std::array{"xy", "alpha", "scale", "rotation", "visible"});
            static const std::map<std::string, TrackProperty, std::less<>> props{{"xy", TrackProperty::XY},
                                                                                 {"alpha", TrackProperty::Alpha},
                                                                                 {"scale", TrackProperty::Scale},
                                                                                 {"rotation", TrackProperty::Rotation},
                                                                                 {"visible", TrackProperty::Visible}};
            // at cannot throw here: choice returns one of its five words or the default, and the
            // map has all of them. A new property must be added to both lists, to the switch below
            // and to propertyName.
            tr.property = props.at(prop);
            if (!tf.get("property")) tf.fail("property", "missing");
            const json* keys = tf.array("keys", true);
            double last = 0;
            for (std::size_t k = 0; keys && k < keys->size(); ++k) {
                Fields kf((*keys)[k], tf.at("keys") + "[" + std::to_string(k) + "]", ctx);
                if (!kf.ok()) continue;
                KeyDesc key;
                key.time = kf.number("time", 0, true);
                if (key.time < 0 || key.time > t.duration)
                    kf.fail("time", "must be within 0.." + std::to_string(t.duration) + " (the duration)");
                // Equal times are allowed: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 is reported at
                // the third key. The comparison is with the key just before, even if that one was
                // itself out of order.
                if (k > 0 && key.time < last) kf.fail("time", "keys must be in time order");
                last = key.time;
                key.ease = kf.text("ease", key.ease);
                if (!isEase(key.ease)) kf.fail("ease", "unknown ease '" + key.ease + "'");
                const json* v = kf.get("value", true);
                if (v) {
                    // A key holds one Vec2 for every kind of property. Positions and scales use
                    // both numbers; alpha and rotation use x alone; visibility is stored in x as 1
                    // or 0.
                    switch (tr.property) {
                    case TrackProperty::XY:
                    case TrackProperty::Scale:
                        if (auto p = Fields::readVec2(*v, kf.at("value"), ctx)) key.value = *p;
                        break;
                    case TrackProperty::Alpha:
                    case TrackProperty::Rotation:
                        if (!v->is_number())
                            kf.fail("value", "expected a number, found " + typeName(*v));
                        else
                            key.value.x = v->get<double>();
                        if (tr.property == TrackProperty::Alpha && (key.value.x < 0 || key.value.x > 1))
                            kf.fail("value", "alpha must be within 0..1");
                        break;
                    case TrackProperty::Visible:
                        if (!v->is_boolean())
                            kf.fail("value", "expected true or false, found " + typeName(*v));
                        else
                            key.value.x = v->get<bool>() ? 1 : 0;
                        break;
                    }
                }
                tr.keys.push_back(std::move(key));
            }
            t.tracks.push_back(std::move(tr));
        }
    }
    return t;
}

// `stem` is the name the item must have: its file's name, or the instance's name for a template.
std::optional<ItemDesc> readItem(const json* j, const std::filesystem::path& file, const std::string& stem, Context& ctx) {
    // A null pointer means that readJson failed and has reported why. Otherwise nullopt is
    // returned just when the JSON is no object; an item with other failures is still returned, so
    // that checks on names and ids can include it.
    if (!j) return std::nullopt;
    ItemDesc item;
    item.file = file.string();
    Fields f(*j, "", ctx);
    if (!f.ok()) return std::nullopt;
    item.name = f.text("name", {}, true);
    // Until here messages carry the name the caller chose from the file or instance; from here on
    // they carry the item's own.
    if (!item.name.empty()) ctx.subject = "item '" + item.name + "'";
    if (!item.name.empty() && !isIdentifier(item.name))
        f.fail("name", "'" + item.name + "' is not usable as a class name (letters, digits, '_')");
    if (!item.name.empty() && item.name != stem)
        f.fail("name", "'" + item.name + "' differs from the file name '" + file.filename().string() + "'");
    // Read before the children, since readText and readChild build the default text keys from it.
    item.id = f.text("id", {}, true);
    if (!item.id.empty() && !isIdText(item.id)) f.fail("id", "'" + item.id + "' is not an id (lower-case letters and digits)");
    std::string kind = f.text("kind", {}, true);
    if (!kind.empty()) {
        if (auto k = parseItemKind(kind))
            item.kind = *k;
        else
            f.fail("kind", "unknown kind '" + kind + "'");
    }
    if (auto s = f.vec2("size", true)) {
        item.size = *s;
        if (s->x < 0 || s->y < 0) f.fail("size", "must not be negative");
    }
    item.label = f.text("label");
    if (const json* v = f.get("picture")) item.picture = readPicture(*v, "picture", ctx);
    if (const json* v = f.get("caption")) item.caption = readCaption(*v, "caption", ctx);
    item.opaque = f.boolean("opaque", false);
    if (const json* b = f.object("branches")) {
        for (auto it = b->begin(); it != b->end(); ++it) {
            Fields bf(it.value(), "branches." + it.key(), ctx);
            if (!bf.ok()) continue;
            if (auto l = bf.optText("label")) item.branchLabels[it.key()] = *l;
        }
    }
    // Taken after the kind is read; it decides about extension, base and the three lists further
    // down.
    bool bindable = isBindable(item.kind);
    if (const json* e = f.get("extension")) {
        Fields ef(*e, "extension", ctx);
        if (ef.ok()) {
            ExtensionDesc ext;
            ext.header = ef.text("header", {}, true);
            if (!ext.header.empty() && ext.header.find('"') != std::string::npos) ef.fail("header", "invalid path");
            if (!bindable) f.fail("extension", "only component, button and slider items have binding classes");
            item.extension = ext;
        }
    }
    if (const json* b = f.get("base")) {
        Fields bf(*b, "base", ctx);
        if (bf.ok()) {
            BaseDesc base;
            base.className = bf.text("class", {}, true);
            base.header = bf.text("header", {}, true);
            if (!base.className.empty() && !isQualifiedName(base.className))
                bf.fail("class", "'" + base.className + "' is not a C++ class name (names joined by '::')");
            if (!base.header.empty() && base.header.find('"') != std::string::npos) bf.fail("header", "invalid path");
            if (!bindable) f.fail("base", "only component, button and slider items have binding classes");
            item.base = base;
        }
    }
    if (const json* b = f.get("button")) {
        // Reported on the item, and the block is still read, so mistakes inside it show up in the
        // same load.
        if (item.kind != ItemKind::Button) f.fail("button", "only button items have a button block");
        Fields bf(*b, "button", ctx);
        if (bf.ok()) {
            item.button.title = bf.text("title");
            item.button.icon = bf.text("icon");
            if (!item.button.icon.empty() && item.button.icon.rfind("ui://", 0) != 0)
                bf.fail("icon", "expected a ui:// address, found '" + item.button.icon + "'");
        }
    }
    if (const json* s = f.get("slider")) {
        if (item.kind != ItemKind::Slider) f.fail("slider", "only slider items have a slider block");
        Fields sf(*s, "slider", ctx);
        if (sf.ok()) {
            item.slider.min = sf.number("min", item.slider.min);
            item.slider.max = sf.number("max", item.slider.max);
            // The default is the minimum just read, so {"min": 5, "max": 10} starts at 5, inside
            // its own range.
            item.slider.value = sf.number("value", item.slider.min);
            if (item.slider.max <= item.slider.min) sf.fail("max", "must be greater than min");
            if (item.slider.value < item.slider.min || item.slider.value > item.slider.max)
                sf.fail("value", "must be within min..max");
        }
    }
    if (const json* m = f.get("movieclip")) {
        if (item.kind != ItemKind::MovieClip) f.fail("movieclip", "only movie-clip items have a movieclip block");
        Fields mf(*m, "movieclip", ctx);
        if (mf.ok()) {
            item.movieclip.playing = mf.boolean("playing", true);
            item.movieclip.frames = mf.integer("frames", 1);
            if (item.movieclip.frames < 1) mf.fail("frames", "must be at least 1");
            item.movieclip.fps = mf.number("fps", item.movieclip.fps);
            if (item.movieclip.fps <= 0) mf.fail("fps", "must be positive");
        }
    }

    // The three lists are fetched before any is read, so that the check below can look at them
    // together and Fields knows the members in any case.
    const json* controllers = f.array("controllers");
    const json* children = f.array("children");
    const json* transitions = f.array("transitions");
    // Empty lists are accepted on any kind; just a list with entries is refused.
    if (!bindable && ((controllers && !controllers->empty()) || (children && !children->empty()) ||
                      (transitions && !transitions->empty())))
        f.fail("children", "an item of kind " + std::string(kindName(item.kind)) + " has no controllers, children or transitions");

    // Controllers first (gears name them), then children (tracks name them),
    // then transitions, then the actions (they name transitions).
    // Sized once: a child's description is large, and a grown vector holds up to twice what it needs.
    if (controllers) item.controllers.reserve(controllers->size());
    if (children) item.children.reserve(children->size());
    for (std::size_t i = 0; controllers && i < controllers->size(); ++i) {
        std::string path = "controllers[" + std::to_string(i) + "]";
        const json& cj = (*controllers)[i];
        // Adds the name to the index for readable messages, as in "controllers[0]:tab". The tests
        // come first because operator[] on a const object must not be used with an absent key.
        if (cj.is_object() && cj.contains("name") && cj["name"].is_string()) path += ":" + cj["name"].get<std::string>();
        // One entry is added per JSON entry, broken or not. The pass over the actions below relies
        // on this when it uses the same index for both lists.
        item.controllers.push_back(readController(cj, path, ctx));
    }
    for (std::size_t i = 0; children && i < children->size(); ++i) {
        std::string path = "children[" + std::to_string(i) + "]";
        const json& cj = (*children)[i];
        if (cj.is_object() && cj.contains("name") && cj["name"].is_string()) path += ":" + cj["name"].get<std::string>();
        // The child is built completely before push_back, so readChild sees the item without the
        // new child.
        item.children.push_back(readChild(cj, path, item, ctx));
    }
    for (std::size_t i = 0; transitions && i < transitions->size(); ++i) {
        std::string path = "transitions[" + std::to_string(i) + "]";
        const json& tj = (*transitions)[i];
        if (tj.is_object() && tj.contains("name") && tj["name"].is_string()) path += ":" + tj["name"].get<std::string>();
        item.transitions.push_back(readTransition(tj, path, item, ctx));
    }
    for (std::size_t i = 0; controllers && i < controllers->size(); ++i) {
        std::string path = "controllers[" + std::to_string(i) + "]:" + item.controllers[i].name;
        // Hands over a reference into item.controllers together with the item itself. That works
        // because readActions changes just the controller's own actions and does not grow the
        // list.
        readActions((*controllers)[i], path, item.controllers[i], item, ctx);
    }

    // Every controller, child and transition becomes a field m_<name>.
    std::map<std::string, std::string> fields;
    // One map covers the three lists, so a child and a transition both named "fade" clash. An
    // empty name is skipped, as its reader has already dealt with it.
    auto claim = [&](const std::string& name, const std::string& where) {
        if (name.empty()) return;
        // emplace leaves an existing entry alone, so the message points to the first place that
        // used the name.
        auto [it, fresh] = fields.emplace(name, where);
        if (!fresh) ctx.fail(where, "name '" + name + "' already used by " + it->second);
    };
    for (std::size_t i = 0; i < item.controllers.size(); ++i)
        claim(item.controllers[i].name, "controllers[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < item.children.size(); ++i) claim(item.children[i].name, "children[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < item.transitions.size(); ++i)
        claim(item.transitions[i].name, "transitions[" + std::to_string(i) + "]");
    return item;
}

// Turns a same-package reference (an item name or its ui:// address) into the item name.
const ItemDesc* resolveRef(const PackageDesc& pkg, const std::string& ref) {
    // Accepts both spellings. An address of another package gives nullptr, just like an unknown
    // item; callers that allow foreign addresses test itemIdFromUrl first. The lookup by name is a
    // binary search and needs pkg.items sorted.
    if (ref.rfind("ui://", 0) == 0) {
        auto id = itemIdFromUrl(ref, pkg.id);
        return id ? pkg.findItemById(*id) : nullptr;
    }
    return pkg.findItem(ref);
}

// Image and movie-clip items match no child kind, so an attempt to instantiate one is refused in
// resolve.
bool kindFits(ChildKind child, ItemKind item) {
    switch (child) {
    case ChildKind::Component: return item == ItemKind::Component;
    case ChildKind::Button: return item == ItemKind::Button;
    case ChildKind::Slider: return item == ItemKind::Slider;
    default: return false;
    }
}

// Meant for items that passed isBindable: image and movie-clip items would come out as Component
// too.
ChildKind childKindOf(ItemKind k) {
    switch (k) {
    case ItemKind::Button: return ChildKind::Button;
    case ItemKind::Slider: return ChildKind::Slider;
    default: return ChildKind::Component;
    }
}

struct Box {
    double x0, y0, x1, y1;
    // Edges may coincide: a child as wide as its part fits.
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    // True also when the boxes are apart but closer than `gap`. The comparisons are strict, so a
    // distance of exactly `gap` is allowed: 0..10 and 18..28 with a gap of 8 do not count as
    // overlapping, as 18 < 10 + 8 is false.
    bool overlaps(const Box& o, double gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
};

// The box a child covers in its parent at position xy (rotation not counted).
Box childBox(const PackageDesc& pkg, const ChildDesc& c, Vec2 xy) {
    // Used when the child gives no size and names no item that can be found.
    Vec2 size{100, 100};
    if (c.size)
        size = *c.size;
    else if (const ItemDesc* t = c.item.empty() ? nullptr : pkg.findItem(c.item))
        size = t->size;
    // abs keeps width and height positive for a mirrored child with a negative scale, so x0 <= x1
    // holds for the tests in Box.
    double w = size.x * std::abs(c.scale.x), h = size.y * std::abs(c.scale.y);
    double x = xy.x, y = xy.y;
    // xy is the top-left corner unless the pivot is the anchor. With pivot (0.5, 0.5), a width of
    // 100 and x = 200 the box runs from 150 to 250.
    if (c.pivotAsAnchor) {
        x -= c.pivot.x * w;
        y -= c.pivot.y * h;
    }
    return {x, y, x + w, y + h};
}

// Children that name a part (left, middle or right third of the item) but no
// position are laid out there in order, row by row, keeping clear of each
// other and of the part's positioned children, and fully inside the part.
void placeChildren(const PackageDesc& pkg, ItemDesc& item, Context& ctx) {
    constexpr double kStep = 8;  // grid of candidate positions
    constexpr double kGap = 8;   // clear space between two children
    static const std::array<std::string_view, 3> kParts{"left", "middle", "right"};
    // The parts are equal columns over the full height: an item 300 wide gives 0..100, 100..200
    // and 200..300.
    const double third = item.size.x / 3;
    for (std::size_t p = 0; p < kParts.size(); ++p) {
        const Box part{third * static_cast<double>(p), 0, third * static_cast<double>(p + 1), item.size.y};
        std::vector<Box> taken;
        // First pass: children with a position of their own. Their boxes must all be known before
        // the first free place is searched, because one of them may come later in the list than an
        // automatic child.
        for (std::size_t i = 0; i < item.children.size(); ++i) {
            const ChildDesc& c = item.children[i];
            if (c.part != kParts[p] || c.placeAutomatically) continue;
            Box b = childBox(pkg, c, c.xy);
            if (!b.inside(part))
                ctx.fail("children[" + std::to_string(i) + "]:" + c.name + ".xy",
                         "not inside the " + std::string(kParts[p]) + " third it names");
            taken.push_back(b);
        }
        for (std::size_t i = 0; i < item.children.size(); ++i) {
            ChildDesc& c = item.children[i];
            if (c.part != kParts[p] || !c.placeAutomatically) continue;
            // The box at position (0, 0) gives the size and also how far the corner lies from xy.
            // With a centred anchor and a width of 40, at0.x0 is -20.
            const Box at0 = childBox(pkg, c, {0, 0});
            const double w = at0.x1 - at0.x0, h = at0.y1 - at0.y0;
            bool found = false;
            // Takes the first free grid point, left to right, then down. In a part 100 wide, three
            // children of 40 x 40 land at (0, 0), (48, 0) and (0, 48): 48 is the first step that
            // leaves 8 free after 40, and after the second one no x in that row is left.
            for (double y = part.y0; !found && y + h <= part.y1; y += kStep)
                for (double x = part.x0; !found && x + w <= part.x1; x += kStep) {
                    Box b{x, y, x + w, y + h};
                    if (std::none_of(taken.begin(), taken.end(), [&](const Box& t) { return b.overlaps(t, kGap); })) {
                        // Turns the corner back into a position: with at0.x0 = -20 and a corner at
                        // 48, xy.x becomes 68, and childBox gives 48 again.
                        c.xy = {x - at0.x0, y - at0.y0};
                        // Later children have to keep clear of this one as well, so the result
                        // depends on the order of the children.
                        taken.push_back(b);
                        found = true;
                    }
                }
            if (!found) {
                std::ostringstream what;
                what << "no room left in the " << kParts[p] << " third for a " << w << " x " << h << " child";
                ctx.fail("children[" + std::to_string(i) + "]:" + c.name + ".part", what.str());
            }
        }
    }
}

// Links the items of a package to each other and finishes what a single file cannot decide.
// Expects pkg.items sorted by name, without duplicate names, and values that passed the readers.
// It changes pkg in place: references become item names, borrowed kinds are settled, pictures are
// laid out and automatic positions filled in.
void resolve(PackageDesc& pkg, std::vector<std::string>& errors, int& count) {
    std::map<std::string, std::vector<std::string>> uses;  // item -> items it instantiates
    {
        // The cast goes first, in its own scope with its own Context. The item pictures below copy
        // glyphs out of it, and a cast member in row form has none until it is resolved.
        Context ctx{(pkg.folder / "package.json").string(), "package '" + pkg.name + "'", &errors, 0};
        for (auto& [name, picture] : pkg.cast) resolvePicture(picture, pkg, ctx, "cast." + name, true);
        count += ctx.count;
    }
    for (ItemDesc& item : pkg.items) {
        // One Context per item, as its count decides below whether this item's children can be
        // placed.
        Context ctx{item.file, "item '" + item.name + "'", &errors, 0};
        auto& out = uses[item.name];
        for (std::size_t i = 0; i < item.children.size(); ++i) {
            ChildDesc& c = item.children[i];
            std::string path = "children[" + std::to_string(i) + "]:" + c.name;
            if (!c.item.empty()) {
                const ItemDesc* target = resolveRef(pkg, c.item);
                // Must happen before kindFits. If the target is an image or movie clip, the kind
                // stays Component, and kindFits then refuses the pair.
                if (target && c.kindFromItem && isBindable(target->kind)) c.kind = childKindOf(target->kind);
                if (!target) {
                    ctx.fail(path + ".item", "unknown item '" + c.item + "' in package '" + pkg.name + "'");
                } else if (!kindFits(c.kind, target->kind)) {
                    ctx.fail(path + ".item", "a " + std::string(kindName(c.kind)) + " child cannot instantiate the " +
                                                 std::string(kindName(target->kind)) + " item '" + target->name + "'");
                } else {
                    // After this the reference is a plain item name, whichever spelling the file
                    // used. childBox depends on it, because findItem knows names and not
                    // addresses.
                    c.item = target->name;
                    // Recorded for the search for circles at the end. List entries and loader
                    // targets are added in the same way, since they bring other items in too.
                    out.push_back(target->name);
                }
            }
            if (c.list) {
                if (!c.list->defaultItem.empty()) {
                    const ItemDesc* target = resolveRef(pkg, c.list->defaultItem);
                    if (!target)
                        ctx.fail(path + ".list.defaultItem", "unknown item '" + c.list->defaultItem + "'");
                    else {
                        c.list->defaultItem = target->name;
                        out.push_back(target->name);
                    }
                }
                for (std::size_t k = 0; k < c.list->items.size(); ++k) {
                    auto& li = c.list->items[k];
                    const ItemDesc* target = resolveRef(pkg, li.item);
                    if (!target) {
                        ctx.fail(path + ".list.items[" + std::to_string(k) + "].item", "unknown item '" + li.item + "'");
                    } else {
                        li.item = target->name;
                        if (li.name.empty()) li.name = target->name;
                        out.push_back(target->name);
                    }
                }
            }
            // Empty for no address and for one of another package, so such loaders are left
            // unchecked. The url itself stays an address; just the use is recorded.
            if (c.loader && itemIdFromUrl(c.loader->url, pkg.id)) {
                const ItemDesc* target = resolveRef(pkg, c.loader->url);
                if (!target)
                    ctx.fail(path + ".loader.url", "unknown item '" + c.loader->url + "' in package '" + pkg.name + "'");
                else
                    out.push_back(target->name);
            }
        }
        auto knownBranch = [&](const std::string& b) {
            return std::find(pkg.branches.begin(), pkg.branches.end(), b) != pkg.branches.end();
        };
        for (auto& [b, label] : item.branchLabels)
            if (!knownBranch(b)) ctx.fail("branches." + b, "unknown branch '" + b + "' (not in the package's branches)");
        for (std::size_t i = 0; i < item.children.size(); ++i)
            for (auto& [b, o] : item.children[i].branches)
                if (!knownBranch(b))
                    ctx.fail("children[" + std::to_string(i) + "]:" + item.children[i].name + ".branches." + b,
                             "unknown branch '" + b + "' (not in the package's branches)");
        // `at` is a ready-made prefix: empty for the item itself, ending in a dot for a child, so
        // that "picture" and "caption" can be appended directly.
        auto looks = [&](std::optional<PictureDesc>& picture, const std::optional<CaptionDesc>& caption, const std::string& at) {
            if (picture) resolvePicture(*picture, pkg, ctx, at + "picture");
            if (caption) checkCaption(*caption, pkg, ctx, at + "caption");
        };
        looks(item.picture, item.caption, "");
        for (std::size_t i = 0; i < item.children.size(); ++i)
            looks(item.children[i].picture, item.children[i].caption,
                  "children[" + std::to_string(i) + "]:" + item.children[i].name + ".");
        if (!item.button.icon.empty() && itemIdFromUrl(item.button.icon, pkg.id) && !resolveRef(pkg, item.button.icon))
            ctx.fail("button.icon", "unknown item '" + item.button.icon + "' in package '" + pkg.name + "'");
        // Placing needs sizes of linked items, so it is skipped for an item with failures, where
        // messages about missing room could be mere consequences.
        if (ctx.count == 0) placeChildren(pkg, item, ctx);
        count += ctx.count;
    }

    // An item that contains itself would never finish building.
    enum class Mark { None, Open, Done };
    // Depth-first search over `uses`. Open means the item is on the current path, Done that
    // everything below it has been followed. Meeting an Open item closes a circle.
    std::map<std::string, Mark> marks;
    std::vector<std::string> stack;
    // Returns true when a circle was found below. For A -> B -> A the stack is [A, B] when A turns
    // up again, and the message shows "A -> B -> A".
    std::function<bool(const std::string&)> visit = [&](const std::string& name) -> bool {
        Mark& m = marks[name];
        if (m == Mark::Done) return false;
        if (m == Mark::Open) {
            // Starts the chain at the repeated item and not at the root of the search: for A -> B
            // -> C -> B it reads "B -> C -> B".
            auto from = std::find(stack.begin(), stack.end(), name);
            std::string chain;
            for (auto it = from; it != stack.end(); ++it) chain += *it + " -> ";
            chain += name;
            const ItemDesc* item = pkg.findItem(name);
            errors.push_back((item ? item->file : name) + ": item '" + name + "': contains itself (" + chain + ")");
            ++count;
            return true;
        }
        m = Mark::Open;
        stack.push_back(name);
        bool cycle = false;
        for (auto& next : uses[name])
            if (visit(next)) {
                // Stops after the first circle on this path. The items on it are still marked Done
                // on the way out, so the same circle is not reported again from its other members.
                cycle = true;
                break;
            }
        stack.pop_back();
        marks[name] = Mark::Done;
        return cycle;
    };
    // Starts from every item, as some may not be used by another one. Items already Done return at
    // once.
    for (auto& item : pkg.items) visit(item.name);
}

// ---- templates ----

struct Instance {
    json j;                    // the template with the placeholders filled, then the additions
    std::filesystem::path file;  // the template's file
    std::string templateName;
    std::string additions;     // the file that adds to it, if any
};

// Drops what an id may not contain: "BigFox_2" becomes "bigfox2". Different keys can meet this way
// ("A_b" and "Ab" both give "ab"); loadPackage reports the duplicate id, and "ids" in the template
// can give one of them another.
std::string lowerId(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

// Walks nested arrays and objects and replaces inside texts. Member names are left as they are.
// With the key "BigFox", "pet{x}" becomes "petbigfox" and "Pet{X}" becomes "PetBigFox".
void fill(json& j, const std::string& key, const std::string& lower) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto put = [&s](std::string_view from, const std::string& to) {
            // Goes on behind the inserted text, so the replacement itself is not searched again.
            for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
                s.replace(at, from.size(), to);
        };
        put("{X}", key);
        put("{x}", lower);
        j = s;
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) fill(v, key, lower);
    }
}

// A template's table lies inside the assets folder (the one holding the packages
// folder), links resolved: it never names a device or a file elsewhere.
bool insideAssets(const std::filesystem::path& packageFolder, const std::string& table) {
    namespace fs = std::filesystem;
    const fs::path rel(table);
    if (rel.is_absolute()) return false;
    std::error_code ec;
    // Two levels up from the package folder: for assets/ui/Main this is assets. The package folder
    // is made canonical first, so that both paths are compared with links resolved.
    const fs::path assets = fs::weakly_canonical(fs::absolute(packageFolder, ec), ec).parent_path().parent_path();
    if (ec) return false;
    // weakly_canonical also accepts a path whose end does not exist. A missing table passes here
    // and is reported when readJson tries to open it.
    const fs::path file = fs::weakly_canonical(fs::absolute(packageFolder / rel, ec), ec);
    if (ec) return false;
    const fs::path inside = file.lexically_relative(assets);
    // For assets/ui/Main, "../../data/pets.json" gives "data/pets.json" and is accepted, while
    // "../../../pets.json" gives a path that starts with ".." and is refused. An empty result
    // means there is no relative path between the two; "." would be the assets folder itself.
    return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

// templates/<Name>.json: an item description with the placeholders {X} (the
// key of a table row) and {x} (the key in lower case, letters and digits),
// made once per row of the table it names.
std::map<std::string, Instance> readTemplates(const std::filesystem::path& folder, std::vector<std::string>& errors, int& count,
                                              const FileTexts* texts, std::vector<std::filesystem::path>& sources) {
    namespace fs = std::filesystem;
    std::map<std::string, Instance> out;
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_directory(folder / "templates", ec))
        for (auto& entry : fs::directory_iterator(folder / "templates", ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified. Sorting makes the messages, and which of two clashing
    // instances is kept, the same on each run.
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        // Added before reading, so a file that fails to load is still among the sources.
        sources.push_back(file);
        const std::string name = file.stem().string();
        Context ctx{file.string(), "template '" + name + "'", &errors, 0};
        auto j = readJson(file, ctx, texts);
        if (j && !j->is_object()) ctx.fail("", "expected an object, found " + typeName(*j));
        if (!j || !j->is_object()) {
            count += ctx.count;
            continue;
        }
        // The comparison of JSON with text is false for other types, so a number or an object is
        // reported here as well.
        if (!j->contains("template") || (*j)["template"] != name)
            ctx.fail("template", "missing or not the file's name '" + name + "'");
        std::string table, field, prefix;
        std::map<std::string, std::string> ids;  // key -> the id of its item, where the pattern does not give it
        if (!j->contains("instances")) {
            ctx.fail("instances", "missing");
        } else {
            // This Fields must be gone before "instances" is erased below, because it refers to
            // that member and reads it in its destructor. The end of the else block sees to that.
            Fields f((*j)["instances"], "instances", ctx);
            table = f.text("table", {}, true);
            field = f.text("field", {}, true);
            prefix = f.text("prefix");
            if (const json* given = f.object("ids"))
                for (auto it = given->begin(); it != given->end(); ++it) {
                    if (!it.value().is_string() || !isIdText(it.value().get<std::string>()))
                        ctx.fail("instances.ids." + it.key(), "expected an id (lower-case letters and digits)");
                    else
                        ids[it.key()] = it.value().get<std::string>();
                }
        }
        // These two members describe the template and not an item. Left in, readItem would report
        // them as unknown fields for each instance.
        j->erase("template");
        j->erase("instances");
        std::vector<std::string> keys;
        if (!table.empty() && !field.empty() && !insideAssets(folder, table)) {
            ctx.fail("instances.table", "'" + table + "' is not a file inside the assets folder");
            // An empty table name skips both the reading below and the check of the ids, which
            // would otherwise complain about every key.
            table.clear();
        }
        if (!table.empty() && !field.empty()) {
            fs::path tableFile = folder / table;
            sources.push_back(tableFile);
            // A Context of its own, so that mistakes in a row are reported against the table and
            // not the template.
            Context tctx{tableFile.string(), "template '" + name + "'", &errors, 0};
            if (auto rows = readJson(tableFile, tctx, texts)) {
                if (!rows->is_array()) tctx.fail("", "expected an array of rows, found " + typeName(*rows));
                for (std::size_t i = 0; rows->is_array() && i < rows->size(); ++i) {
                    const json& row = (*rows)[i];
                    const std::string where = "[" + std::to_string(i) + "]." + field;
                    if (!row.is_object() || !row.contains(field) || !row[field].is_string()) {
                        tctx.fail(where, "missing (a text is needed)");
                        continue;
                    }
                    std::string value = row[field].get<std::string>();
                    // With the prefix "pet_", the value "pet_Fox" gives the key "Fox". "pet_"
                    // alone is refused, because the rest is empty. substr runs just after the
                    // prefix matched, so the position lies within the text.
                    if (value.rfind(prefix, 0) != 0 || !isIdentifier(value.substr(prefix.size()))) {
                        tctx.fail(where, "'" + value + "' is not '" + prefix + "' and a name (letters, digits, '_')");
                        continue;
                    }
                    keys.push_back(value.substr(prefix.size()));
                }
            }
            ctx.count += tctx.count;
        }
        // Without this, a misspelt key in "ids" would have no effect and go unnoticed.
        for (auto& [key, id] : ids)
            if (std::find(keys.begin(), keys.end(), key) == keys.end() && !table.empty())
                ctx.fail("instances.ids." + key, "no row of the table has the key '" + key + "'");
        for (const std::string& key : keys) {
            // Each instance starts from a fresh copy, as fill replaces the placeholders in place.
            json item = *j;
            fill(item, key, lowerId(key));
            // After fill, so that the given id replaces the one made from the pattern.
            if (auto it = ids.find(key); it != ids.end()) item["id"] = it->second;
            // Falls back to the key when the template has no usable name, to have something to
            // store it under; readItem reports the missing name later.
            std::string itemName = item.contains("name") && item["name"].is_string() ? item["name"].get<std::string>() : key;
            // Happens when a key occurs in two rows, when the name pattern lacks {X}, or when two
            // templates make the same name. The first instance is kept.
            if (out.count(itemName)) {
                ctx.fail("name", "instance '" + itemName + "' made twice");
                continue;
            }
            out[itemName] = Instance{std::move(item), file, name, {}};
        }
        count += ctx.count;
    }
    return out;
}

// items/<Instance>.json naming a template: the controllers, children and
// transitions that instance has in addition to the template's, in that order.
void addToInstance(const json& j, const std::filesystem::path& file, std::map<std::string, Instance>& instances, Context& ctx) {
    // Just the members asked for below are accepted. An additions file that also gives a size, for
    // example, gets "unknown field", so it cannot change what the template says.
    Fields f(j, "", ctx);
    std::string tmpl = f.text("template", {}, true);
    std::string name = f.text("name", {}, true);
    if (!name.empty() && name != file.stem().string())
        f.fail("name", "'" + name + "' differs from the file name '" + file.filename().string() + "'");
    auto it = instances.find(name);
    if (it == instances.end() || it->second.templateName != tmpl) {
        f.fail("template", "'" + name + "' is no instance of the template '" + tmpl + "' (not in its table)");
        // The results are unused; the calls mark the members as known, so a wrong template name
        // does not also report these lists as unknown fields.
        f.array("controllers");
        f.array("children");
        f.array("transitions");
        return;
    }
    it->second.additions = file.string();
    for (const char* key : {"controllers", "children", "transitions"})
        if (const json* more = f.array(key)) {
            // operator[] creates the member as null when the template has no such list, and the
            // next line makes it an array. Additions go behind the template's entries: with three
            // children in the template, the first added one is children[3] in messages.
            json& to = it->second.j[key];
            if (to.is_null()) to = json::array();
            if (!to.is_array()) continue;  // reported when the instance is read
            for (const json& v : *more) to.push_back(v);
        }
}

}  // namespace

// The words are those parseItemKind reads, so messages show a kind as it is written in the files.
// There is no default case, so compilers that warn about incomplete switches can point out a newly
// added kind.
std::string_view kindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Component: return "component";
    case ItemKind::Button: return "button";
    case ItemKind::Slider: return "slider";
    case ItemKind::Image: return "image";
    case ItemKind::MovieClip: return "movieclip";
    }
    return "?";
}

// Must match the table in parseChildKind.
std::string_view kindName(ChildKind kind) {
    switch (kind) {
    case ChildKind::Image: return "image";
    case ChildKind::MovieClip: return "movieclip";
    case ChildKind::Graph: return "graph";
    case ChildKind::Group: return "group";
    case ChildKind::Text: return "text";
    case ChildKind::TextInput: return "textinput";
    case ChildKind::Loader: return "loader";
    case ChildKind::List: return "list";
    case ChildKind::Button: return "button";
    case ChildKind::Slider: return "slider";
    case ChildKind::Component: return "component";
    }
    return "?";
}

// The kinds that may have binding classes, controllers, children and transitions, and that a child
// can instantiate. kindFits and childKindOf have to change along with this list.
bool isBindable(ItemKind kind) {
    return kind == ItemKind::Component || kind == ItemKind::Button || kind == ItemKind::Slider;
}

std::string_view propertyName(TrackProperty p) {
    switch (p) {
    case TrackProperty::XY: return "xy";
    case TrackProperty::Alpha: return "alpha";
    case TrackProperty::Scale: return "scale";
    case TrackProperty::Rotation: return "rotation";
    case TrackProperty::Visible: return "visible";
    }
    return "?";
}

// Children keep the order of the file, so this is a linear search. The pointer holds until the
// list of children changes.
const ChildDesc* ItemDesc::findChild(std::string_view n) const {
    for (auto& c : children)
        if (c.name == n) return &c;
    return nullptr;
}

int ItemDesc::controllerIndex(std::string_view n) const {
    for (std::size_t i = 0; i < controllers.size(); ++i)
        if (controllers[i].name == n) return static_cast<int>(i);
    return -1;
}

// readActions relies on -1 meaning "no such transition", as 0 is a valid index.
int ItemDesc::transitionIndex(std::string_view n) const {
    for (std::size_t i = 0; i < transitions.size(); ++i)
        if (transitions[i].name == n) return static_cast<int>(i);
    return -1;
}

// Binary search, valid just while items is sorted by name. loadPackage sorts before resolve makes
// the first lookup; code that renames or adds items has to sort again.
const ItemDesc* PackageDesc::findItem(std::string_view n) const {
    auto it = std::lower_bound(items.begin(), items.end(), n, [](const ItemDesc& i, std::string_view v) { return i.name < v; });
    // lower_bound gives the first name not less than n, which may be a different one or the end,
    // so both are tested.
    return it != items.end() && it->name == n ? &*it : nullptr;
}

// The items are sorted by name and not by id, hence the linear search.
const ItemDesc* PackageDesc::findItemById(std::string_view itemId) const {
    for (auto& i : items)
        if (i.id == itemId) return &i;
    return nullptr;
}

std::optional<std::string> itemIdFromUrl(std::string_view url, std::string_view packageId) {
    constexpr std::string_view scheme = "ui://";
    if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
    url.remove_prefix(scheme.size());
    // An empty package id would match the start of any address, so it is refused.
    if (packageId.empty() || url.substr(0, packageId.size()) != packageId || url.size() == packageId.size())
        return std::nullopt;
    return std::string(url.substr(packageId.size()));
}

// Appends to `errors` without clearing it; the result depends on the failures of this call, not on
// what the list held before. `texts` replaces the contents of files but adds none: the manifest
// must exist on disk, and items and templates are found by listing folders.
std::optional<PackageDesc> loadPackage(const std::filesystem::path& folder, std::vector<std::string>& errors,
                                       const FileTexts* texts) {
    namespace fs = std::filesystem;
    int count = 0;
    PackageDesc pkg;
    pkg.folder = folder;
    fs::path manifest = folder / "package.json";
    Context ctx{manifest.string(), "package '" + folder.filename().string() + "'", &errors, 0};
    std::error_code ec;
    // The one early return. After other faults in the manifest the items are still read, so their
    // problems are shown too.
    if (!fs::is_regular_file(manifest, ec)) {
        ctx.fail("", "missing (no such package)");
        return std::nullopt;
    }
    if (auto j = readJson(manifest, ctx, texts)) {
        Fields f(*j, "", ctx);
        if (f.ok()) {
            pkg.name = f.text("name", {}, true);
            // Differing names are reported, not corrected.
            if (!pkg.name.empty() && pkg.name != folder.filename().string())
                f.fail("name", "'" + pkg.name + "' differs from the folder name '" + folder.filename().string() + "'");
            if (!pkg.name.empty() && !isIdentifier(pkg.name))
                f.fail("name", "'" + pkg.name + "' is not usable as a namespace (letters, digits, '_')");
            pkg.id = f.text("id", {}, true);
            if (!pkg.id.empty() && !isIdText(pkg.id)) f.fail("id", "'" + pkg.id + "' is not an id (lower-case letters and digits)");
            pkg.defaultFont = f.text("defaultFont");
            if (const json* fonts = f.array("fonts")) {
                for (std::size_t i = 0; i < fonts->size(); ++i) {
                    Fields ff((*fonts)[i], "fonts[" + std::to_string(i) + "]", ctx);
                    if (!ff.ok()) continue;
                    FontDesc font;
                    font.name = ff.text("name", {}, true);
                    font.family = ff.text("family", {}, true);
                    pkg.fonts.push_back(std::move(font));
                }
            }
            if (!pkg.defaultFont.empty() &&
                std::none_of(pkg.fonts.begin(), pkg.fonts.end(), [&](const FontDesc& fd) { return fd.name == pkg.defaultFont; }))
                f.fail("defaultFont", "'" + pkg.defaultFont + "' is not one of the package's fonts");
            if (const json* cast = f.object("cast"))
                for (auto it = cast->begin(); it != cast->end(); ++it)
                    pkg.cast[it.key()] = readPicture(it.value(), "cast." + it.key(), ctx);
            if (const json* branches = f.array("branches")) {
                for (std::size_t i = 0; i < branches->size(); ++i) {
                    const json& b = (*branches)[i];
                    if (b.is_string())
                        pkg.branches.push_back(b.get<std::string>());
                    else
                        ctx.fail("branches[" + std::to_string(i) + "]", "expected a branch name, found " + typeName(b));
                }
            }
        }
    }
    count += ctx.count;

    std::vector<fs::path> files;
    fs::path itemsDir = folder / "items";
    if (fs::is_directory(itemsDir, ec)) {
        for (auto& entry : fs::directory_iterator(itemsDir, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Fixes the order in which messages appear and results are taken, as directory order is
    // unspecified.
    std::sort(files.begin(), files.end());
    pkg.sources.push_back(manifest);
    pkg.sources.insert(pkg.sources.end(), files.begin(), files.end());
    // Done before the item files, because some of those add to the instances made here. It also
    // appends the templates and tables to the sources.
    std::map<std::string, Instance> instances = readTemplates(folder, errors, count, texts, pkg.sources);
    // The item files are read and parsed on a few threads (this is most of what a
    // start waits for), then taken in file order as if read one by one.
    struct FileRead {
        std::optional<json> j;  // kept for a template's row only
        std::vector<std::string> errors;
        int count = 0;
        std::optional<ItemDesc> item;
        std::exception_ptr thrown;
    };
    // Has its full size before a thread starts, so no element moves while the threads write to
    // theirs.
    std::vector<FileRead> reads(files.size());
    // Runs on several threads at once. It writes just to reads[n] and reports into that element's
    // own list, so no lock is needed; `files` and `texts` must stay unchanged meanwhile.
    auto readOne = [&](std::size_t n) {
        const fs::path& file = files[n];
        FileRead& r = reads[n];
        try {
            Context ictx{file.string(), "item '" + file.stem().string() + "'", &r.errors, 0};
            r.j = readJson(file, ictx, texts);
            // A file with a "template" member is no item by itself. Its JSON is kept for
            // addToInstance, which changes shared data and therefore waits for the single-threaded
            // part. For other files the JSON is dropped as soon as the item is built.
            if (!(r.j && r.j->is_object() && r.j->contains("template"))) {
                r.item = readItem(r.j ? &*r.j : nullptr, file, file.stem().string(), ictx);
                r.j.reset();
            }
            r.count = ictx.count;
        } catch (...) {
            // An exception that left a thread's function would end the program, so it is carried
            // over and thrown again on the calling thread.
            r.thrown = std::current_exception();
        }
    };
    // One thread per 32 files, rounded up, limited by the hardware and by 8: 100 files give (100 +
    // 31) / 32 = 4. hardware_concurrency may return 0, hence the max with 1.
    const std::size_t workers =
        std::min<std::size_t>({8, std::max(1u, std::thread::hardware_concurrency()), (files.size() + 31) / 32});
    // The shared position in `files`. next++ is atomic, so each index goes to one thread, and a
    // slow file does not hold up the others.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t n; (n = next++) < files.size();) readOne(n);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is the first worker: up to 32 files need no further
    // thread at all.
    for (std::size_t w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    // After the joins the results can be read without further synchronisation.
    for (auto& t : pool) t.join();
    std::vector<ItemDesc> read;
    // In file order, so messages and items come out the same however the threads were scheduled.
    for (std::size_t n = 0; n < files.size(); ++n) {
        FileRead& r = reads[n];
        if (r.thrown) std::rethrow_exception(r.thrown);
        errors.insert(errors.end(), std::make_move_iterator(r.errors.begin()), std::make_move_iterator(r.errors.end()));
        count += r.count;
        // Set just for additions to a template, as readOne clears it otherwise. They must all be
        // merged before the loop below turns the instances into items.
        if (r.j) {
            Context ictx{files[n].string(), "item '" + files[n].stem().string() + "'", &errors, 0};
            addToInstance(*r.j, files[n], instances, ictx);
            count += ictx.count;
        } else if (r.item) {
            read.push_back(std::move(*r.item));
        }
    }
    for (auto& [name, inst] : instances) {
        std::string where = inst.file.string() + (inst.additions.empty() ? "" : " + " + inst.additions);
        Context ictx{where, "item '" + name + "'", &errors, 0};
        // `name` takes the place of the file's name here, as one template file stands for many
        // items. The item's file is the template's.
        if (auto item = readItem(&inst.j, inst.file, name, ictx)) {
            item->templateName = inst.templateName;
            read.push_back(std::move(*item));
        }
        count += ictx.count;
    }
    // Ids are compared over plain items and instances together, in the order they were read, so
    // the message names the earlier file as "also".
    std::map<std::string, std::string> ids;  // item id -> file
    for (auto& item : read) {
        const std::string file = item.file;
        if (!item.id.empty()) {
            auto [it, fresh] = ids.emplace(item.id, file);
            if (!fresh) {
                errors.push_back(file + ": item '" + item.name + "': id: duplicate id '" + item.id + "' (also " + it->second + ")");
                ++count;
            }
        }
        pkg.items.push_back(std::move(item));
    }
    // Needed by the binary search in findItem, and it puts equal names next to each other for the
    // check that follows.
    std::sort(pkg.items.begin(), pkg.items.end(), [](const ItemDesc& a, const ItemDesc& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < pkg.items.size(); ++i)
        if (pkg.items[i].name == pkg.items[i - 1].name) {
            errors.push_back(pkg.items[i].file + ": item '" + pkg.items[i].name + "': name: duplicate item name (also " +
                             pkg.items[i - 1].file + ")");
            ++count;
        }
    // A single failure anywhere above skips this step: it depends on unique names and checked
    // values, and missing items would cause misleading messages about unknown references.
    if (count == 0) resolve(pkg, errors, count);
    // Checked after resolve as well, which adds its own failures to the same count.
    if (count > 0) return std::nullopt;
    return pkg;
}

}  // namespace ui::desc
