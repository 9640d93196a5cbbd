/*
 * Keeps a port pointer for each thread and one dialog flag that all threads share.
 */
#include "error_dialog/dialog_port.hpp"

#include <atomic>
#include <cstdlib>

namespace zelk::error_dialog {
namespace {
thread_local DialogPort* port = nullptr;
std::atomic<bool> dialog_up{false};
}  // namespace

DialogPort* thread_port() { return port; }
void set_thread_port(DialogPort* p) { port = p; }

// The exchange tests and sets in one step, so two threads cannot both get true.
bool raise_dialog() { return !dialog_up.exchange(true); }
void lower_dialog() { dialog_up.store(false); }

bool dialogs_switched_off() { return std::getenv("ZELK_NO_ERROR_DIALOG") != nullptr; }

}  // namespace zelk::error_dialog
