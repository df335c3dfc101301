/*
 * Plays the balance runs in parallel and turns their attempts into files and a summary. The parent
 * forks one child per seed, and the child writes each attempt as text lines into its own pipe. The
 * parent polls the pipes, cuts what arrives into lines and gathers reports and errors until each
 * child has ended. Only then does it sort the attempts, build the tables, check the goals and
 * write the files. Parent and child share no memory after the fork, so whatever the parent should
 * know has to travel through the pipe or the exit code.
 */
#include "app/sim/balance_lab.h"

#include "app/sim/attempt_session.h"
#include "app/sim/balance_tables.h"
#include "platform/log.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace app::sim {

namespace fs = std::filesystem;

namespace {

/// One run, played in a child process: its attempts reach the parent as lines on a pipe,
/// "R <game seconds> <report JSON>" per attempt and "E <text>" per unexpected error line.
struct Worker {
    pid_t pid = -1;
    // The read end of the run's pipe; the parent closes it once the run has ended.
    int fd = -1;
    uint64_t seed = 0;
    // Bytes received after the last newline, kept until the rest of their line arrives.
    std::string pending;
    // Set when a report line could not be parsed; the run then counts as failed even if its
    // process exits with 0.
    bool failed = false;
};

// A write may take only part of the text, so this loops over the remainder, and tries again when a
// signal interrupts it. False means that the rest could not be written.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The parent splits the stream at newlines, so a message with a newline inside would lose its
// tail: the second part would have no "E " in front and be ignored.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

/// The child's whole life: the run on a fresh data folder, then exit without the parent's
/// clean-up (the child shares its stdio buffers and its test runner, if any).
[[noreturn]] void PlayRun(uint64_t seed, const BalanceOptions& options, int fd) {
    platform::Log::SetQuiet(true);
    // mkdtemp fills in the six X's in place, so after the call the string holds the real folder
    // name.
    std::string folder = (fs::temp_directory_path() / "lootwave-balance-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        WriteAll(fd, fmt::format("E seed {}: no data folder: {}\n", seed, std::strerror(errno)));
        ::_exit(3);
    }
    RunConfig run;
    run.seed = seed;
    run.dataDir = folder;
    int code = 0;
    // The attempts of a run are played in order on the same data folder; only another run gets
    // another folder.
    for (int attempt = 1; attempt <= options.attempts; ++attempt) {
        platform::Log::Capture log;
        Replay replay;
        const bool record = !options.recordLostDir.empty();
        const SessionAttempt played = PlaySessionAttempt(run, attempt, record ? &replay : nullptr);
        std::string lines;
        for (const platform::LogLine& line : log.lines())
            if (line.level == platform::LogLevel::Error && !ExpectedRunError(line))
                lines +=
                    fmt::format("E seed {} attempt {}: {}\n", seed, attempt, OneLine(line.text));
        if (record && !played.report.won) {
            std::string error;
            const fs::path file = fs::path(options.recordLostDir) / ReplayFileName(seed, attempt);
            if (!WriteReplay(replay, file.string(), error)) lines += "E " + OneLine(error) + "\n";
        }
        // The error lines of an attempt go out ahead of its report, in one text. The report has to
        // stay on a single line, since a newline ends the record for the parent.
        lines += fmt::format("R {:.3f} {}\n", played.gameSeconds,
                             FormatReport(played.report, ReportFormat::Json));
        // Without a reader there is no use in playing on; the exit code 4 marks the run as failed.
        if (!WriteAll(fd, lines)) {
            code = 4;
            break;
        }
    }
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the run.
    std::error_code ec;
    fs::remove_all(folder, ec);
    ::close(fd);
    ::_exit(code);
}

// Shows how many attempts are in: a bar redrawn in place on a terminal, else one line per tenth.
// With a null stream it prints nothing, but still serves as the clock of the whole lab.
class Progress {
public:
    Progress(std::FILE* out, int total)
        : out_(out), total_(total), terminal_(out && isatty(fileno(out))) {}

