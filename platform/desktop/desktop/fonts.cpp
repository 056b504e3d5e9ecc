/*
 * Picks a font face for each script, once for sans and once for serif text, from the font files of
 * this machine, and opens SDL_ttf fonts for the faces on demand. The choice comes from a JSON
 * cache when the font files still match it; otherwise FreeType probes the faces on a few threads
 * and search() scores them into chosen_. A lookup then goes from text to script, to face, to an
 * open font whose file is read through a small block cache. The search may run on its own thread,
 * so what reads its results calls settle() first. Faces are known by their place in faces_, which
 * must not change after the search.
 */
#include "desktop/fonts.h"

#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"

namespace desktop {

std::string_view scriptName(Script s) {
    switch (s) {
        case Script::Latin: return "Latin";
        case Script::Hans: return "Simplified Chinese";
        case Script::Hant: return "Traditional Chinese";
        case Script::Japanese: return "Japanese";
        case Script::Korean: return "Korean";
    }
    return "?";
}

// Decodes by lead byte and never stops at bad input: a stray or cut-off byte gives one U+FFFD and
// decoding goes on at the next byte. For example C3 A9 keeps 3 from the lead byte, and 3 << 6 |
// 0x29 gives U+00E9.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes, read from the top bits: 0xC3 >> 5 is 6, so one
        // follows; 0xE4 >> 4 is 14, so two; 0xF0 >> 3 is 30, so three. A continuation byte in the
        // lead position matches none of these and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below can index
        // without a check of its own.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // Steps over the lead byte only, so the byte that broke the sequence is read again as a
        // lead: E4 41 42 becomes U+FFFD, A, B and no letter is lost.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

// These ranges only decide which script a text belongs to; whether a face has the glyphs is tested
// apart, in covers(). The last range here is the halfwidth katakana.
bool isKana(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F); }
bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}
bool isHan(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF); }
// Nothing to draw: no glyph needed.
bool isBlank(char32_t c) { return c < 0x20 || c == 0x7F || c == 0x200B || c == 0xFEFF || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F); }

// Indexed by Script, so the order must follow the enum, as in the tags below. A face must have
// every character of a sample to count for the script, and characters such as 简 and 簡 keep the two
// Chinese samples apart. A longer sample makes the test stricter.
const char* const kSamples[kScriptCount] = {
    "The quick brown fox jumps, 0123456789 !?%& àéîõüß ÀÉÑ",
    "简体中文：这是一个测试，关卡、体力、设置、成就、狗、猫。",
    "繁體中文：這是一個測試，關卡、體力、設定、成就、狗、貓。",
    "日本語のテスト：ひらがな、カタカナ、漢字。ステージ、設定。",
    "한국어 테스트: 스테이지, 설정, 업적, 강아지.",
};
// Family-name tags that mark a face made for the script.
const char* const kTags[kScriptCount][2] = {{"", ""}, {" SC", "Simplified"}, {" TC", " HK"}, {" JP", "Japanese"}, {" KR", "Korean"}};

// The order matters: search() keeps the first of two faces with equal scores, so an earlier file
// wins a tie. Files that are not installed are skipped.
const char* const kKnownFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJKsc-Regular.otf",
    "/usr/share/fonts/opentype/noto/NotoSansCJKtc-Regular.otf",
    "/usr/share/fonts/opentype/noto/NotoSansCJKjp-Regular.otf",
    "/usr/share/fonts/opentype/noto/NotoSansCJKkr-Regular.otf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
};

// Judges a face that was found, by its own family name and with case respected, while wantsSerif()
// judges a name that was asked for. Noto Serif CJK SC counts as serif, Noto Sans CJK SC does not.
bool serifFamily(std::string_view family) {
    return family.find("Serif") != std::string_view::npos || family.find("Ming") != std::string_view::npos ||
           family.find("Song") != std::string_view::npos;
}
}  // namespace

