/*
 * Converts paths between Qt strings and the engine's byte strings. Windows uses UTF-8, other
 * platforms Qt's local file-name encoding. Adding a trailing separator goes through the engine's
 * own rule on the converted bytes.
 */
#include "qt/engine_path.h"

#include <QFile>

#include "platform/paths.h"

namespace zanver::qt {

std::string to_engine_path(const QString& path) {
#ifdef _WIN32
    return path.toUtf8().toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString from_engine_path(const std::string& path) {
#ifdef _WIN32
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
#else
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
#endif
}

QString with_trailing_separator(const QString& folder) {
    return from_engine_path(platform::with_trailing_separator(to_engine_path(folder)));
}

}  // namespace zanver::qt
