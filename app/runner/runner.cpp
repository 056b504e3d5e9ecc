/*
 * Runs a scenario line by line: each line is split into words, the command stored under the first
 * word is called, and the outcome becomes an exit code of 0 (passed), 1 (failed expectation) or 2
 * (malformed line). runText first resets the log, settings, locale and, unless the user named a
 * data folder, the store. launch then starts the engine on a file-backed store and a manual clock,
 * which runFrames advances together with the game. Commands share launched_, presets_, soundMark_
 * and openedUrls_, so `pref` must come before the `launch` that is to see its value.
 */
#include "runner/runner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/widgets.h"
#include "runner/ui_commands.h"
#include "startup/startup.h"

namespace runner {

namespace {
// "#N" or "#N/..." at the start of an argument is a path (the N-th child), not a comment.
bool startsChildIndex(const std::string& text, std::size_t i) {
    // Skips the digits after '#'. "#12/ok" and "#3" count as paths, while "#note" and "# 3" stay
    // comments because no digit follows directly, and "#3rd" because a letter ends the digits.
    std::size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j == i + 1) return false;
    return j == text.size() || text[j] == '/' || text[j] == ' ' || text[j] == '\t' || text[j] == '\r';
}
}  // namespace

// Appends to out and quoted in step, so the two must stay the same length: commands index quoted
// with an argument's position. On failure both may already hold the words before the bad one.
bool tokenize(const std::string& text, std::vector<std::string>& out, std::vector<bool>& quoted, std::string& error) {
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // '\r' counts as a blank, so a scenario with CRLF line ends gives the same words as one
        // with plain newlines.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // At the start of a line '#' opens a comment even before a digit, since no command can be
        // a child index. Later in the line "#2" is kept as an argument, so a trailing comment must
        // not begin with a bare number.
        if (c == '#' && (out.empty() || !startsChildIndex(text, i))) break;
        // Quotes only count at the start of a word: ab"c" is one unquoted word with its quote
        // marks kept. An empty "" still yields an argument, which is the only way to pass an empty
        // string.
        if (c == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                // A backslash takes the next character literally, except that \n becomes a
                // newline. A backslash that ends the line is kept as it is, and the word is then
                // reported as unterminated.
                if (d == '\\' && i < text.size()) {
                    char e = text[i++];
                    word += e == 'n' ? '\n' : e;
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) {
                error = "unterminated \"text\"";
                return false;
            }
            out.push_back(word);
            quoted.push_back(true);
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') ++j;
        out.push_back(text.substr(i, j - i));
        quoted.push_back(false);
        i = j;
    }
    return true;
}

Runner::Runner(Options options) : options_(std::move(options)) {
    addBuiltins();
    addUiCommands(*this);
}