namespace {
// A font file read through a few blocks kept in memory: FreeType reads a glyph
// in many small pieces, and SDL's own file reader makes two system calls for
// each (a seek, a read). The blocks kept are bounded; the file is never read whole.
struct FontFile {
    // Block size times block count bounds the memory for each open font: 16 blocks of 16 KiB are
    // 256 KiB.
    static constexpr Sint64 kBlock = 16 * 1024;
    static constexpr std::size_t kBlocks = 16;
    int fd = -1;
    Sint64 size = 0, pos = 0;
    struct Block {
        // The file offset the block starts at, a multiple of kBlock; -1 marks a block with no
        // valid bytes, which no lookup can match.
        Sint64 at = -1;
        std::uint64_t used = 0;
        std::vector<char> bytes;
    };
    std::vector<Block> blocks;
    std::uint64_t clock = 0;

    // Returns the block that starts at the offset, read from the file if it is not kept, or
    // nullptr when the read falls short. The offset must be below the file size. The pointer holds
    // only until the next call, which may reuse the block or grow the vector.
    const Block* block(Sint64 at) {
        Block* slot = nullptr;
        for (auto& b : blocks) {
            if (b.at == at) {
                b.used = ++clock;
                return &b;
            }
            // Remembers the least recently used block, the one to give up. It is overruled below
            // by a fresh block while fewer than kBlocks exist.
            if (!slot || b.used < slot->used) slot = &b;
        }
        if (blocks.size() < kBlocks) slot = &blocks.emplace_back();
        slot->bytes.resize(static_cast<std::size_t>(kBlock));
        std::size_t got = 0;
        // The last block of a file is shorter: with a size of 20000, the block at 16384 wants 3616
        // bytes. What lies behind them in the buffer is stale, and read() never gets there because
        // it stops at the file size.
        const auto want = static_cast<std::size_t>(std::min(kBlock, size - at));
        while (got < want) {
            const ssize_t n = ::pread(fd, slot->bytes.data() + got, want - got, at + static_cast<Sint64>(got));
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // The old bytes are already overwritten by now, so the block must lose its offset too, or
        // a later lookup would take the mix for the old block.
        if (got < want) {
            slot->at = -1;
            return nullptr;
        }
        slot->at = at;
        slot->used = ++clock;
        return slot;
    }
};
FontFile* fileOf(SDL_RWops* rw) { return static_cast<FontFile*>(rw->hidden.unknown.data1); }

// Builds an SDL stream whose callbacks find their FontFile through hidden.unknown.data1. The
// stream owns the descriptor and the FontFile, and the close callback frees both and then the
// stream itself. Returns nullptr, with the descriptor closed, when the file cannot be opened or
// examined.
SDL_RWops* openFontFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    SDL_RWops* rw = ::fstat(fd, &st) == 0 ? SDL_AllocRW() : nullptr;
    if (!rw) {
        ::close(fd);
        return nullptr;
    }
    auto* file = new FontFile;
    file->fd = fd;
    file->size = static_cast<Sint64>(st.st_size);
    rw->hidden.unknown.data1 = file;
    rw->size = [](SDL_RWops* r) { return fileOf(r)->size; };
    // Only moves pos, without a system call, since the reads give pread their offset. A place past
    // the end is accepted and makes the next read return 0; one before the start sets the SDL
    // error and leaves pos alone.
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        FontFile& f = *fileOf(r);
        const Sint64 to = whence == RW_SEEK_SET ? offset : whence == RW_SEEK_CUR ? f.pos + offset : f.size + offset;
        if (to < 0) return SDL_SetError("seek before the start of a font file");
        return f.pos = to;
    };
    rw->read = [](SDL_RWops* r, void* into, size_t size, size_t count) -> size_t {
        FontFile& f = *fileOf(r);
        if (size == 0 || count == 0 || f.pos >= f.size) return 0;
        // Clipped to what is left of the file, so a request across the end gives fewer items, as
        // SDL expects of a short read.
        const auto want = static_cast<Sint64>(std::min<std::uint64_t>(size * count, static_cast<std::uint64_t>(f.size - f.pos)));
        Sint64 got = 0;
        if (want >= FontFile::kBlock) {
            // A table read whole at opening: straight from the file.
            while (got < want) {
                const ssize_t n = ::pread(f.fd, static_cast<char*>(into) + got, static_cast<std::size_t>(want - got), f.pos + got);
                if (n <= 0) break;
                got += n;
            }
            f.pos += got;
            return static_cast<size_t>(got) / size;
        }
        // Copies block by block. A read of 10 bytes at 16380 takes 4 from the block at 0, then 6
        // from the start of the block at 16384.
        while (got < want) {
            const Sint64 at = (f.pos + got) / FontFile::kBlock * FontFile::kBlock;
            const FontFile::Block* b = f.block(at);
            if (!b) break;
            const Sint64 from = f.pos + got - at, n = std::min(want - got, FontFile::kBlock - from);
            std::memcpy(static_cast<char*>(into) + got, b->bytes.data() + from, static_cast<std::size_t>(n));
            got += n;
        }
        f.pos += got;
        // SDL counts whole items, not bytes: 10 bytes read with items of 4 count as 2, though pos
        // has moved by all 10.
        return static_cast<size_t>(got) / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* r) -> int {
        FontFile* f = fileOf(r);
        ::close(f->fd);
        delete f;
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

TTF_Font* openFont(const std::string& path, int px, int index) {
    SDL_RWops* rw = openFontFile(path);
    // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once when the font
    // cannot be opened. It must not be closed here, as glyphs are read from it for as long as the
    // font is open.
    return rw ? TTF_OpenFontIndexRW(rw, 1, px, index) : nullptr;
}

// A bitmap face: every size asked for gives its one strike, which the painter scales.
constexpr int kEmojiSize = 109;
constexpr const char* kEmojiFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
};
}  // namespace

