#pragma once
// The two source dialects and what each selects.
#include <string_view>

namespace zanver {

enum class Dialect { ipp, ruby };

// "ippmain.txt" or "rubymain.txt", in the program folder.
constexpr std::string_view list_file_name(Dialect dialect) {
    return dialect == Dialect::ipp ? "ippmain.txt" : "rubymain.txt";
}

}  // namespace zanver
