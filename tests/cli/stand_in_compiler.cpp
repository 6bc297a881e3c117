// A stand-in for the SSL compiler, for zanverc's tests: it takes the compiler's command line,
// prints what the compiler prints in the compiler's forms, on standard output only, and ends
// with its exit statuses, so the tests need no compiler of their own.
//   stand_in_compiler {switches} FILE [-o OUTPUT]
// Switches: -q (no waiting for a key after an error), -l (no banner), -p (preprocess:
// #include "NAME" lines are read, relative to the current folder), -n, -s, -d, -O<n>,
// -I<folder> (a further folder for includes). FILE must be a bare name in the current
// folder. What it reports, by the words in the compiled text (its includes too):
//   the word in STAND_IN_ERROR_WORD (default BROKEN): an error on that line, the column one
//     token after it, as the compiler places it;
//   NOPLACE_ERROR: an error without a place; WARN_HERE: a warning on that line;
//   HANG_HERE: it never ends.
// STAND_IN_DELAY_MS makes it take that long; while it runs it holds a file
// "stand-in.busy" in the current folder, and a second one running there at the same time
// fails. The .int holds "INT" and then the compiled text; a failed compile deletes it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

namespace fs = std::filesystem;

// A name as the file system takes it: UTF-8 text (on Windows the command line is read wide
// and kept as UTF-8, so names in any script reach the files).
fs::path as_path(const std::string& name) { return fs::path(std::u8string(name.begin(), name.end())); }

std::vector<std::string> arguments_of(int argc, char** argv) {
    std::vector<std::string> arguments;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; i < count; ++i) {
        const std::u8string text = fs::path(wide[i]).u8string();
        arguments.emplace_back(text.begin(), text.end());
    }
    LocalFree(wide);
#else
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
#endif
    return arguments;
}

std::string read_file(const fs::path& path, bool& found) {
    found = false;
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The pieces one after the other.
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

void say(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

std::string environment(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? value : otherwise;
}

struct Failure {
    std::string report;  // the compiler's line, with its line break
};

// One file's lines, its includes read in place when preprocessing; the first report
// found ends the reading.
struct Reader {
    bool preprocess = false;
    std::vector<fs::path> include_folders;
    std::string error_word = environment("STAND_IN_ERROR_WORD", "BROKEN");
    std::string text;  // what is compiled
    std::string warnings;
    bool preprocessor_error = false;

    bool read(const std::string& name, const std::string& bytes, int depth, std::string& error) {
        const std::vector<std::string> lines = lines_of(bytes);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string number = std::to_string(i + 1);
            if (preprocess && line.rfind("#include \"", 0) == 0) {
                const std::size_t close = line.find('"', 10);
                std::string included = line.substr(10, close == std::string::npos ? std::string::npos : close - 10);
                std::string relative = included;
#ifndef _WIN32
                for (char& c : relative)
                    if (c == '\\') c = '/';
#endif
                bool found = false;
                std::string header = read_file(as_path(relative), found);
                for (std::size_t f = 0; !found && f < include_folders.size(); ++f)
                    header = read_file(include_folders[f] / as_path(relative), found);
                if (!found || depth > 8) {
                    error = joined({"[Error] <", name, ">:", number, ": Can't open include file \"", included,
                                    "\"\r\n    ", line, "\r\n"});
                    preprocessor_error = true;
                    return false;
                }
                if (!read(included, header, depth + 1, error)) return false;
                continue;
            }
            if (const std::size_t at = line.find(error_word); !error_word.empty() && at != std::string::npos) {
                error = joined({"[Error] <", name, ">:", number, ":", std::to_string(at + error_word.size() + 2),
                                ": Expecting top-level statement near ", error_word, "\n"});
                return false;
            }
            if (line.find("NOPLACE_ERROR") != std::string::npos) {
                error = "[Error] <none>:-1: Error during code generation: nothing to generate\n";
                return false;
            }
            if (const std::size_t at = line.find("WARN_HERE"); at != std::string::npos)
                warnings += joined(
                    {"[Warning] <", name, ">:", number, ":", std::to_string(at + 1), ": Unused variable here\n"});
            if (line.find("HANG_HERE") != std::string::npos)
                for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
            text += line;
            text += '\n';
        }
        return true;
    }
};

}  // namespace