bool FontBook::isEmojiFile(std::string_view file) { return file.find("ColorEmoji") != std::string_view::npos; }

// Closes the present emoji font, so a pointer got earlier from emoji() is no longer valid. The
// next emoji() call tries again with the new file; an empty name brings back the built-in list.
void FontBook::setEmojiFile(std::string file) {
    settle();
    if (emoji_) TTF_CloseFont(emoji_);
    emoji_ = nullptr;
    emojiTried_ = false;
    emojiFile_ = std::move(file);
}

TTF_Font* FontBook::emoji() const {
    settle();
    if (emojiTried_) return emoji_;
    // Set before trying, so a failure is remembered as well: later calls return nullptr without
    // touching the disk or logging again.
    emojiTried_ = true;
    std::vector<std::string> files;
    // A file that was set replaces the list instead of leading it, so when it is missing no system
    // font steps in.
    if (!emojiFile_.empty()) files.push_back(emojiFile_);
    else files.assign(std::begin(kEmojiFiles), std::end(kEmojiFiles));
    for (const auto& f : files)
        if ((emoji_ = openFont(f, kEmojiSize, 0))) break;
    if (!emoji_)
        engine::Log::error("desktop: no colour emoji font (install fonts-noto-color-emoji); pictures are drawn as labelled "
                           "placeholders");
    return emoji_;
}

void FontBook::forgetEmojiGlyphs() const {
    // Setting the size, even the same one, empties the font's glyph cache.
    if (emoji_) TTF_SetFontSize(emoji_, kEmojiSize);
}

namespace {
bool inBackground = false;        // the book is made by findInBackground()
// Per thread, so that settle() can tell the searching thread from those that must wait for it.
thread_local bool finder = false;  // this thread is the one finding the faces
}  // namespace

// Works only before the first call of shared(): the book is made once, and the flag is read at
// that moment.
void FontBook::findInBackground() {
    inBackground = true;
    shared();
}

FontBook& FontBook::shared() {
    // Kept for the whole run: fonts may be asked for until exit.
    static FontBook* book = new FontBook(inBackground);
    return *book;
}

FontBook::FontBook() : FontBook(false) {}

// The choices are set to none before the search starts, because search() writes only the scripts
// it finds a face for. A failed TTF_Init is logged right here, as quiet_ is not yet set.
FontBook::FontBook(bool background) {
    if (!TTF_WasInit() && TTF_Init() != 0) say(2, std::string("desktop: fonts unavailable: ") + TTF_GetError());
    for (auto& row : chosen_)
        for (int& c : row) c = -1;
    if (!background) {
        discover();
        return;
    }
    // Must come before the thread starts: the search logs through say(), which reads this flag to
    // know that lines are to be held back.
    quiet_ = true;
    finding_ = std::async(std::launch::async, [this] {
        finder = true;
        discover();
    });
}

