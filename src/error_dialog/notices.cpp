#include "error_dialog/notices.hpp"

#include <fmt/format.h>

#include <atomic>
#include <mutex>

#include "error_dialog/dialog_port.hpp"
#include "error_dialog/dialog_texts.hpp"
#include "error_dialog/stop_dialog.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::error_dialog {
namespace {

std::mutex queue_lock;
std::vector<Notice> queue;
std::atomic<bool> notices_waiting{false};
std::mutex keys_lock;
std::vector<std::string> shown_keys;

constexpr DialogChoice continue_only[] = {DialogChoice::Continue};

// Shows one notice in the stop dialog; gives the dialog's result.
std::uint8_t show_one(DialogPort& port, std::string_view text) {
    return show_stop_dialog(port, text_id::notice, text, continue_only, 0, 0);
}

// The port of this thread when a dialog may be shown on it now.
DialogPort* port_for_dialog() {
    // A replay rendered to video has no player to answer a dialog: its notices stay in the log.
    if (dialogs_switched_off() || run_entry::rendering()) return nullptr;
    DialogPort* port = thread_port();
    if (!port || port->quit_requested()) return nullptr;
    return port;
}

}  // namespace

std::string notice_text(const Notice& notice) {
    DialogPort* port = thread_port();
    auto text_of = [port](std::uint16_t id, std::string_view value) {
        return with_value(port ? port->added_text(id) : std::string(english_text(id)), value);
    };
    std::string text = notice.id ? text_of(*notice.id, notice.value) : notice.text;
    if (notice.then_id) text += " " + text_of(*notice.then_id, notice.then_value);
    return text;
}

void queue_notice(Notice notice) {
    {
        std::lock_guard guard(queue_lock);
        queue.push_back(std::move(notice));
    }
    notices_waiting.store(true);
}

void show_notice(std::string_view text) {
    logfile::write_program_line(fmt::format("notice: {}", text));
    DialogPort* port = port_for_dialog();
    // A notice raised while another dialog is up waits for its turn rather than being lost.
    if (!port || !raise_dialog()) {
        queue_notice(Notice::plain(std::string(text)));
        return;
    }
    std::uint8_t result = show_one(*port, text);
    lower_dialog();
    if (result == dialog_not_shown) queue_notice(Notice::plain(std::string(text)));
}

bool first_time_of(std::string_view key) {
    std::lock_guard guard(keys_lock);
    for (const auto& seen : shown_keys) {
        if (seen == key) return false;
    }
    shown_keys.emplace_back(key);
    return true;
}

void notice_once(std::string_view key, std::uint16_t id, std::string_view value) {
    notice_once(key, Notice::by_id(id, std::string(value)));
}

void notice_once(std::string_view key, Notice notice) {
    if (!first_time_of(key)) return;
    logfile::write_program_line(fmt::format("notice: {}", notice_text(notice)));
    queue_notice(std::move(notice));
}

void show_queued_notices() {
    if (!notices_waiting.load()) return;
    DialogPort* port = port_for_dialog();
    if (!port) return;
    notices_waiting.store(false);
    std::vector<Notice> taken;
    {
        std::lock_guard guard(queue_lock);
        taken.swap(queue);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (!raise_dialog()) {
            // A dialog is up (this call came from inside its frame loop): the rest waits.
            for (; i < taken.size(); ++i) queue_notice(std::move(taken[i]));
            return;
        }
        show_one(*port, notice_text(taken[i]));
        lower_dialog();
    }
}

std::vector<Notice> waiting_notices() {
    std::lock_guard guard(queue_lock);
    return queue;
}

void forget_notices() {
    {
        std::lock_guard guard(queue_lock);
        queue.clear();
    }
    notices_waiting.store(false);
    std::lock_guard guard(keys_lock);
    shown_keys.clear();
}

}  // namespace zelk::error_dialog
