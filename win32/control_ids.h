#pragma once
// The identifiers of the windows' controls, as the window layer's forms give them.
#include "window/layout.h"

namespace zanver::win32 {

namespace main_ids = window::main_ids;
namespace editor_ids = window::editor_ids;

}  // namespace zanver::win32
