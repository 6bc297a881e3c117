/*
 * Runs another program on POSIX systems with posix_spawn. Its standard input comes from /dev/null,
 * and its standard output and standard error go into one pipe. That pipe is read until every
 * writer has closed it or the time limit passes. The program runs in a process group of its own,
 * so the whole group can be killed at the end. why_not_runnable is checked before any spawn, and
 * find_on_search_path uses it to try each folder of PATH in turn. FolderTurn holds an flock on the
 * folder's descriptor, and closing that descriptor lets the lock go.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

// The current environment, handed unchanged to each spawned program.
extern char** environ;

namespace zanver::platform {

namespace {

// Owns one file descriptor and closes it when reset or destroyed; -1 means none, so a second reset
// closes nothing.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A posix_spawn object (its file actions, its attributes), set up by `init` and, where that
// worked, undone by `destroy`.
template <class Object, auto init, auto destroy>
class SpawnObject {
public:
    // A failed init leaves ok_ false, so the destructor never undoes an object that was never set
    // up, and run_program reports the run as not started.
    SpawnObject() { ok_ = init(&object_) == 0; }
    ~SpawnObject() {
        if (ok_) destroy(&object_);
    }
    SpawnObject(const SpawnObject&) = delete;
    SpawnObject& operator=(const SpawnObject&) = delete;
    Object* get() { return &object_; }
    bool ok() const { return ok_; }

private:
    Object object_{};
    bool ok_ = false;
};

using SpawnActions =
    SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init, posix_spawn_file_actions_destroy>;
using SpawnAttributes = SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

// A ProgramRun left at its defaults (not_started, exit code -1), with only the reason filled in.
ProgramRun not_started(std::string problem) {
    ProgramRun run;
    run.problem = std::move(problem);
    return run;
}

// A wait status as a shell reports it: a normal exit with 3 gives 3, and death by SIGKILL (9)
// gives 137; a status that is neither gives -1.
int exit_code_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                       std::chrono::milliseconds time_limit) {
    // Checked first, so a missing or unrunnable file is reported with its own reason instead of as
    // a spawn error.
    if (const auto problem = why_not_runnable(program)) return not_started(*problem);
    int ends[2];
    // Close-on-exec, so a program started at the same time by another thread keeps no end
    // of this pipe open.
    if (::pipe2(ends, O_CLOEXEC) != 0) return not_started(std::strerror(errno));
    // From here on, every early return closes both pipe ends and /dev/null through these owners.
    Descriptor reading(ends[0]);
    Descriptor writing(ends[1]);
    Descriptor nothing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (nothing.get() < 0) return not_started(std::strerror(errno));

    SpawnActions actions;
    SpawnAttributes attributes;
    if (!actions.ok() || !attributes.ok()) return not_started("no resources to start it");
    // dup2 leaves close-on-exec off on the descriptor it makes, so the program keeps its standard
    // input, output and error while the originals close at exec.
    posix_spawn_file_actions_adddup2(actions.get(), nothing.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), writing.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), writing.get(), STDERR_FILENO);
    // An empty folder leaves the child in this process's working folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
    // A group of its own, so a script and the programs it starts are stopped together.
    posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    // Group 0 makes the child's own pid its group id, which is why -child below names the whole
    // group.
    posix_spawnattr_setpgroup(attributes.get(), 0);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    // An empty mask, so the child does not inherit signals that are blocked in the calling thread.
    posix_spawnattr_setsigmask(attributes.get(), &no_signals);

    std::vector<char*> argv;
    // argv[0] is the program path as it was given. The strings of program and arguments outlive
    // the spawn, so pointers into them are enough.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int started = posix_spawn(&child, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
    if (started == ENOEXEC) {
        // A script without a "#!" line: the shell runs it, as a shell would.
        static char shell[] = "/bin/sh";
        // With /bin/sh in front, the shell gets the script's path as its first argument and the
        // original arguments after it.
        argv.insert(argv.begin(), shell);
        started = posix_spawn(&child, shell, actions.get(), attributes.get(), argv.data(), environ);
    }
    // The parent's write end must close here, or the read loop would never see end of file once
    // the program exits.
    writing.reset();
    nothing.reset();
    if (started != 0) return not_started(std::strerror(started));

    ProgramRun run;
    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    bool timed_out = false;
    char block[4096];
    // Reads until end of file, a poll or read error, or the deadline. Each poll waits for the time
    // left, capped at 60 s so it fits an int, and the deadline is checked again after each wait.
    // For example, a 90 s limit with no output gives one 60 s wait and then one 30 s wait.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd watched{reading.get(), POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 60'000LL)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        const ssize_t got = ::read(reading.get(), block, sizeof block);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;  // every writer is gone
        run.output.append(block, static_cast<std::size_t>(got));
    }
    // The minus sign sends SIGKILL to the whole group before the child is reaped, so a program
    // that never closed its output stops as well.
    if (timed_out) ::kill(-child, SIGKILL);
    int status = 0;
    // Retries only when a signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // Whatever the program left running in its group goes with it.
    if (!timed_out) ::kill(-child, SIGKILL);
    // After a timeout, exit_code is the status the kill left, which is 137 when SIGKILL ended the
    // program.
    run.ending = timed_out ? ProgramRun::Ending::timed_out : ProgramRun::Ending::exited;
    run.exit_code = exit_code_of(status);
    return run;
}

// stat follows links, so a link to a runnable file passes. A folder is refused with the system's
// text for EISDIR. Anything that is not a regular file, or has no execute permission for this
// user, is refused with the text for EACCES.
std::optional<std::string> why_not_runnable(const std::string& program) {
    struct stat facts {};
    if (::stat(program.c_str(), &facts) != 0) return std::string(std::strerror(errno));
    if (S_ISDIR(facts.st_mode)) return std::string(std::strerror(EISDIR));
    if (!S_ISREG(facts.st_mode) || ::access(program.c_str(), X_OK) != 0) return std::string(std::strerror(EACCES));
    return std::nullopt;
}

// A name holding a slash is already a path and is not searched. Each PATH entry between colons is
// tried in order, and the first runnable match wins. An empty entry stands for the current folder,
// as in "/bin::/usr/bin" or a leading or trailing colon.
std::optional<std::string> find_on_search_path(const std::string& name) {
    const auto path = environment_value("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = path->find(':', from);
        const std::string_view folder =
            std::string_view(*path).substr(from, end == std::string::npos ? std::string::npos : end - from);
        std::string candidate(folder.empty() ? std::string_view(".") : folder);
        candidate.push_back('/');
        candidate.append(name);
        if (!why_not_runnable(candidate)) return candidate;
        if (end == std::string::npos) return std::nullopt;
        from = end + 1;
    }
}

// An empty value counts as unset, so callers need not tell the two apart.
std::optional<std::string> environment_value(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// If the folder cannot be opened, no lock is held. flock blocks until other holders close their
// descriptors, and it is retried when a signal interrupts it.
FolderTurn::FolderTurn(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0) {
            held_ = fd;
            return;
        }
        if (errno != EINTR) break;
    }
    ::close(fd);
}

// Closing the only descriptor lets the flock go.
FolderTurn::~FolderTurn() {
    if (held_ >= 0) ::close(static_cast<int>(held_));
}

}  // namespace zanver::platform
