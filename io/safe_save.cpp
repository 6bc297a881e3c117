#include "io/safe_save.h"

#include "io/replacing_file.h"

namespace zanver {

void replace_file_bytes(const std::string& name, std::string_view bytes, FileFailure failure) {
    ReplacingFile file(name, FileRole::kept, failure, failure);
    file.write(bytes);
    file.commit();
}

}  // namespace zanver