Runner::~Runner() {
    // Only a folder this runner made itself is removed. A shared scratchDir belongs to its maker,
    // and a user's dataDir is never stored in tempDir_. The error code overload keeps the
    // destructor from throwing when the removal fails.
    if (!tempDir_.empty() && tempDir_ != options_.scratchDir) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

// Index 0 is the command, so i is also the position a user would count. The message reads args[0],
// which is there because blank lines are skipped before execute.
const std::string& Runner::arg(const Line& l, std::size_t i) {
    if (i >= l.args.size()) throw Malformed{"missing argument " + std::to_string(i) + " to '" + l.args[0] + "'"};
    return l.args[i];
}

// n leaves out the command word but includes the second word of a two-word command: `expect scene
// Menu` needs n = 2.
void Runner::expectArgs(const Line& l, std::size_t n) {
    if (l.args.size() != n + 1)
        throw Malformed{"'" + l.args[0] + "' takes " + std::to_string(n) + " argument(s), got " +
                        std::to_string(l.args.size() - 1)};
}

void Runner::needLaunch(const Runner& r, const Line& l) {
    if (!r.launched()) throw Malformed{"'" + l.args[0] + "' needs 'launch' first"};
}

// Accepts what std::stod reads, so 1e3 is 1000. The used count rejects trailing text such as "5s",
// and isfinite rejects "inf" and "nan", which stod would let through into range checks and casts.
double Runner::number(const Line& l, std::size_t i) {
    const std::string& s = arg(l, i);
    try {
        std::size_t used = 0;
        double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
        return v;
    } catch (...) {
        // Catches stod's own exceptions as well as the one thrown above, so a bad or out-of-range
        // number is reported as a malformed line in one wording.
        throw Malformed{"'" + s + "' is not a number"};
    }
}

// Without a dataDir the result depends on tempDir_, which stays empty until resetStore has run;
// before that the path would be relative to the working directory.
std::filesystem::path Runner::prefsFile() const {
    auto dir = options_.dataDir.empty() ? tempDir_ : options_.dataDir;
    return dir / "prefs.json";
}

namespace {
// A scenario's store is thrown away: unless TMPDIR names a folder, a
// memory-backed one keeps the store's synced writes from waiting on the disk.
std::filesystem::path scratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::error_code ec;
    // An empty TMPDIR is treated like an unset one. Creating a folder inside a directory needs
    // both write and search permission, hence W_OK and X_OK together.
    if ((!tmp || !*tmp) && std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}
}  // namespace

std::filesystem::path makeScratchFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and tmpl
    // holds the real folder name afterwards.
    std::string tmpl = (scratchFolder() / "tailwag-run-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw Failure{"cannot make a temporary data folder"};
    return tmpl;
}

// Leaves an empty store behind, in one of three ways depending on who owns the folder. It runs at
// the start of a scenario without a dataDir and again for each `fresh`. The folder is picked once
// and then reused.
void Runner::resetStore() {
    if (options_.dataDir.empty() && tempDir_.empty())
        tempDir_ = options_.scratchDir.empty() ? makeScratchFolder() : options_.scratchDir;
    // The store in use goes first: its writer must not bring the file back afterwards.
    engine::Preferences::setStore(std::make_unique<engine::MemoryPrefStore>());
    std::error_code ec;
    if (options_.dataDir.empty() && tempDir_ == options_.scratchDir) {
        // A folder other runs used: nothing of theirs stays (the lock file is only a lock).
        auto lock = prefsFile();
        lock += ".lock";
        // The paths are collected before anything is deleted, because changing a directory while
        // iterating over it leaves open which entries the iterator still reports.
        std::vector<std::filesystem::path> old;
        for (std::filesystem::directory_iterator it(tempDir_, ec), end; !ec && it != end; it.increment(ec))
            if (it->path() != lock) old.push_back(it->path());
        for (auto& p : old) std::filesystem::remove_all(p, ec);
    } else if (options_.dataDir.empty()) {
        // In a folder of its own the runner removes just the store file. An error is ignored here,
        // and the usual one is that no file was written yet.
        std::filesystem::remove(prefsFile(), ec);
    } else if (std::filesystem::exists(prefsFile(), ec)) {
        // A folder given by the user may hold a player's progress: keep it aside, never delete it.
        for (int n = 1;; ++n) {
            // Takes the first free suffix: with prefs.json.before-fresh-1 already there, the store
            // becomes prefs.json.before-fresh-2. Earlier copies are thus not overwritten, and a
            // failed rename stops the scenario rather than losing the file.
            auto aside = prefsFile();
            aside += ".before-fresh-" + std::to_string(n);
            if (std::filesystem::exists(aside, ec)) continue;
            std::filesystem::rename(prefsFile(), aside, ec);
            if (ec) throw Failure{"cannot keep " + prefsFile().string() + " aside: " + ec.message()};
            engine::Log::info("runner: kept the store aside as " + aside.string());
            break;
        }
    }
    // Presets given before `fresh` are dropped too, so `pref` lines have to follow it.
    presets_.clear();
}

// Can run several times in a scenario. Order matters: the engine is started first, then the data
// path and link opener are set, so that boot_ finds them ready, and the entry scene is loaded
// last.
void Runner::launch() {
    auto& rt = engine::Runtime::get();
    // The runner keeps its own pointer to this clock because runFrames has to advance it by hand.
    real_ = std::make_shared<engine::ManualClock>();
    startup::Options start;
    start.realClock = real_;
    start.seed = options_.seed;
    // Each launch reads the store from its file, as a new run of the game does.
    start.store = [this] {
        auto store = std::make_unique<engine::FilePrefStore>(prefsFile());
        // Presets go in on top of what the file held, replacing equal keys. The JSON type picks
        // the setter: `pref coins 12` was kept as 12 and becomes an int, `pref coins "12"` was
        // kept with its quotes and becomes a string.
        for (auto& [key, value] : presets_) {
            auto v = nlohmann::json::parse(value);
            if (v.is_string())
                store->setString(key, v.get<std::string>());
            else
                store->setInt(key, v.get<int>());
        }
        // Cleared once used, so a second launch in the same scenario doesn't put the presets back
        // over values the game has changed since.
        presets_.clear();
        return store;
    };
    startup::startEngine(std::move(start));
    engine::App::setPersistentDataPath(prefsFile().parent_path());
    // Sound expectations after a launch count from the start of the played list again.
    soundMark_ = 0;
    // Links are recorded, never opened, in a scenario.
    openedUrls_.clear();
    engine::App::setUrlOpener([this](std::string_view url) {
        openedUrls_.emplace_back(url);
        return true;
    });
    // With no boot function set the entry name is empty, which is reported as a failed start, just
    // like a scene that won't load.
    std::string entry = boot_ ? boot_(*this) : std::string{};
    if (entry.empty() || !rt.loadSceneNow(entry)) throw Failure{"the game could not start (entry scene \"" + entry + "\")"};
    // Set last, so a first launch that throws doesn't leave the runner marked as launched.
    launched_ = true;
}

// Steps the game and the real clock by the same 1/60 s, so both kinds of time agree. It stops
// early once the game asks to quit; the remaining frames are dropped without an error, and `expect
// quit` can then check the request.
void Runner::runFrames(long n) {
    auto& rt = engine::Runtime::get();
    for (long i = 0; i < n && !engine::App::quitRequested(); ++i) {
        rt.frame(kFrame);
        real_->advance(kFrame);
    }
}

// Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s (0.6 of a frame) gives 1, and 0.005 s
// gives none.
void Runner::waitSeconds(double s) { runFrames(std::lround(s / kFrame)); }

namespace {
std::string show(const std::string& s) { return "\"" + s + "\""; }

// About a year of frames: more is a typo, and would not fit the frame counter.
constexpr double kMaxFrames = 60.0 * 60 * 60 * 24 * 365;

}  // namespace

// Two-word names such as "expect scene" are keys of their own, reached through `expect` and
// `wait`. Their handlers get the whole line, so their first operand is args[2]. A name registered
// again later replaces the earlier command.
void Runner::addBuiltins() {
    addCommand("fresh", [](Runner& r, const Line& l) {
        expectArgs(l, 0);
        r.resetStore();
        // The scenario has to launch again before it can step frames, since the store the running
        // game used is gone.
        r.launched_ = false;
    });
    addCommand("pref", [](Runner& r, const Line& l) {
        expectArgs(l, 2);
        // Quotes decide the stored type, not the look of the text. dump() escapes the string, so
        // that launch can parse it back whatever characters it holds.
        if (l.quoted[2]) {
            r.presets_.emplace_back(l.args[1], nlohmann::json(l.args[2]).dump());
        } else {
            double v = number(l, 2);
            if (v != std::floor(v)) throw Malformed{"a stored number must be an integer"};
            // Checked while the value is still a double, because converting one outside the int
            // range is undefined behaviour.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                throw Malformed{"a stored number must fit an int"};
            r.presets_.emplace_back(l.args[1], std::to_string(static_cast<int>(v)));
        }
    });
    addCommand("setting", [](Runner&, const Line& l) {
        expectArgs(l, 2);
        // Wins over assets/settings.json, which every launch reads again.
        engine::Settings::setOverride(l.args[1], l.args[2]);
    });
    addCommand("seed", [](Runner&, const Line& l) {
        expectArgs(l, 1);
        double n = number(l, 1);
        // Numbers are parsed as doubles, which hold each whole number exactly only up to 2^53.
        // Beyond that, neighbouring seeds would run together.
        if (n < 0 || n != std::floor(n) || n > 9007199254740992.0) throw Malformed{"seed takes a whole number up to 2^53"};
        // From here on; a later launch seeds the source again from --seed.
        engine::Random::seed(static_cast<std::uint64_t>(n));
    });
    addCommand("locale", [](Runner& r, const Line& l) {
        expectArgs(l, 1);
        r.locale_ = l.args[1];
        engine::App::setSystemLanguage(engine::App::languageFromLocale(r.locale_));
    });
    addCommand("launch", [](Runner& r, const Line& l) {
        expectArgs(l, 0);
        r.launch();
    });
    addCommand("play", [](Runner& r, const Line& l) {
        // "play FILE": another scenario's path through its level, from after its
        // `level N` line to its first ending dialog expectation, in this game.
        expectArgs(l, 1);
        needLaunch(r, l);
        // The path is taken relative to the scenario that contains the line, not the working
        // directory. A nested `play` is relative to the inner file, because playPath puts that
        // file's name in its lines.
        r.playPath(std::filesystem::path(l.file).parent_path() / l.args[1]);
    });
    addCommand("wait", [this](Runner& r, const Line& l) {
        // `wait WHAT ...` runs a waiting command the game added ("wait ending").
        if (l.args.size() >= 2 && !l.quoted[1]) {
            // For `wait 2` the lookup of "wait 2" finds nothing and the word is read as seconds
            // below. Quoting the word skips the lookup.
            auto it = commands_.find("wait " + l.args[1]);
            if (it != commands_.end()) return it->second(r, l);
        }
        expectArgs(l, 1);
        Runner::needLaunch(r, l);
        double s = number(l, 1);
        if (s < 0) throw Malformed{"cannot wait a negative time"};
        // Compared as a frame count before rounding. The limit is 1,892,160,000 frames, which fits
        // even a 32-bit long, so the conversion in waitSeconds can't overflow.
        if (s / kFrame > kMaxFrames) throw Malformed{"cannot wait that long"};
        r.waitSeconds(s);
    });
    addCommand("frames", [](Runner& r, const Line& l) {
        expectArgs(l, 1);
        Runner::needLaunch(r, l);
        double n = number(l, 1);
        if (n < 0 || n != std::floor(n)) throw Malformed{"frames takes a whole number"};
        if (n > kMaxFrames) throw Malformed{"too many frames"};
        r.runFrames(static_cast<long>(n));
    });
    addCommand("expect", [this](Runner& r, const Line& l) {
        const std::string& what = arg(l, 1);
        auto it = commands_.find("expect " + what);
        // An unknown expectation is a malformed line (exit 2) rather than a failed one (exit 1),
        // so a typo isn't mistaken for a fault of the game.
        if (it == commands_.end()) throw Malformed{"unknown expectation '" + what + "'"};
        it->second(r, l);
    });
    addCommand("expect scene", [](Runner& r, const Line& l) {
        expectArgs(l, 2);
        Runner::needLaunch(r, l);
        const auto& got = engine::Scenes::activeName();
        if (got != l.args[2]) throw Failure{"expected scene " + show(l.args[2]) + ", got " + show(got)};
    });
    addCommand("expect pref", [](Runner&, const Line& l) {
        expectArgs(l, 3);
        const auto& key = l.args[2];
        auto& store = engine::Preferences::store();
        // The key must be known to exist before it->second is read below; find would otherwise
        // give the end iterator.
        if (!store.hasKey(key)) throw Failure{"expected pref " + key + " = " + l.args[3] + ", got no such key"};
        auto it = store.entries().find(key);
        // The type has to match as well as the value: with the int 5 stored, `expect pref k 5`
        // passes and `expect pref k "5"` fails. get_if gives null for the other type, and the
        // message then shows what was really stored.
        if (l.quoted[3]) {
            auto* s = std::get_if<std::string>(&it->second);
            std::string got = s ? show(*s) : std::to_string(std::get<int>(it->second));
            if (!s || *s != l.args[3]) throw Failure{"expected pref " + key + " = " + show(l.args[3]) + ", got " + got};
        } else {
            double want = number(l, 3);
            auto* i = std::get_if<int>(&it->second);
            std::string got = i ? std::to_string(*i) : show(std::get<std::string>(it->second));
            if (!i || *i != want) throw Failure{"expected pref " + key + " = " + l.args[3] + ", got " + got};
        }
    });
    addCommand("expect nopref", [](Runner&, const Line& l) {
        expectArgs(l, 2);
        if (engine::Preferences::hasKey(l.args[2])) throw Failure{"expected no pref " + l.args[2] + ", got one"};
    });
    addCommand("expect map", [](Runner&, const Line& l) {
        expectArgs(l, 4);
        const auto& key = l.args[2];
        auto text = engine::Preferences::getString(key);
        // With exceptions turned off, bad JSON comes back as a discarded value. A missing or
        // broken entry then ends as a failed expectation that shows the stored text.
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            throw Failure{"expected a JSON map under " + key + ", got " + show(text)};
        auto it = j.find(l.args[3]);
        if (it == j.end()) throw Failure{"expected " + key + "[" + l.args[3] + "] = " + l.args[4] + ", got no entry"};
        std::string got = it->dump();
        // Both sides are compared as JSON text. A quoted argument is dumped to get its quotes and
        // escapes; an unquoted one is used as written and must match dump's form, so 1 doesn't
        // equal a stored 1.0.
        std::string want = l.quoted[4] ? nlohmann::json(l.args[4]).dump() : l.args[4];
        if (got != want) throw Failure{"expected " + key + "[" + l.args[3] + "] = " + want + ", got " + got};
    });
    addCommand("expect sound", [](Runner& r, const Line& l) {
        expectArgs(l, 2);
        const auto& played = engine::Audio::played();
        std::string all;
        // Looks only at sounds played since the mark, and the mark then moves to the end whether
        // or not one matched. With "a" and "b" both new, `expect sound a` also uses up "b", and a
        // following `expect sound b` needs a new one.
        for (std::size_t i = r.soundMark_; i < played.size(); ++i) {
            all += (all.empty() ? "" : ", ") + played[i];
            if (played[i] == l.args[2]) {
                r.soundMark_ = played.size();
                return;
            }
        }
        r.soundMark_ = played.size();
        throw Failure{"expected sound " + show(l.args[2]) + ", got " + (all.empty() ? "no sound" : all)};
    });
    addCommand("expect nosound", [](Runner& r, const Line& l) {
        expectArgs(l, 1);
        const auto& played = engine::Audio::played();
        std::string all;
        for (std::size_t i = r.soundMark_; i < played.size(); ++i) all += (all.empty() ? "" : ", ") + played[i];
        r.soundMark_ = played.size();
        if (!all.empty()) throw Failure{"expected no sound, got " + all};
    });
    addCommand("expect music", [](Runner&, const Line& l) {
        expectArgs(l, 2);
        auto playing = engine::Audio::playingMusic();
        std::string all;
        for (auto& m : playing) all += (all.empty() ? "" : ", ") + m;
        if (all.empty()) all = "none";
        // "none" is a reserved word here and asks for silence. Other names pass if they are among
        // the tracks playing, even when further tracks play too.
        const bool ok = l.args[2] == "none" ? playing.empty()
                                            : std::find(playing.begin(), playing.end(), l.args[2]) != playing.end();
        if (!ok) throw Failure{"expected music " + l.args[2] + ", got " + all};
    });
    addCommand("expect log", [](Runner&, const Line& l) {
        expectArgs(l, 2);
        // Searches the whole history, which runText clears at the start, so lines logged by an
        // earlier scenario don't count.
        for (auto& line : engine::Log::history())
            if (line.find(l.args[2]) != std::string::npos) return;
        throw Failure{"expected a log line containing " + show(l.args[2]) + ", got none"};
    });
    addCommand("expect nolog", [](Runner&, const Line& l) {
        expectArgs(l, 2);
        for (auto& line : engine::Log::history())
            if (line.find(l.args[2]) != std::string::npos) throw Failure{"expected no log line containing " + show(l.args[2]) + ", got " + show(line)};
    });
    addCommand("expect url", [](Runner& r, const Line& l) {
        expectArgs(l, 2);
        for (auto& u : r.openedUrls_)
            if (u == l.args[2]) return;
        std::string all;
        for (auto& u : r.openedUrls_) all += (all.empty() ? "" : ", ") + show(u);
        throw Failure{"expected the link " + show(l.args[2]) + " opened, got " + (all.empty() ? "none" : all)};
    });
    addCommand("pressbutton", [](Runner& r, const Line& l) {
        expectArgs(l, 1);
        Runner::needLaunch(r, l);
        const std::string& path = l.args[1];
        auto slash = path.find('/');
        // Without a slash the position is npos and substr returns the whole path, so a lone root
        // name works too.
        std::string head = path.substr(0, slash);
        engine::Object* found = nullptr;
        for (auto& root : engine::Runtime::get().roots()) {
            // Several roots may share a name. A root that lacks the rest of the path doesn't end
            // the search; the next one of that name is tried.
            if (root->isDestroyed() || root->name() != head) continue;
            found = slash == std::string::npos ? root.get() : root->find(path.substr(slash + 1));
            if (found) break;
        }
        auto* button = found ? found->get<engine::PressButton>() : nullptr;
        if (!button) throw Failure{"expected an engine button at " + path + ", got none"};
        if (!found->isActive()) throw Failure{"expected the engine button " + path + " active, got it inactive"};
        button->press();
        // One frame lets the game react to the press before the next line runs.
        r.runFrames(1);
    });
    addCommand("expect quit", [](Runner&, const Line& l) {
        expectArgs(l, 1);
        if (!engine::App::quitRequested()) throw Failure{"expected the game to quit, got it still running"};
    });
}

void Runner::execute(const Line& l) {
    auto it = commands_.find(l.args[0]);
    // Two-word keys are rejected as a first word. Otherwise a quoted "expect scene" would match
    // its key directly and run with its arguments shifted by one.
    if (it == commands_.end() || l.args[0].find(' ') != std::string::npos)
        throw Malformed{"unknown command '" + l.args[0] + "'"};
    it->second(*this, l);
}

// Stops at the first line that fails, so later lines don't run. Messages carry file and line on
// stderr, and only a fully passed scenario is reported on stdout.
int Runner::runText(const std::string& text, const std::string& fileName) {
    engine::Log::setEcho(options_.echoLog);
    engine::Log::clearHistory();
    engine::Settings::clearOverrides();
    // The device language is the same on every machine unless the scenario sets one.
    locale_ = kDefaultLocale;
    engine::App::setSystemLanguage(engine::App::languageFromLocale(locale_));
    // A scenario starts from an empty store, except in a folder the user named:
    // there it starts from the store found (to replay a player's state).
    if (options_.dataDir.empty()) resetStore();
    // However the scenario ends, as at a normal quit, no change stays unwritten.
    struct FlushAtEnd {
        ~FlushAtEnd() { engine::Preferences::sync(); }
    } flushAtEnd;
    // A runner can be given several scenarios in turn; each has to launch for itself even if the
    // last one left a game running.
    launched_ = false;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        Line line{fileName, number, {}, {}};
        std::string err;
        if (!tokenize(raw, line.args, line.quoted, err)) {
            std::cerr << fileName << ":" << number << ": error: " << err << "\n";
            return 2;
        }
        if (line.args.empty()) continue;
        try {
            execute(line);
        } catch (const Failure& f) {
            std::cerr << fileName << ":" << number << ": " << f.message << "\n";
            return 1;
        } catch (const Malformed& m) {
            std::cerr << fileName << ":" << number << ": error: " << m.message << "\n";
            // Other exceptions, such as those from the JSON library or the file system, count as
            // errors of the run (2) and not as failed expectations (1).
            return 2;
        } catch (const std::exception& e) {
            std::cerr << fileName << ":" << number << ": error: " << e.what() << "\n";
            return 2;
        }
    }
    std::cout << fileName << ": passed\n";
    return 0;
}

