#pragma once
// The fonts of the desktop front end. Every font name the game uses (package
// fonts, "Arial", anything else) is drawn with faces found on this machine,
// one per script: Latin, Simplified and Traditional Chinese, Japanese, Korean.
// A face is accepted for a script only when it really has the glyphs of that
// script (a coverage test on sample text); a text is drawn with the face of
// its script, or with the first face that has every one of its code points.
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

typedef struct _TTF_Font TTF_Font;

namespace desktop {

enum class Script { Latin, Hans, Hant, Japanese, Korean };
inline constexpr int kScriptCount = 5;
std::string_view scriptName(Script s);

std::u32string decodeUtf8(std::string_view text);  // invalid bytes become U+FFFD

class FontBook {
public:
    // Finds the faces (TTF_Init must have run; the book calls it when needed).
    FontBook();
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    static FontBook& shared();
    // Makes shared() find its faces on a thread of its own, so that a first
    // launch (which opens every font of the machine) overlaps the rest of the
    // start: the book waits for it when a face is first asked for.
    static void findInBackground();

    // Which Chinese a text of Han characters only is shown in.
    void setHanScript(Script s) { hanScript_ = s; }
    Script hanScript() const { return hanScript_; }

    // The script a text belongs to: kana -> Japanese, hangul -> Korean,
    // Han -> the Han script set above, else Latin.
    Script scriptOf(std::u32string_view text) const;

    struct Face {
        std::string file;
        int index = 0;
        std::string family;
        bool serif = false;
    };
    // The face for a script; nullptr when none was found at all.
    const Face* face(Script s, bool serif = false) const;
    // The face that draws the text: its script's face when it covers every
    // code point, else the first face that does, else the one that covers most.
    const Face* faceFor(std::u32string_view text, bool serif = false) const;
    // Whether the face has a glyph for every code point (spaces and controls aside).
    bool covers(const Face& face, std::u32string_view text) const;
    // A family name asks for serif faces when it names one.
    static bool wantsSerif(std::string_view family);

    // The face's open font, set to a pixel size (owned by the book). One font
    // serves every size: use it before asking for another size of the face.
    TTF_Font* open(const Face& face, int pixelSize) const;

    // The colour emoji face that draws pictures, at its one size; nullptr
    // (said once in the log) when the machine has none.
    TTF_Font* emoji() const;
    // The emoji face keeps a copy of every glyph it has drawn (some 30 KiB
    // each); a caller that keeps its own copy lets them go.
    void forgetEmojiGlyphs() const;
    // Tests: another emoji font file (a missing one stands for none at all).
    void setEmojiFile(std::string file);
    static bool isEmojiFile(std::string_view file);

    const std::vector<Face>& faces() const {
        settle();
        return faces_;
    }

    // Faces open now (each once, whatever the sizes asked for).
    std::size_t openFaces() const {
        settle();
        return open_.size();
    }

private:
    explicit FontBook(bool background);
    // Waits for a search off the main thread, then says what it found wrong.
    void settle() const;
    // The log; kept for settle() while the search runs off the main thread.
    void say(int level, std::string line) const;  // 0 info, 2 error
    TTF_Font* probe(const Face& face) const;
    void discover();
    void search(const std::vector<std::string>& files);
    bool readCache(const std::filesystem::path& file, const nlohmann::json& stamps);
    void writeCache(const std::filesystem::path& file, const nlohmann::json& stamps) const;
    void reportMissing() const;
    void closeAll() const;

    struct OpenFace {
        TTF_Font* font = nullptr;
        int px = 0;
    };
    std::vector<Face> faces_;                         // every accepted face
    int chosen_[2][kScriptCount];                     // [serif][script] -> index into faces_, -1 none
    Script hanScript_ = Script::Hans;
    mutable std::map<std::size_t, OpenFace> open_;   // by index into faces_
    std::string emojiFile_;
    mutable TTF_Font* emoji_ = nullptr;
    mutable bool emojiTried_ = false;
    mutable std::future<void> finding_;
    mutable bool quiet_ = false;
    mutable std::vector<std::pair<int, std::string>> kept_;
};

}  // namespace desktop