// Waits on the first call only: get() leaves the future invalid, so later calls return at once.
// The searching thread returns early too, or it would wait for itself. Once get() is back, the
// other thread is done and its results and held lines can be used without a lock.
void FontBook::settle() const {
    if (finder || !finding_.valid()) return;
    finding_.get();
    // Must be cleared before the loop, or say() would append the lines to kept_ again while it is
    // being walked.
    quiet_ = false;
    for (auto& [level, line] : kept_) say(level, std::move(line));
    kept_.clear();
}

void FontBook::say(int level, std::string line) const {
    if (quiet_) kept_.emplace_back(level, std::move(line));
    else if (level == 2) engine::Log::error(line);
    else engine::Log::info(line);
}



FontBook::~FontBook() {
    settle();
    // After TTF_Quit the fonts can no longer be closed through the library, so they are left as
    // they are.
    if (!TTF_WasInit()) return;
    closeAll();
}

// Every pointer handed out by open() or emoji() is invalid after this. The books stay usable,
// since both open their fonts again when asked.
void FontBook::closeAll() const {
    for (auto& [idx, o] : open_)
        if (o.font) TTF_CloseFont(o.font);
    open_.clear();
    if (emoji_) TTF_CloseFont(emoji_);
    emoji_ = nullptr;
    emojiTried_ = false;
}

// Case is ignored, and a name with sans in it never counts: Noto Serif gives true, sans-serif
// gives false.
bool FontBook::wantsSerif(std::string_view family) {
    std::string f(family);
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return f.find("serif") != std::string::npos && f.find("sans") == std::string::npos;
}

// Shares the face's one open font, so a probe sets it to 16 pixels. A caller has to settle
// coverage with covers() or faceFor() first and call open() for its drawing size last.
TTF_Font* FontBook::probe(const Face& face) const { return open(face, 16); }

// A text of nothing but spaces and blanks is covered by any face that opens; a face that cannot be
// opened covers nothing.
bool FontBook::covers(const Face& face, std::u32string_view text) const {
    settle();
    TTF_Font* f = probe(face);
    if (!f) return false;
    for (char32_t c : text) {
        if (isBlank(c) || c == ' ') continue;
        if (!TTF_GlyphIsProvided32(f, static_cast<Uint32>(c))) return false;
    }
    return true;
}

namespace {
// What the faces were chosen from: every font file with its size and time.
nlohmann::json fileStamps(const std::vector<std::string>& files) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& f : files) {
        struct stat st {};
        // A missing file is left out, so installing it later changes the list and with it the
        // match with the cache.
        if (::stat(f.c_str(), &st) != 0) continue;
        out.push_back({f, static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                       static_cast<std::int64_t>(st.st_mtim.tv_nsec)});
    }
    return out;
}

// A variable that is set but empty counts as unset. With neither variable the path is empty, and
// discover() then neither reads nor writes a cache.
std::filesystem::path cacheFile() {
    if (const char* c = std::getenv("XDG_CACHE_HOME"); c && *c) return std::filesystem::path(c) / "tailwag" / "fonts.json";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".cache" / "tailwag" / "fonts.json";
    return {};
}
}  // namespace

// Returns true only when the kept choice was made from the very same files. Missing keys and wrong
// types throw inside the JSON library and end as a plain false, so a damaged cache just leads to a
// new search.
bool FontBook::readCache(const std::filesystem::path& file, const nlohmann::json& stamps) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        // The stamps notice changed fonts, not changed code: after a change to the samples or the
        // scoring, old choices stay in use until this number is raised here and in writeCache().
        if (doc.at("version").get<int>() != 1 || doc.at("files") != stamps) return false;
        std::vector<Face> faces;
        for (auto& f : doc.at("faces"))
            faces.push_back({f.at(0).get<std::string>(), f.at(1).get<int>(), f.at(2).get<std::string>(), f.at(3).get<bool>()});
        const auto& chosen = doc.at("chosen");
        for (int serif = 0; serif < 2; ++serif)
            for (int sc = 0; sc < kScriptCount; ++sc) {
                const int i = chosen.at(static_cast<std::size_t>(serif)).at(static_cast<std::size_t>(sc)).get<int>();
                if (i >= static_cast<int>(faces.size())) return false;
                chosen_[serif][sc] = i;
            }
        faces_ = std::move(faces);
        return true;
    } catch (const nlohmann::json::exception&) {
        // The choices are stored while they are being read, so an error can come with some already
        // set. They go back to none, as search() does not touch a script without a face.
        for (auto& row : chosen_)
            for (int& c : row) c = -1;
        return false;
    }
}

