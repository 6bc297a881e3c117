/*
 * Refuses with a FileError an output that is the same file as the source or the list in use. The
 * files are compared by identity, not by name, so another path or link to the same file is caught
 * too. Where either identity is unknown, nothing is refused.
 */
#include "io/output_guards.h"

namespace zanver {

namespace {

void refuse_same(const std::optional<platform::FileIdentity>& source,
                 const std::optional<platform::FileIdentity>& output, const std::string& output_name,
                 FileFailure failure = FileFailure::output_is_source) {
    if (source && output && *source == *output) throw FileError(failure, output_name);
}

}  // namespace

void refuse_output_as_list(const std::optional<platform::FileIdentity>& list_file, const ByteWriter& output) {
    // With no list file looked at, there is nothing to compare.
    if (list_file) refuse_same(list_file, output.identity(), output.name(), FileFailure::output_is_list);
}

void refuse_output_as_list(const std::string& list_path, const std::string& output_name) {
    // An empty path means the run applies no list file.
    if (list_path.empty()) return;
    refuse_same(platform::regular_file_identity(list_path), platform::regular_file_identity(output_name), output_name,
                FileFailure::output_is_list);
}

void refuse_output_as_source(const ByteReader& source, const ByteWriter& output) {
    refuse_same(source.identity(), output.identity(), output.name());
}

void refuse_output_as_source(const ByteReader& source, const std::string& output_name) {
    // An output that does not exist yet has no identity, so it passes.
    refuse_same(source.identity(), platform::regular_file_identity(output_name), output_name);
}

}  // namespace zanver