    void Update(int done) {
        if (!out_) return;
        const double elapsed = Seconds();
        const double rate = elapsed > 0 ? done / elapsed : 0;
        if (terminal_) {
            // Redraws at most five times a second, but lets the full bar through whatever the
            // time. As shownAt_ starts at -1, the first call draws at once.
            if (elapsed - shownAt_ < 0.2 && done < total_) return;
            shownAt_ = elapsed;
            constexpr int kWidth = 30;
            // Integer division rounds down: 45 of 60 attempts fill 22 of the 30 cells.
            const int filled = total_ > 0 ? done * kWidth / total_ : kWidth;
            const double left = rate > 0 ? (total_ - done) / rate : 0;
            std::fprintf(out_, "\r[%s%s] %d/%d attempts  %.1f/s  %d:%02d left ",
                         std::string(static_cast<size_t>(filled), '#').c_str(),
                         std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done,
                         total_, rate, static_cast<int>(left) / 60, static_cast<int>(left) % 60);
            if (done == total_) std::fprintf(out_, "\n");
        } else {
            // With 37 of 120 attempts done, tenth is 3 and the line says 30%. A jump over several
            // tenths prints one line, and 0% prints none.
            const int tenth = total_ > 0 ? done * 10 / total_ : 10;
            if (tenth <= tenthShown_) return;
            tenthShown_ = tenth;
            std::fprintf(out_, "balance: %d%% (%d/%d attempts, %.1f/s)\n", tenth * 10, done, total_,
                         rate);
        }
        std::fflush(out_);
    }
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::FILE* out_;
    int total_;
    bool terminal_;
    double shownAt_ = -1;
    int tenthShown_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int RunBalance(const BalanceOptions& options, std::FILE* progressOut) {
    std::error_code ec;
    // An empty recordLostDir means that no replays are kept, so there is nothing to create.
    for (const std::string& dir : {options.outDir, options.recordLostDir}) {
        if (dir.empty()) continue;
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "lootwave balance: cannot make %s: %s\n", dir.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one job.
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int total = options.seeds * options.attempts;
    Progress progress(progressOut, total);
    std::vector<LabAttempt> attempts;
    std::vector<std::string> errors;
    std::vector<uint64_t> failedRuns;
    double gameSeconds = 0;
    std::vector<Worker> workers;
    uint64_t nextSeed = 1;
    std::fflush(nullptr);  // nothing buffered is written twice by the children

    // Takes one line without its newline. In "R 61.250 {...}" the second space is at index 8, so
    // the seconds are the 6 characters from index 2 and the JSON starts at index 9.
    auto take = [&](Worker& w, std::string_view line) {
        if (line.rfind("R ", 0) == 0) {
            const size_t space = line.find(' ', 2);
            const std::optional<AttemptReport> report =
                space == std::string_view::npos ? std::nullopt
                                                : ParseReportJson(line.substr(space + 1));
            if (!report) {
                w.failed = true;
                return;
            }
            gameSeconds += std::strtod(std::string(line.substr(2, space - 2)).c_str(), nullptr);
            attempts.push_back({w.seed, *report});
        } else if (line.rfind("E ", 0) == 0) {
            errors.emplace_back(line.substr(2));
        }
    };

    // Goes on until the last seed has been started and the last worker has been reaped.
    while (nextSeed <= static_cast<uint64_t>(options.seeds) || !workers.empty()) {
        // Fills the free slots: with 8 jobs and 20 seeds the first pass starts 8 runs, and later
        // passes replace those that ended.
        while (static_cast<int>(workers.size()) < jobs &&
               nextSeed <= static_cast<uint64_t>(options.seeds)) {
            int fds[2];
            if (::pipe(fds) != 0) {
                std::fprintf(stderr, "lootwave balance: no pipe: %s\n", std::strerror(errno));
                return 1;
            }
            const uint64_t seed = nextSeed++;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                // The child inherits the read ends of its siblings' pipes. Kept open, they would
                // stop a sibling from noticing that the parent has gone.
                for (const Worker& other : workers) ::close(other.fd);
                PlayRun(seed, options, fds[1]);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                std::fprintf(stderr, "lootwave balance: cannot start a run: %s\n",
                             std::strerror(errno));
                return 1;
            }
            workers.push_back({pid, fds[0], seed, {}, false});
        }
        // Built anew on each pass, so that polls[i] belongs to workers[i]; workers are removed
        // only after the loop that relies on this.
        std::vector<pollfd> polls;
        for (const Worker& w : workers) polls.push_back({w.fd, POLLIN, 0});
        // The timeout of 250 ms keeps the progress moving while no run has anything to say.
        if (::poll(polls.data(), polls.size(), 250) < 0 && errno != EINTR) {
            std::fprintf(stderr, "lootwave balance: poll: %s\n", std::strerror(errno));
            return 1;
        }
        std::vector<size_t> finished;
        for (size_t i = 0; i < workers.size(); ++i) {
            Worker& w = workers[i];
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Zero is the end of the stream. It can come only because the parent closed its own
            // copy of the write end right after the fork, before any later child could inherit it.
            if (n <= 0) {
                finished.push_back(i);
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = w.pending.find('\n')) != std::string::npos) {
                // The view points into pending, so take has to be done with it before the erase.
                take(w, std::string_view(w.pending).substr(0, end));
                w.pending.erase(0, end + 1);
            }
        }
        // Back to front, so that erasing one worker leaves the smaller indices valid: of 1 and 3,
        // 3 goes first.
        for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
            Worker& w = workers[*it];
            ::close(w.fd);
            int status = 0;
            ::waitpid(w.pid, &status, 0);
            // A run fails on an unreadable report, on death by a signal or on a non-zero exit
            // code, which has a meaning only after a normal exit.
            if (w.failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                failedRuns.push_back(w.seed);
            workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(*it));
        }
        progress.Update(static_cast<int>(attempts.size()));
    }
    const double wall = progress.Seconds();

