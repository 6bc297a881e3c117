/*
 * Runs a program as a child process, with standard input read from a file and stdout and stderr
 * each sent through a pipe, and returns both texts with the exit status. `run` builds every
 * argument before `fork`. The child sets up its streams, folder and optional limits, then calls
 * `execv`. If setup fails it exits with 126, and if `execv` fails it exits with 127. The parent
 * reads both pipes to their end before it reaps the child.
 */
#include "tests/cli/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace zanver::test {

namespace {

// The error code is read from errno at the time of the throw, so this must be called straight
// after the failing call.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// A pipe whose ends close with it.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() {
        // With O_CLOEXEC the child loses these ends at exec. The copies that dup2 makes on 0, 1
        // and 2 do not carry the flag, so only the standard streams survive into the program.
        if (::pipe2(ends, O_CLOEXEC) != 0) fail("pipe2");
    }
    ~Pipe() {
        for (int end : ends)
            if (end >= 0) ::close(end);
    }
    void close_write() {
        ::close(ends[1]);
        // Marking the end as -1 stops the destructor from closing it a second time.
        ends[1] = -1;
    }
};

// Drains both pipes at once, so a child filling one of them never blocks.
void collect(Pipe& out_pipe, Pipe& err_pipe, std::string& out, std::string& err) {
    std::array<pollfd, 2> fds{{{out_pipe.ends[0], POLLIN, 0}, {err_pipe.ends[0], POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&out, &err};
    int open_count = 2;
    char chunk[4096];
    while (open_count > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            fail("poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // An fd set to -1 after its stream ends is skipped here, and poll ignores negative
            // fds.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                sinks[i]->append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // A read of 0 means end of file. Any error other than EINTR also ends this stream.
                // After EINTR the stream stays open and the next poll tries again.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

ProcessResult run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& working_folder, const std::filesystem::path& input,
                  std::size_t address_space_limit, std::size_t file_size_limit) {
    // Everything the child needs is built before fork: after it only exec-safe calls run.
    const std::string input_text = input.string();
    const std::string program_text = program.string();
    const std::string folder_text = working_folder.string();
    std::vector<std::string> texts{program_text};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    // The soft and hard limits are equal, so the child cannot raise them again.
    const rlimit memory_limit{address_space_limit, address_space_limit};
    const rlimit size_limit{file_size_limit, file_size_limit};

    Pipe out_pipe, err_pipe;
    const pid_t child = ::fork();
    if (child < 0) fail("fork");
    if (child == 0) {
        const int input_file = ::open(input_text.c_str(), O_RDONLY);
        if (input_file < 0 || ::dup2(input_file, 0) < 0 || ::dup2(out_pipe.ends[1], 1) < 0 ||
            ::dup2(err_pipe.ends[1], 2) < 0 || ::chdir(folder_text.c_str()) != 0)
            ::_exit(126);
        if (address_space_limit != 0 && ::setrlimit(RLIMIT_AS, &memory_limit) != 0) ::_exit(126);
        // SIGXFSZ is ignored so that a write past the cap fails with EFBIG instead of killing the
        // child.
        if (file_size_limit != 0 &&
            (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &size_limit) != 0))
            ::_exit(126);
        ::execv(program_text.c_str(), argv.data());
        ::_exit(127);
    }
    // Until the parent closes its own write ends, neither pipe can reach end of file, and collect
    // would never return.
    out_pipe.close_write();
    err_pipe.close_write();

    ProcessResult result;
    // Draining comes before waitpid because a child blocked on a full pipe would never end.
    collect(out_pipe, err_pipe, result.out, result.err);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) fail("waitpid");
    // If the status shows neither a normal exit nor a signal, exit_status keeps its default of -1.
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exit_status = 128 + WTERMSIG(status);
    return result;
}

}  // namespace

ProcessResult run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          const std::filesystem::path& working_folder, std::size_t address_space_limit,
                          std::size_t file_size_limit) {
    return run(program, arguments, working_folder, "/dev/null", address_space_limit, file_size_limit);
}

ProcessResult run_process_with_input(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                     const std::filesystem::path& working_folder, const std::filesystem::path& input) {
    // A relative input is found where the shell would look: in the working folder.
    return run(program, arguments, working_folder, working_folder / input, 0, 0);
}

}  // namespace zanver::test
