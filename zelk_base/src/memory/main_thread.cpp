/*
 * Remembers under one lock which thread called set_main_thread first; later calls return false and
 * change nothing, and main_thread is empty until then.
 */
#include "zelk/base/memory/main_thread.hpp"

#include <mutex>

namespace zelk::session {
namespace {

std::mutex cell_lock;
std::optional<std::thread::id> main_id;  // guarded by cell_lock

}  // namespace

bool set_main_thread() {
    std::lock_guard hold(cell_lock);
    if (main_id) return false;
    main_id = std::this_thread::get_id();
    return true;
}

std::optional<std::thread::id> main_thread() {
    std::lock_guard hold(cell_lock);
    return main_id;
}

}  // namespace zelk::session
