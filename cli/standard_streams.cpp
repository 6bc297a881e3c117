/*
 * Both calls forward to the platform layer's functions of the same name.
 */
#include "cli/standard_streams.h"

#include "platform/console.h"

namespace zanverc {

void use_binary_standard_streams() { zanver::platform::use_binary_standard_streams(); }

bool standard_output_reader_gone() { return zanver::platform::standard_output_reader_gone(); }

}  // namespace zanverc
