// Process-level figures of the windowed game, each taken side by side with a
// floor program in the same run.
//
//   tailwag_measure start N [--fresh-cache] -- CMD ARGS... [-- CMD ARGS...]...
//       Runs the commands in turn, N rounds; for each, the median time from
//       exec to its "first frame presented" line on stderr. With --fresh-cache
//       every run has an empty cache folder (XDG_CACHE_HOME) of its own, as on
//       a first launch: the game looks for its fonts again.
//   tailwag_measure idle SETTLE SECONDS -- CMD ARGS... [-- CMD ARGS...]...
//       Starts each command, waits SETTLE seconds, then gives its CPU use
//       over SECONDS (percent of one core) and its peak resident memory.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
using Cmd = std::vector<std::string>;

// The steady clock is not moved by changes to the system time, so differences between two calls
// hold; a single value means nothing by itself.
double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Set: each run's own empty cache folder is made under it.
std::string freshCacheRoot;
int runs = 0;

pid_t spawn(const Cmd& cmd, int* errFd) {
    int fds[2] = {-1, -1};
    if (errFd && ::pipe(fds) != 0) return -1;
    std::string cache;
    if (!freshCacheRoot.empty()) {
        cache = freshCacheRoot + "/run-" + std::to_string(++runs);
        std::filesystem::create_directories(cache);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!cache.empty()) ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(errFd ? fds[1] : null, 2);
        std::vector<char*> argv;
        for (auto& a : cmd) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (errFd) {
        ::close(fds[1]);
        *errFd = fds[0];
    }
    return pid;
}

// Reads the kernel's high-water mark of resident memory, so it has to be called while the process
// is still running; -1 when the line is not found.
long peakKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// User plus system time used so far, or -1 when the stat line cannot be read.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may hold spaces or a ')' itself,
    // so the split starts after the last ')'.
    auto close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // i follows the field numbers of /proc/PID/stat, where 3 is the first field after the name and
    // 14 and 15 are the user and system ticks. With 100 ticks a second, 150 and 50 give 2.0 s.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void stop(pid_t pid, int fd) {
    ::kill(pid, SIGTERM);
    // Reading until end of file keeps a child that still writes from blocking on a full pipe,
    // which would hold up the waitpid below.
    if (fd >= 0) {
        char buf[4096];
        while (::read(fd, buf, sizeof buf) > 0) {
        }
        ::close(fd);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Seconds from exec to the line, or a negative number.
double timeToFirstFrame(const Cmd& cmd) {
    int fd = -1;
    // Taken before the fork, so process creation and exec are part of the figure.
    const double t0 = now();
    const pid_t pid = spawn(cmd, &fd);
    if (pid < 0) return -1;
    std::string seen;
    double t = -1;
    char buf[4096];
    while (now() - t0 < 30) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // End of file before the line means the program ended early; t stays -1 and the caller
        // leaves the run out.
        if (n <= 0) break;
        // One read may end in the middle of the line, so the search runs over all the text
        // gathered so far.
        seen.append(buf, static_cast<std::size_t>(n));
        if (seen.find("first frame presented") != std::string::npos) {
            t = now() - t0;
            break;
        }
    }
    stop(pid, fd);
    return t;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 10, 20, 40, 50
// gives 30.
double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string joined(const Cmd& c) {
    std::string s;
    for (auto& a : c) s += (s.empty() ? "" : " ") + a;
    return s;
}

int usage() {
    std::fprintf(stderr,
                 "usage: tailwag_measure start N [--fresh-cache] -- CMD... [-- CMD...]...\n"
                 "       tailwag_measure idle SETTLE SECONDS -- CMD... [-- CMD...]...\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string mode = argv[1];
    int i = 2;
    std::vector<double> numbers;
    bool freshCache = false;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--fresh-cache") == 0) freshCache = true;
        else numbers.push_back(std::atof(argv[i]));
    }
    std::vector<Cmd> cmds;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) cmds.emplace_back();
        else if (!cmds.empty()) cmds.back().emplace_back(argv[i]);
    }
    std::erase_if(cmds, [](const Cmd& c) { return c.empty(); });
    if (cmds.empty()) return usage();

    if (freshCache) {
        char dir[] = "/tmp/tailwag-measure-XXXXXX";
        if (!::mkdtemp(dir)) return usage();
        freshCacheRoot = dir;
    }
    struct RemoveCaches {
        ~RemoveCaches() {
            std::error_code e;
            if (!freshCacheRoot.empty()) std::filesystem::remove_all(freshCacheRoot, e);
        }
    } removeCaches;
    if (mode == "start" && numbers.size() == 1) {
        const int rounds = std::max(1, static_cast<int>(numbers[0]));
        std::vector<std::vector<double>> times(cmds.size());
        for (int r = 0; r < rounds; ++r)
            for (std::size_t c = 0; c < cmds.size(); ++c) {
                double t = timeToFirstFrame(cmds[c]);
                if (t >= 0) times[c].push_back(t);
            }
        const double base = median(times[0]);
        for (std::size_t c = 0; c < cmds.size(); ++c) {
            const double m = median(times[c]);
            std::printf("%8.1f ms  %5.2fx  (%zu of %d runs)  %s\n", m * 1000, m / base, times[c].size(), rounds,
                        joined(cmds[c]).c_str());
        }
        return 0;
    }
    if (mode == "idle" && numbers.size() == 2) {
        for (auto& cmd : cmds) {
            const pid_t pid = spawn(cmd, nullptr);
            std::this_thread::sleep_for(std::chrono::duration<double>(numbers[0]));
            const double c0 = cpuSeconds(pid), t0 = now();
            std::this_thread::sleep_for(std::chrono::duration<double>(numbers[1]));
            const double c1 = cpuSeconds(pid), t1 = now();
            const long peak = peakKiB(pid);
            stop(pid, -1);
            std::printf("%6.2f %% of a core  peak %6.1f MiB  %s\n", 100 * (c1 - c0) / (t1 - t0),
                        static_cast<double>(peak) / 1024, joined(cmd).c_str());
        }
        return 0;
    }
    return usage();
}
