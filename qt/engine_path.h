#pragma once
// Paths as the engine takes them: bytes in the platform's file-name encoding (UTF-8 on
// Windows, where the engine opens files through wide names).
#include <QString>
#include <string>

namespace zanver::qt {

std::string to_engine_path(const QString& path);
QString from_engine_path(const std::string& path);

// `folder` followed by a separator, by the engine's rule (platform::with_trailing_separator).
QString with_trailing_separator(const QString& folder);

}  // namespace zanver::qt