// The layout must match what readCache() takes apart: each face as file, index, family, serif, and
// chosen_ as two rows of script entries. A failed write is only an info line, and the next start
// searches again.
void FontBook::writeCache(const std::filesystem::path& file, const nlohmann::json& stamps) const {
    nlohmann::json faces = nlohmann::json::array();
    for (auto& f : faces_) faces.push_back({f.file, f.index, f.family, f.serif});
    nlohmann::json doc{{"version", 1}, {"files", stamps}, {"faces", faces}, {"chosen", chosen_}};
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // A fresh temp file, then a rename: a link at either name is replaced, never written through.
    // A cache needs no sync: a lost one only means finding the faces again.
    const std::string why =
        engine::replaceFile(file, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), false);
    if (!why.empty()) say(0, "fonts: the font choice is not kept (" + why + ")");
}

void FontBook::discover() {
    std::vector<std::string> files(std::begin(kKnownFiles), std::end(kKnownFiles));
    // Any other font of the machine, should the known ones be missing.
    std::error_code ec;
    std::vector<std::string> others;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        auto ext = it->path().extension().string();
        // The colour emoji face draws pictures, never words.
        if ((ext == ".ttf" || ext == ".otf" || ext == ".ttc") && !isEmojiFile(it->path().string()))
            others.push_back(it->path().string());
    }
    // Folders are walked in no fixed order. Sorting keeps the stamps equal from run to run, as
    // they are compared in order, and makes ties between faces come out the same.
    std::sort(others.begin(), others.end());
    // Known files stay at the front and are not listed twice; search() counts on the first entries
    // being exactly the known ones.
    for (auto& o : others)
        if (std::find(files.begin(), files.end(), o) == files.end()) files.push_back(o);

    // Opening every face to read its name and coverage is slow: the choice is
    // kept, and found again only when a font file comes, goes or changes.
    const nlohmann::json stamps = fileStamps(files);
    const std::filesystem::path cache = cacheFile();
    // With a matching cache no font is opened here at all; the first text to be drawn opens the
    // face it needs.
    if (!cache.empty() && readCache(cache, stamps)) {
        reportMissing();
        return;
    }
    search(files);
    // The faces tried stay closed until a text needs one.
    closeAll();
    if (!cache.empty()) writeCache(cache, stamps);
    reportMissing();
}

namespace {
// A face as the search sees it: its family and which samples it covers.
struct Probe {
    std::string file;
    int index = 0;
    // Stays false when FreeType could not open the face, and search() then passes over it.
    bool opened = false;
    std::string family;
    bool covers[kScriptCount] = {};
};

// Reads the faces with FreeType alone, on a few threads (one FreeType library
// each): opening a face with SDL_ttf sets it up for drawing too, several times
// the cost, and a CJK collection has many faces.
void probeAll(std::vector<Probe>& probes, const std::vector<std::u32string>& samples) {
    // Hands each index to exactly one thread, so no two write the same Probe and no lock is
    // needed. The vector must not change size while the threads run.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        FT_Library lib = nullptr;
        // A thread without a library takes no index, so the others do its share.
        if (FT_Init_FreeType(&lib) != 0) return;
        for (std::size_t i = next++; i < probes.size(); i = next++) {
            Probe& p = probes[i];
            FT_Face face = nullptr;
            if (FT_New_Face(lib, p.file.c_str(), p.index, &face) != 0) continue;
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);  // a Unicode map, as SDL_ttf picks
            p.opened = true;
            p.family = face->family_name ? face->family_name : "";
            for (int s = 0; s < kScriptCount; ++s) {
                bool all = true;
                for (char32_t c : samples[static_cast<std::size_t>(s)])
                    if (!isBlank(c) && c != ' ' && FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) == 0) {
                        all = false;
                        break;
                    }
                p.covers[s] = all;
            }
            FT_Done_Face(face);
        }
        FT_Done_FreeType(lib);
    };
    // hardware_concurrency() may return 0 when it does not know, which the clamp turns into 1. The
    // calling thread works too: 4 threads mean 3 helpers, and 2 probes need only 1.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && t < probes.size(); ++t) helpers.emplace_back(work);
    work();
    for (auto& h : helpers) h.join();
}

