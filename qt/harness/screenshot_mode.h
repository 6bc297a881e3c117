#pragma once
// The window pictures for the documentation. Once the window is shown it saves
// main-window.png, runs the ipp conversion of the stored source and saves
// main-window-busy.png part way, opens the ipp list editor and saves editor.png, then ends.
#include <QString>

namespace zanver::qt {

class ObservedWindow;

void start_screenshot_mode(ObservedWindow& window, const QString& folder);

}  // namespace zanver::qt
