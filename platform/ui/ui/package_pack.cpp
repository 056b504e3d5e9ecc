/*
 * Turns a loaded PackageDesc into one binary file and reads it back in two steps: the head at
 * once, an item when it is asked for. Writer and Reader are both driven by the same io() member
 * lists, so the order of members in those lists is the file format. packPackage records a size and
 * time stamp for the package's folders and source files, and readPacked refuses the pack when one
 * of them no longer matches. PackedPackage::item later decodes one item through the descriptor
 * that readPacked left open, using the offset, length and checksum from the head.
 */
#include "ui/package_pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace ui::desc {

namespace {

// Stored as these eight bytes without a closing zero.
constexpr char kMagic[8] = {'T', 'W', 'P', 'A', 'C', 'K', '0', '1'};
// Bump whenever a description struct or the layout changes.
constexpr std::uint64_t kVersion = 3;

// Whole words are read in the machine's byte order, so the result, like the raw doubles in the
// file, holds between machines of the same byte order.
std::uint64_t hashOf(const char* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a, eight bytes a step
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
        // Multiplying carries bits upwards only; the shift brings high bits back down so that they
        // affect the low ones too.
        h ^= h >> 29;
    }
    // The zero to seven bytes left over go in one at a time; 19 bytes make two words and three
    // single steps.
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
}

// The largest value of each enum, so that a decoded one is always a named one.
template <class E>
constexpr int enumLimit();
// Has to name the last enumerator. One added after it would be packed without complaint, but
// Reader would reject it as damage until the limit is moved. The check also relies on the values
// running from 0 without gaps.
template <>
constexpr int enumLimit<ItemKind>() { return static_cast<int>(ItemKind::MovieClip); }
template <>
constexpr int enumLimit<ChildKind>() { return static_cast<int>(ChildKind::Component); }
template <>
constexpr int enumLimit<PageAction::Op>() { return static_cast<int>(PageAction::Op::Stop); }
template <>
constexpr int enumLimit<TrackProperty>() { return static_cast<int>(TrackProperty::Visible); }

class Writer;
class Reader;

// One list of members per struct, used both ways.
template <class A> void io(A& a, Vec2& v) { a(v.x, v.y); }
// A is Writer or Reader. A member missing from its list still compiles, but comes back with its
// default value after a round trip.
template <class A> void io(A& a, PageAction& v) { a(v.toPages, v.fromPages, v.op, v.transition, v.times, v.delay); }
template <class A> void io(A& a, ControllerDesc& v) { a(v.name, v.pages, v.selected, v.actions); }
template <class A> void io(A& a, TextDesc& v) { a(v.value, v.key, v.font, v.size, v.color, v.align, v.valign, v.singleLine); }
template <class A> void io(A& a, LoaderDesc& v) { a(v.url, v.align, v.valign, v.fill); }
template <class A> void io(A& a, GraphDesc& v) { a(v.shape, v.color); }
template <class A> void io(A& a, MovieClipDesc& v) { a(v.playing, v.frames, v.fps); }
template <class A> void io(A& a, ListItemDesc& v) { a(v.item, v.name); }
template <class A> void io(A& a, ListDesc& v) { a(v.layout, v.spacing, v.slot, v.lineCount, v.defaultItem, v.items); }
template <class A> void io(A& a, Look& v) { a(v.alpha, v.rotation, v.grayed, v.touchable, v.scale); }
template <class A> void io(A& a, GearTween& v) { a(v.enabled, v.duration, v.ease); }
template <class A> void io(A& a, DisplayGear& v) { a(v.controller, v.pages); }
template <class A> void io(A& a, XYGear& v) { a(v.controller, v.values, v.tween); }
template <class A> void io(A& a, LookGear& v) { a(v.controller, v.values); }
template <class A> void io(A& a, Gears& v) { a(v.display, v.xy, v.look); }
template <class A> void io(A& a, GlyphDesc& v) { a(v.glyph, v.at, v.size, v.flip, v.rotation, v.alpha); }
template <class A> void io(A& a, PictureDesc& v) { a(v.frame, v.glyphs, v.row, v.shape, v.color); }
template <class A> void io(A& a, BranchOverride& v) { a(v.text, v.label); }
template <class A> void io(A& a, ChildDesc& v) {
    a(v.name, v.kind, v.kindFromItem, v.item, v.part, v.xy, v.placeAutomatically, v.size, v.pivot, v.pivotAsAnchor, v.rotation,
      v.scale, v.alpha, v.visible, v.touchable, v.grayed, v.label, v.picture, v.caption, v.branches, v.text, v.loader, v.graph,
      v.movieclip, v.list, v.gears);
}
template <class A> void io(A& a, KeyDesc& v) { a(v.time, v.value, v.ease); }
template <class A> void io(A& a, TrackDesc& v) { a(v.target, v.property, v.keys); }
template <class A> void io(A& a, LabelDesc& v) { a(v.name, v.time); }
template <class A> void io(A& a, TransitionDesc& v) {
    a(v.name, v.duration, v.autoPlay, v.autoPlayTimes, v.autoPlayDelay, v.labels, v.tracks);
}
template <class A> void io(A& a, ButtonDesc& v) { a(v.title, v.icon); }
template <class A> void io(A& a, SliderDesc& v) { a(v.min, v.max, v.value); }
template <class A> void io(A& a, BaseDesc& v) { a(v.className, v.header); }
template <class A> void io(A& a, ExtensionDesc& v) { a(v.header); }
template <class A> void io(A& a, FontDesc& v) { a(v.name, v.family); }
// The item's file is kept relative to the package folder.
template <class A> void io(A& a, ItemDesc& v) {
    // v.file is absent from the list: packPackage writes it after the item as a relative path, and
    // PackedPackage::item puts the folder back in front.
    a(v.id, v.name, v.kind, v.size, v.label, v.picture, v.caption, v.branchLabels, v.extension, v.base, v.opaque, v.button,
      v.slider, v.movieclip, v.controllers, v.children, v.transitions, v.templateName);
}