// The faces of the files, in order: a collection (.ttc) has several, any other file one.
std::vector<Probe> facesOf(const std::vector<std::string>& files, std::size_t from, std::size_t to) {
    std::vector<Probe> out;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return out;
    std::error_code ec;
    for (std::size_t fi = from; fi < to; ++fi) {
        const std::string& file = files[fi];
        if (!std::filesystem::exists(file, ec)) continue;
        FT_Face face = nullptr;
        // Index -1 opens the file just to learn how many faces it holds.
        if (FT_New_Face(lib, file.c_str(), -1, &face) != 0) continue;
        const bool collection = file.size() >= 4 && file.substr(file.size() - 4) == ".ttc";
        // At most 16 faces of a collection are looked at: one with 20 gives the indexes 0 to 15.
        const long count = collection ? std::min<long>(face->num_faces, 16) : 1;
        FT_Done_Face(face);
        for (int index = 0; index < count; ++index) {
            Probe& p = out.emplace_back();
            p.file = file;
            p.index = index;
        }
    }
    FT_Done_FreeType(lib);
    return out;
}
}  // namespace

// Scores each face for the scripts whose sample it covers and keeps the best for sans (row 0) and
// serif (row 1). Made for the script gives 2, otherwise 1, and the asked style adds 2. Noto Sans
// CJK SC gets 4 for Simplified Chinese in the sans row and 2 in the serif row.
void FontBook::search(const std::vector<std::string>& files) {
    const auto samples = [] {
        std::vector<std::u32string> s;
        for (auto* t : kSamples) s.push_back(decodeUtf8(t));
        return s;
    }();
    int best[2][kScriptCount];
    for (auto& row : best)
        for (int& b : row) b = 0;
    auto allChosen = [&] {
        // Only the sans row is asked. A score of 2 means a face in the right style or one made for
        // the script; a serif face without the tag scores 1 and keeps the search going.
        for (int s = 0; s < kScriptCount; ++s)
            if (best[0][s] < 2) return false;
        return true;
    };
    const std::size_t knownCount = std::min(std::size(kKnownFiles), files.size());
    // The known files first; the others, a few files at a time, only while a
    // script still lacks a fitting face.
    constexpr std::size_t kOthersAtOnce = 16;
    for (std::size_t from = 0; from < files.size();) {
        const bool known = from < knownCount;
        if (!known && allChosen()) break;
        const std::size_t to = known ? knownCount : std::min(files.size(), from + kOthersAtOnce);
        std::vector<Probe> probes = facesOf(files, from, to);
        from = to;
        probeAll(probes, samples);
        for (const Probe& p : probes) {
            // The batch was probed as a whole, but the faces are judged in file order. The check
            // waits for index 0, so a collection that has been started is judged to its end.
            if (!known && p.index == 0 && allChosen()) break;
            if (!p.opened) continue;
            Face face{p.file, p.index, p.family, false};
            face.serif = serifFamily(face.family);
            // Added before scoring so that chosen_ can hold its index. It is taken out again below
            // only if no choice points to it, which keeps the stored indexes valid.
            faces_.push_back(face);
            const std::size_t id = faces_.size() - 1;
            bool useful = false;
            for (int s = 0; s < kScriptCount; ++s) {
                if (!p.covers[s]) continue;
                bool isCjk = face.family.find("CJK") != std::string::npos;
                bool tagged = s == 0 ? !isCjk
                                     : face.family.find(kTags[s][0]) != std::string::npos ||
                                           face.family.find(kTags[s][1]) != std::string::npos;
                // Mono faces are a poor fit for game text.
                int score = (tagged ? 2 : 1) * (face.family.find("Mono") != std::string::npos ? 0 : 1);
                // A Mono face drops to 1 whatever its tag, but not to 0, so it still serves when
                // nothing better covers the script.
                if (score == 0) score = 1;
                for (int serif = 0; serif < 2; ++serif) {
                    int sc = score + ((serif == 1) == face.serif ? 2 : 0);
                    // Strictly greater, so the earlier face wins a tie.
                    if (sc > best[serif][s]) {
                        best[serif][s] = sc;
                        chosen_[serif][s] = static_cast<int>(id);
                        useful = true;
                    }
                }
            }
            // Keep it for coverage fallbacks only when it is a known file.
            if (!useful && !known) faces_.pop_back();
        }
    }
}