    // Attempts arrive in an order that depends on timing; sorting them makes the tables
    // independent of the number of jobs.
    const std::vector<LabAttempt> sorted = SortedAttempts(std::move(attempts));
    const std::vector<LevelRow> rows = LevelTable(sorted);
    const BalanceGoals goals;
    const std::vector<GoalCheck> checks = CheckGoals(sorted, rows, goals);
    const fs::path out(options.outDir);
    std::string goalsText;
    for (const GoalCheck& c : checks)
        goalsText += fmt::format("{}  {}: {}\n", c.met ? "met   " : "MISSED", c.name, c.measured);
    const std::string title =
        fmt::format("LootWave balance: {} runs x {} attempts", options.seeds, options.attempts);
    const bool written = WriteFile(out / "attempts.csv", AttemptsCsv(sorted)) &&
                         WriteFile(out / "levels.csv", LevelsCsv(rows)) &&
                         WriteFile(out / "balance.svg", BalanceSvg(rows, goals, title)) &&
                         WriteFile(out / "goals.txt", goalsText);
    if (!written) {
        std::fprintf(stderr, "lootwave balance: cannot write into %s\n", options.outDir.c_str());
        return 1;
    }
    if (!errors.empty())
        WriteFile(out / "errors.txt", fmt::format("{}\n", fmt::join(errors, "\n")));

    std::printf("%s", goalsText.c_str());
    // The speed per job divides by the runs when they are fewer than the jobs: 4 runs on 16 jobs
    // never use more than 4.
    std::printf(
        "%zu attempts of %d runs in %.1f s (%.1f attempts/s, %d jobs); %.0f game seconds, %.0fx "
        "real time (%.0fx per job)\n",
        sorted.size(), options.seeds, wall, wall > 0 ? sorted.size() / wall : 0.0, jobs,
        gameSeconds, wall > 0 ? gameSeconds / wall : 0.0,
        wall > 0 ? gameSeconds / wall / std::min(jobs, options.seeds) : 0.0);
    std::printf("wrote %s/attempts.csv, levels.csv, balance.svg, goals.txt\n",
                options.outDir.c_str());
    if (!errors.empty())
        std::printf("%zu unexpected error lines: see %s/errors.txt\n", errors.size(),
                    options.outDir.c_str());
    std::sort(failedRuns.begin(), failedRuns.end());
    for (uint64_t seed : failedRuns)
        std::printf("the run of seed %llu failed\n", static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    // A missed goal does not change the exit code; only error lines and failed runs do.
    return errors.empty() && failedRuns.empty() ? 0 : 1;
}

}  // namespace app::sim