// Appends encoded values to out. There is no put() for 64-bit unsigned numbers, so sizes, times
// and checksums go through count() directly.
class Writer {
public:
    std::string out;

    template <class... T>
    void operator()(const T&... v) {
        (put(v), ...);
    }
    // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
    // Zero still takes one byte, and the largest value takes ten.
    void count(std::uint64_t v) {
        do {
            unsigned char b = v & 0x7f;
            v >>= 7;
            if (v) b |= 0x80;
            out.push_back(static_cast<char>(b));
        } while (v);
    }

private:
    void put(bool v) { count(v ? 1 : 0); }
    // The sign moves to the lowest bit so that small negative numbers stay short: 0, -1, 1, -2 are
    // written as 0, 1, 2, 3.
    void put(int v) { count((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(static_cast<std::int64_t>(v) >> 63)); }
    // The eight raw bytes, so the exact value survives the round trip.
    void put(double v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void put(const std::string& v) {
        count(v.size());
        out += v;
    }
    template <class E>
        requires std::is_enum_v<E>
    void put(E v) {
        count(static_cast<std::uint64_t>(v));
    }
    template <class T>
    void put(const std::optional<T>& v) {
        count(v ? 1 : 0);
        if (v) put(*v);
    }
    template <class T>
    void put(const std::vector<T>& v) {
        count(v.size());
        for (const auto& e : v) put(e);
    }
    template <class K, class V, class C>
    void put(const std::map<K, V, C>& m) {
        count(m.size());
        for (const auto& [k, v] : m) {
            put(k);
            put(v);
        }
    }
    template <class T>
        requires std::is_class_v<T>
    void put(const T& v) {
        io(*this, const_cast<T&>(v));  // io only reads when writing
    }
};

// Decodes from a range of bytes it does not own, which must outlive it. Errors stick: after the
// first one every further value reads as zero or empty, so callers may decode a whole group and
// check ok() once.
class Reader {
public:
    Reader(const char* p, std::size_t n) : p_(p), end_(p + n) {}
    bool ok() const { return ok_; }
    // Also true after a failure, because fail() moves to the end; check it together with ok().
    bool atEnd() const { return p_ == end_; }
    std::size_t offset(const char* base) const { return static_cast<std::size_t>(p_ - base); }

    template <class... T>
    void operator()(T&... v) {
        (get(v), ...);
    }
    std::uint64_t count() {
        std::uint64_t v = 0;
        for (int shift = 0; ok_; shift += 7) {
            // A shift of 63 belongs to the tenth byte, so an eleventh is refused, as is a number
            // cut off by the end of the data.
            if (p_ == end_ || shift > 63) return fail();
            const auto b = static_cast<unsigned char>(*p_++);
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return 0;
    }
    // A number of elements, each at least one byte: never more than what is left.
    std::size_t elements() {
        std::uint64_t n = count();
        if (n > static_cast<std::uint64_t>(end_ - p_)) return fail();
        return static_cast<std::size_t>(n);
    }
    void skip(std::size_t n) {
        if (n > static_cast<std::size_t>(end_ - p_)) fail();
        else p_ += n;
    }

private:
    std::uint64_t fail() {
        ok_ = false;
        // With nothing left to read, the loops over elements stop and later reads fail as well.
        p_ = end_;
        return 0;
    }
    void get(bool& v) {
        std::uint64_t n = count();
        if (n > 1) fail();
        v = n == 1;
    }
    void get(int& v) {
        std::uint64_t n = count();
        // Undoes Writer's sign folding: for 3, the half is 1 and the mask is all ones, which gives
        // -2. The range check follows because a damaged number may need more than 32 bits.
        const auto s = static_cast<std::int64_t>((n >> 1) ^ (~(n & 1) + 1));
        if (s < INT32_MIN || s > INT32_MAX) fail();
        v = ok_ ? static_cast<int>(s) : 0;
    }
    void get(double& v) {
        if (end_ - p_ < static_cast<std::ptrdiff_t>(sizeof v)) {
            fail();
            return;
        }
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
    }
    void get(std::string& v) {
        std::uint64_t n = count();
        if (n > static_cast<std::uint64_t>(end_ - p_)) {
            fail();
            return;
        }
        v.assign(p_, static_cast<std::size_t>(n));
        p_ += n;
    }
    template <class E>
        requires std::is_enum_v<E>
    void get(E& v) {
        std::uint64_t n = count();
        // Checked before the cast, so a value outside the enum does not get into a description.
        if (n > static_cast<std::uint64_t>(enumLimit<E>())) fail();
        v = ok_ ? static_cast<E>(n) : E{};
    }
    template <class T>
    void get(std::optional<T>& v) {
        bool has = false;
        get(has);
        if (!has) return v.reset();
        get(v.emplace());
    }
    // Grown one decoded element at a time: a damaged count costs no more than the bytes there are.
    template <class T>
    void get(std::vector<T>& v) {
        std::size_t n = elements();
        v.clear();
        for (std::size_t i = 0; i < n && ok_; ++i) get(v.emplace_back());
    }
    template <class K, class V, class C>
    void get(std::map<K, V, C>& m) {
        // Entries already in m are kept, so the map has to start out empty.
        std::size_t n = elements();
        for (std::size_t i = 0; i < n && ok_; ++i) {
            K k{};
            get(k);
            get(m[std::move(k)]);
        }
    }
    template <class T>
        requires std::is_class_v<T>
    void get(T& v) {
        io(*this, v);
    }

    const char* p_;
    const char* end_;
    bool ok_ = true;
};

std::string relativeTo(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // Works on the text of the paths without touching the disk: "p/Main/items/A.json" in "p/Main"
    // gives "items/A.json", and the folder itself gives ".". Both paths must be absolute or both
    // relative, otherwise the result is empty.
    return file.lexically_relative(folder).generic_string();
}

// What counts as unchanged: the same size and the same modification time. Contents are not
// compared.
struct Stamp {
    std::uint64_t size = 0;
    std::uint64_t time = 0;  // nanoseconds
};

Stamp stampOf(const struct stat& st) {
    return Stamp{static_cast<std::uint64_t>(st.st_size),
                 static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(st.st_mtim.tv_nsec)};
}

// A file, or one of the package's folders (its time changes when an entry is added, removed or renamed).
std::optional<Stamp> stampOf(const std::filesystem::path& path) {
    struct stat st {};
    // Follows symbolic links, as the fstatat() call in readPacked does; the two must agree or
    // stamps would differ.
    if (::stat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return std::nullopt;
    return stampOf(st);
}

// The package folder and the folders of its item and template files.
std::vector<std::filesystem::path> foldersOf(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out{folder};
    for (const char* sub : {"items", "templates"}) {
        std::error_code ec;
        // A missing subfolder is left out. Creating it later changes the time of the package
        // folder, which is listed, so the pack still goes stale.
        if (std::filesystem::is_directory(folder / sub, ec)) out.push_back(folder / sub);
    }
    return out;
}

}  // namespace

// The layout is magic, version, head size, head checksum, head, items. The head holds the stamps,
// the package's own fields and the index of items. readPacked decodes in this same order, so the
// two must change together.
std::string packPackage(const PackageDesc& package) {
    Writer head;
    std::vector<std::filesystem::path> sources = foldersOf(package.folder);
    sources.insert(sources.end(), package.sources.begin(), package.sources.end());
    head.count(sources.size());
    for (const auto& file : sources) {
        // A source that cannot be examined gets a stamp of 0 and 0 instead of stopping the
        // packing.
        const auto stamp = stampOf(file).value_or(Stamp{});
        head(relativeTo(file, package.folder));
        head.count(stamp.size);
        head.count(stamp.time);
    }
    head(package.name, package.id, package.defaultFont, package.fonts, package.branches);
    // The items one after another; the head says how long each one is and its checksum.
    Writer items;
    head.count(package.items.size());
    for (const auto& item : package.items) {
        const std::size_t start = items.out.size();
        items(item);
        items(relativeTo(std::filesystem::path(item.file), package.folder));
        // Name and id stand in the index as well as in the item, so that items can be listed
        // without decoding them; PackedPackage::item compares the two.
        head(item.name, item.id);
        head.count(items.out.size() - start);
        head.count(hashOf(items.out.data() + start, items.out.size() - start));
    }
    // Built last, because the size and checksum of the head are known only once the index is
    // complete.
    Writer out;
    out.out.append(kMagic, sizeof kMagic);
    out.count(kVersion);
    out.count(head.out.size());
    out.count(hashOf(head.out.data(), head.out.size()));
    return out.out + head.out + items.out;
}

// Owns the descriptor: the early returns of readPacked close it through the destructor, and on
// success the PackedPackage takes it over for later item reads.
struct PackedPackage::File {
    int fd = -1;
    std::string path;
    ~File() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// Reads exactly n bytes at offset, or fewer when the file has fewer.
std::string readAt(int fd, std::size_t offset, std::size_t n) {
    // The whole buffer is allocated up front, so n should be checked against the file size before
    // the call.
    std::string out(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        // pread() takes its own offset and leaves the file position alone, so reads through the
        // shared descriptor do not disturb each other.
        const ssize_t r = ::pread(fd, out.data() + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR) continue;
        // End of file and a read error both end the loop; callers notice by the short result.
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    out.resize(got);
    return out;
}

}  // namespace

// On failure the result is empty and why holds the reason. missing is set only when there is no
// such file, which lets the caller tell an absent pack from an unusable one.
std::optional<PackedPackage> readPacked(const std::filesystem::path& file, const std::filesystem::path& folder, std::string& why,
                                        bool& missing) {
    missing = false;
    auto f = std::make_shared<PackedPackage::File>();
    f->path = file.string();
    // O_NONBLOCK keeps the open from waiting when the path is a pipe; the fstat() check below then
    // turns it away.
    f->fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (f->fd < 0) {
        missing = errno == ENOENT || errno == ENOTDIR;
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (::fstat(f->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return std::nullopt;
    }
    const auto fileSize = static_cast<std::size_t>(st.st_size);
    // The head is read first; the items only when asked for.
    std::string start = readAt(f->fd, 0, std::min<std::size_t>(fileSize, sizeof kMagic + 3 * 10));
    if (start.size() < sizeof kMagic || std::memcmp(start.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a packed package";
        return std::nullopt;
    }
    // The bytes read so far have room for three counts of up to ten bytes each. Shorter counts
    // leave some of the head in the buffer, which is read again from headAt.
    Reader lead(start.data() + sizeof kMagic, start.size() - sizeof kMagic);
    const std::uint64_t version = lead.count();
    const std::uint64_t headSize = lead.count();
    const std::uint64_t headHash = lead.count();
    if (!lead.ok() || version != kVersion) {
        why = lead.ok() ? "made by another version" : "damaged";
        return std::nullopt;
    }
    const std::size_t headAt = sizeof kMagic + lead.offset(start.data() + sizeof kMagic);
    // start was no longer than the file, so the subtraction cannot wrap, while adding headSize to
    // headAt could.
    if (headSize > fileSize - headAt) {
        why = "damaged";
        return std::nullopt;
    }
    const std::string head = readAt(f->fd, headAt, static_cast<std::size_t>(headSize));
    if (head.size() != headSize || hashOf(head.data(), head.size()) != headHash) {
        why = "damaged";
        return std::nullopt;
    }
    Reader r(head.data(), head.size());
    // Source names are looked up relative to this descriptor. If the folder cannot be opened, the
    // first source already counts as changed.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::size_t sources = r.elements();
    std::string rel;
    for (std::size_t n = 0; n < sources && r.ok(); ++n) {
        r(rel);
        const std::uint64_t size = r.count();
        const std::uint64_t time = r.count();
        if (!r.ok()) break;
        struct stat now {};
        const bool there =
            dir >= 0 && ::fstatat(dir, rel.c_str(), &now, 0) == 0 && (S_ISREG(now.st_mode) || S_ISDIR(now.st_mode));
        // A file edited in place is reported by its own name; one added to or removed from items
        // shows up as a change of 'items'.
        if (!there || stampOf(now).size != size || stampOf(now).time != time) {
            if (dir >= 0) ::close(dir);
            why = (rel == "." ? std::string("the package folder") : "'" + rel + "'") + " changed since it was made";
            return std::nullopt;
        }
    }
    if (dir >= 0) ::close(dir);
    PackedPackage out;
    // Only the fields from the head are filled in; h.items stays empty.
    PackageDesc& h = out.header_;
    h.folder = folder;
    r(h.name, h.id, h.defaultFont, h.fonts, h.branches);
    const std::size_t items = r.elements();
    out.entries_.reserve(items);
    // Items follow the head without gaps, so positions come from adding up lengths: a head at 20
    // of 100 bytes and items of 40 and 60 start at 120 and 160 and must end at a file size of 220.
    std::size_t offset = headAt + static_cast<std::size_t>(headSize);
    for (std::size_t n = 0; n < items && r.ok(); ++n) {
        PackedPackage::Entry e;
        r(e.name, e.id);
        e.offset = offset;
        e.length = static_cast<std::size_t>(r.count());
        e.hash = r.count();
        offset += e.length;
        out.entries_.push_back(std::move(e));
    }
    // Catches a decoding failure in any step above, bytes left over in the head, a file cut short
    // or extended, and names out of order. Equal neighbouring names pass.
    if (!r.ok() || !r.atEnd() || offset != fileSize ||
        !std::is_sorted(out.entries_.begin(), out.entries_.end(),
                        [](const PackedPackage::Entry& a, const PackedPackage::Entry& b) { return a.name < b.name; })) {
        why = "damaged";
        return std::nullopt;
    }
    out.file_ = std::move(f);
    return out;
}

std::optional<ItemDesc> PackedPackage::item(std::size_t n, std::string& why) const {
    // Throws std::out_of_range when n is not an index of an entry.
    const Entry& e = entries_.at(n);
    const std::string bytes = readAt(file_->fd, e.offset, e.length);
    // Set before the checks so that each failing return carries it; cleared once the item has
    // passed.
    why = file_->path + ": item '" + e.name + "' damaged";
    if (bytes.size() != e.length || hashOf(bytes.data(), bytes.size()) != e.hash) return std::nullopt;
    Reader r(bytes.data(), bytes.size());
    ItemDesc item;
    std::string file;
    r(item, file);
    if (!r.ok() || !r.atEnd() || item.name != e.name || item.id != e.id) return std::nullopt;
    item.file = (header_.folder / file).string();
    why.clear();
    return item;
}

}  // namespace ui::desc
