/*
 * Runs a LanguageTool against real files in a fresh temporary folder for each test and checks what
 * it did by reading the written XML and the log back. A test first puts its input under
 * assets/text, then calls TxtAddXml, which fills entries from text lines, or SetLanguage, which
 * copies texts by entry name. Results go to the out folder beside the assets. The resource root
 * and the log history belong to the whole process and not to a fixture object, so they are set up
 * again before each test.
 */
#include "language_tool.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/log.h"
#include "engine/resources.h"

namespace {

namespace fs = std::filesystem;

// A temporary assets folder with text resources, and an output folder beside it.
class LangTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "langtool-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the writable buffer of tmpl, and dir may
        // take the name only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "assets" / "text");
        engine::Resources::setRoot(dir / "assets");
        engine::Log::setEcho(false);
        engine::Log::clearHistory();
        // The out folder is not created here. The tool makes it on the first write, and tests that
        // need something in it beforehand create it themselves.
        tool.path = dir / "out";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode keeps carriage returns as given. An earlier file of the same name is replaced,
    // and the temporary stream closes at the end of the statement, so the text is on disk before
    // the tool reads it.
    void resource(const std::string& file, const std::string& text) {
        std::ofstream(dir / "assets" / "text" / file, std::ios::binary) << text;
    }
    // Names and texts go in unescaped, so they must already be valid XML. Duplicate names are
    // kept, and `extra` lands in front of the entries.
    static std::string strings(std::initializer_list<std::pair<const char*, const char*>> entries,
                               const std::string& extra = "") {
        std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n" + extra;
        for (auto& [k, v] : entries) s += std::string("  <string name=\"") + k + "\">" + v + "</string>\n";
        return s + "</resources>\n";
    }
    // name -> text of the written document, in order.
    static std::vector<std::pair<std::string, std::string>> read(const fs::path& file) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(file.c_str())) << file;
        std::vector<std::pair<std::string, std::string>> out;
        // Only children named "string" are collected. A document without a resources root gives an
        // empty list, because pugixml returns null nodes that can be walked without harm.
        for (auto s : doc.child("resources").children("string")) out.emplace_back(s.attribute("name").value(), s.text().get());
        return out;
    }
    // Compares whole lines, so a line that merely ends in the wanted text does not count.
    static bool logged(const std::string& line) {
        for (auto& l : engine::Log::history())
            if (l == line) return true;
        return false;
    }

    fs::path dir;
    langtool::LanguageTool tool;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

TEST_F(LangTool, FillsEntriesLineByLine) {
    struct Case {
        const char* what;
        std::string lines;
        Entries want;
    };
    const Case cases[] = {
        {"every line", "一\n二\n三\n四", {{"a", "一"}, {"b", "二"}, {"c", "三"}, {"d", "四"}}},
        {"a blank third line keeps entry 3 and still uses it up", "一\n二\n\n四", {{"a", "一"}, {"b", "二"}, {"c", "C"}, {"d", "四"}}},
        {"carriage returns and spaces are trimmed", "一\r\n  二 \r\n\r\n四\r\n", {{"a", "一"}, {"b", "二"}, {"c", "C"}, {"d", "四"}}},
        {"fewer lines than entries", "一\n二", {{"a", "一"}, {"b", "二"}, {"c", "C"}, {"d", "D"}}},
    };
    // The output of one case is still there when the next one runs. Case two expects "C" for entry
    // c although case one wrote 三, so kept texts must come from the resource and not from the
    // earlier output.
    for (auto& c : cases) {
        resource("Chinese.xml", strings({{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}}));
        resource("Japan.txt", c.lines);
        auto file = tool.TxtAddXml();
        ASSERT_TRUE(file) << c.what;
        EXPECT_EQ(*file, fs::weakly_canonical(dir / "out" / "Chinese.xml")) << c.what;
        EXPECT_EQ(read(*file), c.want) << c.what;
    }
}

