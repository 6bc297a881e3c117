#include "io/output_guards.h"

#include <optional>

namespace zanver {

namespace {

void refuse_same(const std::optional<platform::FileIdentity>& source,
                 const std::optional<platform::FileIdentity>& output, const std::string& output_name) {
    if (source && output && *source == *output) throw FileError(FileFailure::output_is_source, output_name);
}

}  // namespace

void refuse_output_as_source(const ByteReader& source, const ByteWriter& output) {
    refuse_same(source.identity(), output.identity(), output.name());
}

void refuse_output_as_source(const ByteReader& source, const std::string& output_name) {
    refuse_same(source.identity(), platform::regular_file_identity(output_name), output_name);
}

}  // namespace zanver
