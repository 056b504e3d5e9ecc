// Fonts cover every text of the game, by language; sound clips are found by name.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <stdlib.h>

#include "desktop/audio.h"
#include "desktop/fonts.h"
#include "engine/log.h"

namespace {

using desktop::FontBook;
using desktop::Script;

// Every code point the face lacks, as U+XXXX.
std::string missing(const FontBook& book, const FontBook::Face& face, const std::u32string& text) {
    // An empty result means full coverage. Code points up to U+0020, the space and control
    // characters, are skipped. A lacking 狗 adds " U+72D7", and adds it again for each further
    // occurrence.
    std::string out;
    for (char32_t c : text) {
        if (c <= ' ') continue;
        if (!book.covers(face, std::u32string(1, c))) {
            char buf[16];
            std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

TEST(Fonts, EachLanguageHasAFaceOfItsOwnScript) {
    struct Case {
        Script script;
        const char* text;
        const char* tag;  // expected in the face's family, "" for any
    };
    const Case cases[] = {
        {Script::Latin, "Settings, Achievements – Level 12!", ""},
        {Script::Hans, "设置成就关卡体力", " SC"},
        {Script::Hant, "設定成就關卡體力", " TC"},
        {Script::Japanese, "せってい・ステージ", " JP"},
        {Script::Korean, "설정 업적", " KR"},
    };
    // The shared book is the same object in several tests, so a setting changed on it carries over
    // to the next.
    FontBook& book = FontBook::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(desktop::scriptName(c.script));
        const FontBook::Face* face = book.face(c.script);
        ASSERT_NE(face, nullptr);
        // An empty tag is found in any string at position 0, so the Latin case accepts any family.
        EXPECT_NE(face->family.find(c.tag), std::string::npos) << face->family;
        EXPECT_EQ(missing(book, *face, desktop::decodeUtf8(c.text)), "");
    }
}

TEST(Fonts, ScriptOfATextPicksItsFace) {
    FontBook& book = FontBook::shared();
    // Kept so that the shared book can be given back its setting below.
    const auto hanBefore = book.hanScript();
    EXPECT_EQ(book.scriptOf(desktop::decodeUtf8("hello")), Script::Latin);
    // The text mixes Han characters with kana; the kana make it Japanese.
    EXPECT_EQ(book.scriptOf(desktop::decodeUtf8("今日はステージ")), Script::Japanese);
    EXPECT_EQ(book.scriptOf(desktop::decodeUtf8("오늘")), Script::Korean);
    // Han characters alone do not tell the script, so such a text follows this setting: with Hant
    // set, 關卡 must come out as Hant.
    book.setHanScript(Script::Hant);
    EXPECT_EQ(book.scriptOf(desktop::decodeUtf8("關卡")), Script::Hant);
    book.setHanScript(hanBefore);
    // A Latin text with one CJK character still gets a face that has both.
    auto mixed = desktop::decodeUtf8("Level 3 ★ 狗");
    const FontBook::Face* f = book.faceFor(mixed);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(missing(book, *f, mixed), "");
}

// Every text of the game's strings resources and tables, checked code point
// by code point against the face chosen for it.
// Pictures (a "picture" member, the package's "cast") are glyphs of the emoji
// face: `pictures` gets those, `fn` every other text.
void forEachText(const std::filesystem::path& folder, const std::function<void(const std::string&, const std::string&)>& fn,
                 const std::function<void(const std::string&, const std::string&)>& pictures = {}) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        const auto& p = entry.path();
        const std::string where = p.lexically_relative(folder).string();
        if (p.extension() == ".xml") {
            pugi::xml_document doc;
            if (!doc.load_file(p.c_str())) continue;
            std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node n) {
                for (auto c : n.children()) {
                    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) fn(where, c.value());
                    walk(c);
                }
            };
            walk(doc);
        } else if (p.extension() == ".json") {
            std::ifstream in(p);
            auto j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded()) continue;
            std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& v, bool picture) {
                if (v.is_string()) {
                    if (!picture) fn(where, v.get<std::string>());
                    else if (pictures) pictures(where, v.get<std::string>());
                } else if (v.is_object()) {
                    for (auto it = v.begin(); it != v.end(); ++it)
                        walk(it.value(), picture || it.key() == "picture" || it.key() == "cast");
                } else if (v.is_array()) {
                    for (auto& x : v) walk(x, picture);
                }
            };
            walk(j, false);
        }
    }
}