// The comment and the other element stand before the entries. If they used up lines, 一 and 二 would
// be gone before entry a was reached.
TEST_F(LangTool, OtherNodesNeitherTakeALineNorUseOneUp) {
    resource("Chinese.xml", strings({{"a", "A"}, {"b", "B"}}, "  <!-- note -->\n  <other>x</other>\n"));
    resource("Japan.txt", "一\n二\n");
    auto file = tool.TxtAddXml();
    ASSERT_TRUE(file);
    EXPECT_EQ(read(*file), (Entries{{"a", "一"}, {"b", "二"}}));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file->c_str(), pugi::parse_default | pugi::parse_comments));
    EXPECT_STREQ(doc.child("resources").child("other").text().get(), "x");
    // The log: the lines, their count, the separator, the child count, one line per entry, the final count.
    EXPECT_TRUE(logged("3"));
    EXPECT_TRUE(logged("..........."));
    // Four children: the comment, the other element and two strings. The three lines above are 一,
    // 二 and the empty piece after the last newline.
    EXPECT_TRUE(logged("4"));
    EXPECT_TRUE(logged(".......0"));
    EXPECT_TRUE(logged(".......1"));
    // Entries are numbered from 0, so two of them end at 1. The final count also ends in 2 but has
    // more dots, and logged() compares whole lines.
    EXPECT_FALSE(logged(".......2"));
    EXPECT_TRUE(logged("......................2"));
}

TEST_F(LangTool, ASecondRunWritesTheSameFileAgain) {
    resource("Chinese.xml", strings({{"a", "A"}}));
    resource("Japan.txt", "一");
    auto first = tool.TxtAddXml();
    auto second = tool.TxtAddXml();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    // A run must leave `path` alone; if it added the file name, the second run would write
    // somewhere else.
    EXPECT_EQ(tool.path, dir / "out");
    std::size_t files = 0;
    for (auto& e : fs::directory_iterator(dir / "out")) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(LangTool, RefusesNamesThatLeaveTheOutputFolder) {
    resource("Chinese.xml", strings({{"a", "A"}}));
    resource("Japan.txt", "一");
    for (auto bad : {"../Chinese", "sub/Chinese", "..", "", "a\\b"}) {
        tool.file_1 = bad;
        EXPECT_FALSE(tool.TxtAddXml()) << bad;
        // The good name is put back so that each call meets just one bad name.
        tool.file_1 = "Chinese";
        tool.file_2 = bad;
        EXPECT_FALSE(tool.SetLanguage()) << bad;
        tool.file_2 = "Japan";
    }
    // This is where "../Chinese" would land when resolved from the out folder.
    EXPECT_FALSE(fs::exists(dir / "Chinese.xml"));
    EXPECT_FALSE(fs::exists(dir / "out" / "sub"));
}

TEST_F(LangTool, RefusesALinkOutOfTheFolder) {
    resource("Chinese.xml", strings({{"a", "A"}}));
    resource("Japan.txt", "一");
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "elsewhere");
    // The link's target does not exist yet, so writing through the link would create it, which the
    // last check would see.
    fs::create_symlink(dir / "elsewhere" / "Chinese.xml", dir / "out" / "Chinese.xml");
    EXPECT_FALSE(tool.TxtAddXml());
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "Chinese.xml"));
}

TEST_F(LangTool, BrokenOrMissingInputWritesNothing) {
    resource("Japan.txt", "一");
    EXPECT_FALSE(tool.TxtAddXml());  // no Chinese resource
    resource("Chinese.xml", "<resources><string name=\"a\">A</strin");
    EXPECT_FALSE(tool.TxtAddXml());
    // Well-formed XML, but the root is not `resources`.
    resource("Chinese.xml", "<strings/>");
    EXPECT_FALSE(tool.TxtAddXml());
    EXPECT_FALSE(fs::exists(dir / "out" / "Chinese.xml"));
}

