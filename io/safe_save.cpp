/*
 * Saves a kept file's new bytes whole through one ReplacingFile: opened, written once, then
 * committed.
 */
#include "io/safe_save.h"

#include "io/replacing_file.h"

namespace zanver {

void replace_file_bytes(const std::string& name, std::string_view bytes, FileFailure failure,
                        const ReplacingFileCalls& calls) {
    ReplacingFile file(name, FileRole::kept, failure, failure, calls);
    file.write(bytes);
    // Reached only once every byte is written; a throw before it leaves the destructor to abandon
    // them.
    file.commit();
}

}  // namespace zanver