// Runs in the game already launched, with no reset of store, seed or locale. Lines up to and
// including the one that enters the level are parsed but not executed, as the caller must already
// be in a level.
void Runner::playPath(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Malformed{"cannot read the scenario " + file.string()};
    // Its sound expectations count from where its path begins, as in its own run.
    soundMark_ = engine::Audio::played().size();
    std::string raw;
    int number = 0;
    bool inLevel = false;
    while (std::getline(in, raw)) {
        ++number;
        Line line{file.string(), number, {}, {}};
        std::string err;
        if (!tokenize(raw, line.args, line.quoted, err)) throw Malformed{file.string() + ":" + std::to_string(number) + ": " + err};
        if (line.args.empty()) continue;
        if (!inLevel) {
            // The path starts once the level is entered: a `level N` line or the
            // expectation of its scene (a way in through the main menu).
            inLevel = line.args[0] == "level" || (line.args.size() == 3 && line.args[0] == "expect" &&
                                                  line.args[1] == "scene" && line.args[2].rfind("Level_", 0) == 0);
            continue;
        }
        try {
            execute(line);
        } catch (const Failure& f) {
            // Rethrown as the same type to keep the exit code. runText then puts the outer
            // position in front, so a message names the `play` line first and the failing inner
            // line after it.
            throw Failure{file.string() + ":" + std::to_string(number) + ": " + f.message};
        } catch (const Malformed& m) {
            throw Malformed{file.string() + ":" + std::to_string(number) + ": " + m.message};
        }
        // Tested after execute, so the path ends only once the win or lose expectation has passed.
        if (line.args.size() == 3 && line.args[0] == "expect" && line.args[1] == "dialog" &&
            (line.args[2] == "win" || line.args[2] == "lose"))
            return;
    }
    throw Malformed{file.string() + (inLevel ? ": no ending dialog expectation after its level line" : ": no level line")};
}

int Runner::runFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << file.string() << ": cannot read the scenario\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return runText(ss.str(), file.string());
}

}  // namespace runner