// The source has a twice and the later 甲2 wins. Entry c has no source text and keeps "C", and the
// order is that of the target.
TEST_F(LangTool, SetLanguageCopiesByNameIntoTheTargetsOwnFile) {
    resource("Chinese.xml", strings({{"a", "甲"}, {"b", "乙"}, {"a", "甲2"}}));
    resource("Japan.xml", strings({{"a", "A"}, {"c", "C"}, {"b", "B"}}));
    auto file = tool.SetLanguage();
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, fs::weakly_canonical(dir / "out" / "Japan.xml"));
    EXPECT_EQ(read(*file), (Entries{{"a", "甲2"}, {"c", "C"}, {"b", "乙"}}));
    EXPECT_FALSE(fs::exists(dir / "out" / "Chinese.xml"));
}

TEST_F(LangTool, ReadTextJoinsEveryEntry) {
    resource("Chinese.xml", strings({{"a", "甲"}, {"b", "乙"}}));
    EXPECT_EQ(tool.ReadText(), "甲\n乙\n");
}

// Trimming has to go by whole characters: U+3000 is the bytes E3 80 80 and こ is E3 81 93, so
// cutting single bytes could damage a neighbour.
TEST_F(LangTool, TrimsUnicodeWhiteSpace) {
    const std::pair<std::string, std::string> cases[] = {
        {"\u3000\u3000", ""},                       // a line of full-width spaces is blank
        {"\u3000こんにちは\u3000", "こんにちは"},
        {"\u00a0 a b\u2003\r", "a b"},
        {"\ufeff한국어", "한국어"},
        {"中\u3000文", "中\u3000文"},               // inside a line it stays
        {" \t\r", ""},
        {"é", "é"},
    };
    for (auto& [in, want] : cases) EXPECT_EQ(langtool::LanguageTool::trim(in), want) << in;
    // The first line is blank after trimming, so a keeps "A", but the line is used up and 二 goes
    // to b.
    resource("Chinese.xml", strings({{"a", "A"}, {"b", "B"}}));
    resource("Japan.txt", "\u3000\u3000\n二\n");
    auto out = tool.TxtAddXml();
    ASSERT_TRUE(out);
    EXPECT_EQ(read(*out), (Entries{{"a", "A"}, {"b", "二"}}));
}

TEST_F(LangTool, AFileNameTooLongIsAnErrorNotACrash) {
    resource("Japan.txt", "一");
    // Both calls use file_1, so the one long name has to stop either of them.
    tool.file_1 = std::string(300, 'x');
    EXPECT_FALSE(tool.TxtAddXml());
    EXPECT_FALSE(tool.SetLanguage());
    bool said = false;
    for (auto& l : engine::Log::history()) said = said || l.find("longer than 255 bytes") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(LangTool, WritesByRenameNeverThroughAHardLink) {
    resource("Chinese.xml", strings({{"a", "A"}}));
    resource("Japan.txt", "一");
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "elsewhere");
    { std::ofstream(dir / "elsewhere" / "keep.xml") << "outside"; }
    // Both names now share one file. Opening out/Chinese.xml and truncating it would change
    // keep.xml too, while a rename only replaces the directory entry in out.
    fs::create_hard_link(dir / "elsewhere" / "keep.xml", dir / "out" / "Chinese.xml");
    auto out = tool.TxtAddXml();
    ASSERT_TRUE(out);
    EXPECT_EQ(read(*out), (Entries{{"a", "一"}}));
    std::ifstream in(dir / "elsewhere" / "keep.xml");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "outside");
    // Nothing but the result is left in the folder.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir / "out")) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(LangTool, AnUnwritableFolderIsAnError) {
    resource("Chinese.xml", strings({{"a", "A"}}));
    resource("Japan.txt", "一");
    { std::ofstream(dir / "blocker") << "a file where the folder should be"; }
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user running the test has.
    tool.path = dir / "blocker" / "out";
    EXPECT_FALSE(tool.TxtAddXml());
}

}  // namespace
