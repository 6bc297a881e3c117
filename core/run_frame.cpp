/*
 * Builds the header template that run_frame writes at the start of every output: three include
 * lines, then a blank line.
 */
#include "core/run_frame.h"

namespace zanver {

TextBuffer header_template() {
    return TextBuffer{
        R"(#include "..\headers\define.h")",
        R"(#include "..\headers\updatmap.h")",
        R"(#include "..\headers\command.h")",
        "",
    };
}

}  // namespace zanver