TEST(Fonts, EveryTextOfTheGameCanBeDrawn) {
    FontBook& book = FontBook::shared();
    int checked = 0;
    // Problems are gathered in one string and compared once at the end, so a single run lists them
    // all.
    std::string problems;
    auto check = [&](const std::string& where, const std::string& text) {
        auto u = desktop::decodeUtf8(text);
        // Traditional Chinese resources are drawn with the Traditional face.
        book.setHanScript(where.find("Hant") != std::string::npos || where.find("zh-TW") != std::string::npos ||
                                  where.find("tw") != std::string::npos
                              ? Script::Hant
                              : Script::Hans);
        // The Han setting above must come first, because the face of a text with only Han
        // characters depends on it.
        const FontBook::Face* f = book.faceFor(u);
        ++checked;
        if (!f) {
            problems += where + ": no face for \"" + text + "\"\n";
            return;
        }
        if (auto m = missing(book, *f, u); !m.empty()) problems += where + ": \"" + text + "\" lacks" + m + "\n";
    };
    for (auto sub : {"text", "packages"}) forEachText(std::filesystem::path(TAILWAG_ASSETS_DIR) / sub, check);
    // The shared book is still on the script of the last file visited, so it is set to a fixed
    // one.
    book.setHanScript(Script::Hans);
    EXPECT_EQ(problems, "");
    (void)checked;
}

// XDG_CACHE_HOME pointed at a fresh folder while it lives; put back and removed after.
struct CacheHome {
    std::string dir;
    std::optional<std::string> before;
    CacheHome() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tailwag-fonts-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return;
        dir = tmpl;
        if (const char* b = std::getenv("XDG_CACHE_HOME")) before = b;
        ::setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    }
    ~CacheHome() {
        if (before) ::setenv("XDG_CACHE_HOME", before->c_str(), 1);
        else ::unsetenv("XDG_CACHE_HOME");
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

TEST(Fonts, TheChoiceIsKeptAndOnlyTheFacesUsedAreOpen) {
    namespace fs = std::filesystem;
    CacheHome home;
    ASSERT_FALSE(home.dir.empty());
    const std::string tmpl = home.dir;
    const fs::path cache = fs::path(tmpl) / "tailwag" / "fonts.json";

    auto sameChoice = [](const FontBook& a, const FontBook& b) {
        for (int serif = 0; serif < 2; ++serif)
            for (int s = 0; s < desktop::kScriptCount; ++s) {
                const auto* fa = a.face(static_cast<Script>(s), serif == 1);
                const auto* fb = b.face(static_cast<Script>(s), serif == 1);
                ASSERT_EQ(fa == nullptr, fb == nullptr);
                if (!fa) continue;
                EXPECT_EQ(fa->file, fb->file);
                EXPECT_EQ(fa->index, fb->index);
                EXPECT_EQ(fa->family, fb->family);
            }
    };
    {
        FontBook searched;  // nothing kept yet: every face is looked at, then closed
        EXPECT_TRUE(fs::exists(cache));
        EXPECT_EQ(searched.openFaces(), 0u);
        FontBook kept;
        sameChoice(searched, kept);
        EXPECT_EQ(kept.openFaces(), 0u);
        // One open font per face, whatever the sizes asked for.
        const FontBook::Face* hans = kept.face(Script::Hans);
        ASSERT_NE(hans, nullptr);
        TTF_Font* small = kept.open(*hans, 20);
        const int smallHeight = TTF_FontHeight(small);
        TTF_Font* big = kept.open(*hans, 40);
        EXPECT_EQ(small, big);
        EXPECT_GT(TTF_FontHeight(big), smallHeight);
        EXPECT_TRUE(kept.covers(*hans, desktop::decodeUtf8("狗")));
        EXPECT_EQ(TTF_FontHeight(kept.open(*hans, 20)), smallHeight);
        EXPECT_EQ(kept.openFaces(), 1u);
    }
    // A damaged cache is only a slower start.
    {
        std::ofstream(cache, std::ios::trunc) << "{\"version\": 1, \"files\": ";
    }
    FontBook again;
    FontBook reference;
    sameChoice(again, reference);
}

TEST(Fonts, TheCacheIsNeverWrittenThroughALink) {
    namespace fs = std::filesystem;
    CacheHome home;
    ASSERT_FALSE(home.dir.empty());
    const std::string tmpl = home.dir;
    const fs::path folder = fs::path(tmpl) / "tailwag";
    const fs::path victim = fs::path(tmpl) / "victim";
    for (const char* name : {"fonts.json.tmp", "fonts.json"}) {
        SCOPED_TRACE(name);
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        { std::ofstream(victim, std::ios::trunc) << "keep"; }
        fs::create_symlink(victim, folder / name);
        { FontBook searched; }
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "keep");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "fonts.json")));
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find("fonts.json.tmp-"), std::string::npos) << entry.path();
    }
}