void FontBook::reportMissing() const {
    // Looking at the sans row is enough: a face that covers a script scores at least 1 in both
    // rows, so a search fills both or neither.
    for (int s = 0; s < kScriptCount; ++s)
        if (chosen_[0][s] < 0)
            say(2, "desktop: no font on this machine draws " + std::string(scriptName(static_cast<Script>(s))) +
                               " (install fonts-noto-cjk and fonts-dejavu-core)");
}

// The pointer leads into faces_ and stays good as long as the book, because only the search
// changes that list.
const FontBook::Face* FontBook::face(Script s, bool serif) const {
    settle();
    int i = chosen_[serif ? 1 : 0][static_cast<int>(s)];
    return i < 0 ? nullptr : &faces_[static_cast<std::size_t>(i)];
}

// The first kana or hangul decides at once, while Han is only noted, since Japanese and Korean
// texts may contain it too: 漢字 gives the Han script that was set, 漢字の gives Japanese. An empty
// text is Latin.
Script FontBook::scriptOf(std::u32string_view text) const {
    bool han = false;
    for (char32_t c : text) {
        if (isKana(c)) return Script::Japanese;
        if (isHangul(c)) return Script::Korean;
        han = han || isHan(c);
    }
    return han ? hanScript_ : Script::Latin;
}

// The fallback goes through faces_ in search order and may open each face on the way; they stay
// open for later calls. The script's own face is returned without full coverage only if no face
// beats it in the count, and nullptr only if there is no own face and none has a single glyph.
const FontBook::Face* FontBook::faceFor(std::u32string_view text, bool serif) const {
    settle();
    const Face* own = face(scriptOf(text), serif);
    if (own && covers(*own, text)) return own;
    const Face* most = own;
    std::size_t mostCount = 0;
    for (auto& f : faces_) {
        if (covers(f, text)) return &f;
        TTF_Font* font = probe(f);
        if (!font) continue;
        std::size_t n = 0;
        for (char32_t c : text)
            if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) ++n;
        if (n > mostCount) {
            mostCount = n;
            most = &f;
        }
    }
    return most;
}

// The returned font stays the book's and is shared by all users of the face, so a later call with
// another size changes it under the earlier caller. Sizes are held between 4 and 512.
TTF_Font* FontBook::open(const Face& face, int pixelSize) const {
    settle();
    pixelSize = std::clamp(pixelSize, 4, 512);
    // The key is the face's place in faces_, worked out from its address. The argument must
    // therefore be a reference into faces_, as face(), faceFor() and faces() give; a copy would
    // yield a meaningless index.
    const auto idx = static_cast<std::size_t>(&face - faces_.data());
    // One open font per face, sized as asked: a face is never opened twice.
    auto it = open_.find(idx);
    if (it == open_.end()) {
        TTF_Font* f = openFont(face.file, pixelSize, face.index);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // A failed open is stored as nullptr too, so a broken file is not tried again for each
        // text.
        it = open_.emplace(idx, OpenFace{f, pixelSize}).first;
        return f;
    }
    OpenFace& o = it->second;
    // The size is set only when it differs, since setting it empties the glyph cache. px changes
    // only on success, so a failed change is tried again at the next call.
    if (o.font && o.px != pixelSize && TTF_SetFontSize(o.font, pixelSize) == 0) o.px = pixelSize;
    return o.font;
}

}  // namespace desktop
