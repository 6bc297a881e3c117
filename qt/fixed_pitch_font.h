#pragma once
// The fixed-pitch font the list editor's table shows its entries in.
#include <QFont>

namespace zanver::qt {

// A font of `pixel_size` pixels whose letters, Latin and Cyrillic, all take the same width
// on this machine: "Terminal" where it is installed, else the desktop's fixed-width font,
// else the first well-known or installed family that really is fixed-pitch. When no
// installed font is, the desktop's fixed-width font all the same.
QFont fixed_pitch_font(int pixel_size);

}  // namespace zanver::qt