int main(int argc, char** argv_bytes) {
    const std::vector<std::string> argv = arguments_of(argc, argv_bytes);
    argc = static_cast<int>(argv.size());
    bool quiet = false;
    bool logo = true;
    Reader reader;
    int at = 1;
    for (; at < argc && argv[at][0] == '-'; ++at) {
        const std::string& option = argv[at];
        switch (option.size() > 1 ? option[1] : ' ') {
        case 'q': quiet = true; break;
        case 'l': logo = false; break;
        case 'p': reader.preprocess = true; break;
        case 'I': reader.include_folders.push_back(as_path(option.substr(2))); break;
        case 'n':
        case 's':
        case 'd':
        case 'O': break;
        default: say(std::string("Unknown option ") + (option.size() > 1 ? option[1] : ' ') + "\n");
        }
    }
    if (logo) say("Startrek scripting language compiler (stand-in)\n\n");
    if (at >= argc) {
        say("Usage: compile {switches} filename [-o outputname] [filename [..]]\n");
        return 1;
    }
    const std::string& file = argv[at];
    std::string output;
    if (at + 2 < argc && argv[at + 1] == "-o") {
        output = argv[at + 2];
    } else {
        output = file.substr(0, file.rfind('.')) + ".int";
    }
    if (file.find_first_of("/\\") != std::string::npos) {
        say("Couldn't find file " + file + "\n");
        return 255;
    }
    bool found = false;
    const std::string bytes = read_file(as_path(file), found);
    if (!found) {
        say("Warning: " + file + " not found\n");
        return 0;
    }

    // Two at once in one folder clash, as the compiler's temporary files do.
    const fs::path busy = "stand-in.busy";
    if (fs::exists(busy)) {
        say("[Error] <none>:-1: Error during code generation: another compile runs in this folder\n");
        return 1;
    }
    { std::ofstream(busy) << "busy"; }
    struct Idle {
        fs::path path;
        ~Idle() {
            std::error_code error;
            fs::remove(path, error);
        }
    } idle{busy};
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(environment("STAND_IN_DELAY_MS", "0").c_str())));

    // The compiler's own temporary file, removed when it ends by itself.
    const fs::path temporary = std::to_string(std::rand() % 90000 + 10000) + "_6b8b4567.tmp";
    { std::ofstream(temporary) << bytes; }
    struct Removed {
        fs::path path;
        ~Removed() {
            std::error_code error;
            fs::remove(path, error);
        }
    } removed{temporary};

    say("Compiling " + file + "\n");
    if (reader.preprocess && bytes.find("\r\n") != std::string::npos)
        say("[Warning] <" + file + ">:1: Converted [CR+LF] to [LF]\r\n");
    std::string error;
    const bool read = reader.read(file, bytes, 0, error);
    say(reader.warnings);
    std::error_code ignored;
    if (!read) {
        say(error);
        fs::remove(as_path(output), ignored);
        if (reader.preprocessor_error) {
            say("1 errors in preprocessor.\r\n");
            say("*** An error occured during preprocessing of " + file + " ***\n");
            return 1;
        }
        say("\n*** THERE WERE ERRORS (1 of them) ***\n");
        if (!quiet) std::getchar();
        return 1;
    }
    std::ofstream out(as_path(output), std::ios::binary);
    out << "INT\n" << reader.text;
    if (!out.flush()) {
        say("[Error] <none>:-1: Error during code generation: cannot write " + output + "\n");
        return 1;
    }
    return 0;
}
