#pragma once
// Wildcards in the long form's sources. A Unix shell expands `*` and `?` before zanverc
// starts; Windows' cmd.exe hands them over as typed, so there zanverc expands them itself.
#include "cli/zanverc_options.h"

namespace zanverc {

// On Windows, every long-form source whose last path component holds `*` or `?` becomes the names
// it matches in its folder (letters in any case, sorted), each with its own output; a
// pattern that matches nothing stays as typed, so it fails as a file that cannot be
// opened. Elsewhere nothing changes.
void expand_source_wildcards(CommandLine& command);

}  // namespace zanverc
