#pragma once
// Byte streams over any open file handle: a named file, standard input, standard output.
// Every failure raises FileError naming the stream by the name it was given, so standard
// input and output can carry whatever name the caller shows for them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_error.h"
#include "io/replacing_file.h"
#include "platform/file_identity.h"

namespace zanver {

class ByteReader {
public:
    // Opens a named file: "Cannot open file" when it cannot be opened.
    static ByteReader open(const std::string& name);
    // The same, with what a look at the name told just before (a walk of its folder), so
    // that the open file is not looked at again.
    static ByteReader open(const std::string& name, const platform::OpenFileFacts& facts);
    // Opens a named ordinary file only, never waiting on it: "Cannot open file" for a pipe,
    // a device or a folder too.
    static ByteReader open_regular(const std::string& name);
    // Reads an open stream (standard input, say), which stays open afterwards.
    ByteReader(std::FILE* stream, std::string name) : ByteReader(stream, std::move(name), false) {}
    ByteReader(ByteReader&& other) noexcept;
    ByteReader& operator=(ByteReader&&) = delete;
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;
    ~ByteReader();

    // Up to `size` bytes into `into`, fewer only at the end, 0 once it is reached. "Cannot
    // open file" when reading fails (a folder fails on its first read).
    std::size_t read(char* into, std::size_t size);

    const std::string& name() const noexcept { return name_; }
    // The file read, and how many bytes there are to read where the stream knows (an
    // ordinary file): both as they were when first asked.
    std::optional<platform::FileIdentity> identity() const;
    std::optional<std::uint64_t> size_hint() const;

private:
    ByteReader(std::FILE* stream, std::string name, bool owned);

    const platform::OpenFileFacts& facts() const;

    std::FILE* stream_;
    std::string name_;
    bool owned_;
    mutable std::optional<platform::OpenFileFacts> facts_;  // once asked
};

class ByteWriter {
public:
    // A named file, replaced whole on close() as ReplacingFile replaces it (an ordinary
    // file through a new file beside it and a rename; a pipe or device written directly).
    // Nothing is opened before the first bytes go out (or close), so that a writer made
    // before the source has been read touches nothing.
    static ByteWriter create(const std::string& name);
    // The same, with what a look at the name told just before (a walk of its folder), so
    // that the name is not looked at again.
    // `copy_beside` false: a listing of the folder showed no copy of old bytes beside it
    // (see ReplacingFile).
    static ByteWriter create(const std::string& name, const platform::FileLook& look, bool copy_beside = true);
    // An open stream (standard output, say): flushed on close, but left open.
    ByteWriter(std::FILE* stream, std::string name);
    ByteWriter(ByteWriter&& other) noexcept;
    ByteWriter& operator=(ByteWriter&&) = delete;
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;
    ~ByteWriter();

    // "Cannot create file" when the named file cannot be opened, "Unable to write to" when
    // the bytes do not all go out.
    void write(std::string_view bytes);
    // Ends the writing; closing is part of it ("Unable to write to" when it fails). A named
    // file gets its new content only now; one never written to is created empty.
    void close();
    // After a failure part way: a named file stays as it was (or absent), and what was
    // written to it goes. An open stream or device keeps what it got. Destroying a writer
    // that was not closed does the same.
    void discard() noexcept;

    const std::string& name() const noexcept { return name_; }
    // The file the bytes go to: the open stream's, or the named file's when it exists. A
    // named file is looked at once, when first asked, and what that look found serves
    // the replacing of it too.
    std::optional<platform::FileIdentity> identity() const;

private:
    ByteWriter(std::FILE* stream, std::string name, bool owned);
    void open_named();

    std::FILE* stream_;  // an open stream handed over
    std::string name_;
    bool owned_;                                      // a named file
    mutable std::optional<platform::FileLook> look_;  // a named file's, once looked at
    bool copy_beside_ = true;                         // a copy of old bytes may be beside it
    std::unique_ptr<ReplacingFile> file_;
};

}  // namespace zanver
