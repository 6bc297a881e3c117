#include "window/message_view.h"

#include <exception>

#include "io/file_error.h"

namespace zanver::window {

void show_current_failure(MessageView& view) {
    try {
        throw;
    } catch (const FileError& failure) {
        view.show_error(with_full_stop(error_message(failure.failure(), failure.file_name())));
    } catch (const std::exception& failure) {
        view.show_error(with_full_stop(failure.what()));
    } catch (...) {
        view.show_error("Unexpected failure.");
    }
}

}  // namespace zanver::window
