/*
 * Turns the exception being handled into one error box, trying a FileError, then memory
 * exhaustion, then any standard exception, then anything else, in that order.
 */
#include "window/message_view.h"

#include <exception>
#include <new>

#include "io/file_error.h"

namespace zanver::window {

void show_current_failure(MessageView& view) {
    try {
        // Rethrows the active exception so the clauses below can sort it by type.
        throw;
    } catch (const FileError& failure) {
        view.show_error(with_full_stop(error_message(failure.failure(), failure.file_name(), failure.line())));
    } catch (const std::bad_alloc&) {
        // The library's own text means nothing to the user.
        view.show_error("Not enough memory.");
    } catch (const std::exception& failure) {
        view.show_error(with_full_stop(failure.what()));
    } catch (...) {
        view.show_error("Unexpected failure.");
    }
}

}  // namespace zanver::window