TEST(Audio, EverySoundNameHasAGeneratedClip) {
    const char* names[] = {"UFOEffect", "bianda", "catsmoke", "clockDi", "daqieffect", "dianliu", "dog1", "dog2",
                           "dogzhongdu", "door1", "door2", "eatapple", "end", "gua", "guangchangwu", "itemClicked",
                           "jianxiaosheng", "jiao", "jiejiexiao", "kouxiangtang", "liefengStone", "luan", "mat",
                           "over", "penwu", "pia", "qiangqiang", "qiqiu", "shache", "shaozi", "shit", "shuibei",
                           "takepicture", "weiboluOK", "win", "wolf", "x", "bgm", "bgm2"};
    desktop::MixerAudio audio(desktop::defaultSoundFolders(TAILWAG_ASSETS_DIR));
    std::vector<std::uintmax_t> sizes;
    for (auto* n : names) {
        auto p = audio.locate({n, std::string("audio/") + n + ".wav"});
        EXPECT_FALSE(p.empty()) << n;
        if (!p.empty()) sizes.push_back(std::filesystem::file_size(p));
    }
    EXPECT_TRUE(audio.locate({"nosuch", "audio/nosuch.wav"}).empty());
}

// Every clip file a scene names (effects and music tracks) is one the game finds.
TEST(Audio, EveryClipOfTheScenesIsFound) {
    desktop::MixerAudio audio(desktop::defaultSoundFolders(TAILWAG_ASSETS_DIR));
    std::string missingClips;
    std::vector<std::string> named;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& v) {
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                if ((it.key() == "clip" || it.key() == "audioClip") && it.value().is_string()) {
                    const std::string file = it.value().get<std::string>();
                    named.push_back(file);
                    if (audio.locate({file, file}).empty()) missingClips += " " + file;
                }
                walk(it.value());
            }
        } else if (v.is_array()) {
            for (auto& x : v) walk(x);
        }
    };
    for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TAILWAG_ASSETS_DIR) / "scenes")) {
        std::ifstream in(entry.path());
        walk(nlohmann::json::parse(in, nullptr, false));
    }
    // The end scene's music among them.
    EXPECT_NE(std::find(named.begin(), named.end(), "audio/bgm2.wav"), named.end());
    EXPECT_EQ(missingClips, "");
}

TEST(Audio, AMissingClipIsLoggedOnceAndPlaysNothing) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver variable when audio is opened, so it is set first; the dummy driver
    // needs no sound device.
    auto audio = desktop::MixerAudio::open(desktop::defaultSoundFolders(TAILWAG_ASSETS_DIR));
    ASSERT_NE(audio, nullptr);
    engine::Log::clearHistory();
    // Three one-shots and one source ask for the same missing clip, four requests in all, and one
    // log line is expected.
    for (int i = 0; i < 3; ++i) audio->playOneShot({"nosuch", "audio/nosuch.wav"});
    audio->sourcePlay(1, {"nosuch", "audio/nosuch.wav"}, true, 1.0f, false);
    audio->playOneShot({"dog1", "audio/dog1.wav"});
    audio->sourcePlay(2, {"bgm", "audio/bgm.wav"}, true, 0.5f, false);
    audio->sourcePause(2);
    audio->sourcePlay(2, {"bgm", "audio/bgm.wav"}, true, 0.5f, true);
    // This is a reference to the log's own history, which was cleared after open(), so only lines
    // from the calls above are counted.
    const auto& lines = engine::Log::history();
    auto n = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("nosuch") != std::string::npos; });
    EXPECT_EQ(n, 1);
    // Counting by this text and not by clip name also catches such lines about dog1 or bgm; the
    // total must still be 1.
    auto others = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("desktop: sound") != std::string::npos; });
    EXPECT_EQ(others, 1);
    audio.reset();
}

}  // namespace

// Every glyph a picture names is in the emoji face (else it would draw as a box).
TEST(Fonts, EveryPictureGlyphIsInTheEmojiFace) {
    TTF_Font* emoji = FontBook::shared().emoji();
    if (!emoji) GTEST_SKIP() << "no colour emoji font on this machine";
    std::string problems;
    auto check = [&](const std::string& where, const std::string& text) {
        for (char32_t c : desktop::decodeUtf8(text)) {
            // Joiners, variation selectors, skin tones and the shape names of a picture's object form.
            if (c < 0x80 || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF)) continue;
            if (!TTF_GlyphIsProvided32(emoji, static_cast<Uint32>(c)))
                problems += where + ": \"" + text + "\" has no glyph for U+" + [&] {
                    char b[16];
                    std::snprintf(b, sizeof b, "%04X", static_cast<unsigned>(c));
                    return std::string(b);
                }() + "\n";
        }
    };
    forEachText(std::filesystem::path(TAILWAG_ASSETS_DIR) / "packages", [](const std::string&, const std::string&) {}, check);
    EXPECT_EQ(problems, "");
}
