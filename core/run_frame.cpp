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

RunCounts convert_lines(Dialect dialect, LineSource& source, LineSink& sink, const TextBuffer& header,
                        const ReplacementList& list, RunHost& host) {
    if (dialect == Dialect::ipp) return detail::run_frame<IppPass>(source, sink, header, list, host, true);
    return detail::run_frame<RubyPass>(source, sink, header, list, host, false);
}

}  // namespace zanver
