#include "standalone/end.hpp"

#include <fmt/format.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "error_dialog/dialog_port.hpp"
#include "error_dialog/dialog_texts.hpp"
#include "error_dialog/stop_dialog.hpp"
#include "zelk/platform/ffi/sdl_message_box.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::standalone {
namespace {
std::atomic<bool (*)()> video_finisher{nullptr};
std::atomic<void (*)()> saved_data_deleter{nullptr};
std::atomic<void (*)()> settings_saver{nullptr};
std::atomic<bool> deleted{false};

constexpr std::string_view box_title = "Oskevar";

// Ends the process at once: other threads may still run, so no static destructors run under
// them. Buffered standard streams are flushed first, except after a fault, where the faulting
// thread may hold their lock.
[[noreturn]] void end_process(int code, bool flush) {
    if (flush) std::fflush(nullptr);
    ::_exit(code);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
}  // namespace

void set_video_finisher(bool (*finisher)()) { video_finisher.store(finisher); }
void set_saved_data_deleter(void (*deleter)()) { saved_data_deleter.store(deleter); }
void set_settings_saver(void (*saver)()) { settings_saver.store(saver); }
void set_saved_data_deleted() { deleted.store(true); }
bool saved_data_deleted() { return deleted.load(); }

[[noreturn]] static void finish_and_exit(int code, bool flush) {
    // One end wins: a second caller on another thread waits for the first to end the process; a
    // second call on the ending thread itself (a fault inside the finisher) ends it at once.
    static std::atomic<bool> ending{false};
    static std::atomic<pthread_t> ender{};
    if (ending.exchange(true)) {
        if (pthread_equal(ender.load(), pthread_self())) ::_exit(code);
        for (;;) ::pause();
    }
    ender.store(pthread_self());
    if (auto saver = settings_saver.load(); saver && flush) saver();
    int video_flag = 0;
    if (auto finisher = video_finisher.load()) video_flag = finisher() ? 1 : 0;
    if (deleted.load()) {
        if (auto deleter = saved_data_deleter.load()) deleter();
    }
    end_process(code == 0 ? 4 * video_flag : code, flush);
}

void exit_with_code(int code) { finish_and_exit(code, true); }
void exit_after_fault(int code) { finish_and_exit(code, false); }

void end(std::string_view log_text, std::string_view dialog_text, int code) {
    logfile::write_program_line(fmt::format("standalone: ending: {}", log_text));
    if (code != 0) {
        // The reason goes to standard error as well: a run without a window to show it in (a
        // replay rendered headless, dialogs switched off) still says why it stopped.
        write_all(STDERR_FILENO, fmt::format("zelk: {}\n", dialog_text.empty() ? log_text : dialog_text));
        show_end_dialog(dialog_text);
    }
    exit_with_code(code);
}

void end_with_text(std::string_view text, int code) { end(text, text, code); }

void end_silently(std::string_view text, int code) {
    logfile::write_program_line(fmt::format("standalone: ending: {}", text));
    exit_with_code(code);
}

void show_end_dialog(std::string_view text) {
    using namespace error_dialog;
    if (dialogs_switched_off() || text.empty()) return;
    // The system's own box needs neither the game's window nor its fonts: it stands in where the
    // stop dialog cannot be shown or read. A replay rendered to video has no window a player sees
    // (offscreen, or one whose frames go to the video); a run that stopped before its window took
    // a port, or whose fonts are not there, has nothing to draw the dialog with. Without a display
    // the box fails at once and the reason is on standard error only.
    const std::string title(english_text(text_id::error));
    const auto system_box = [&] {
        if (sdl::message_box_seen()) sdl::show_message_box_utf8(true, title, text);
    };
    DialogPort* port = run_entry::rendering() ? nullptr : thread_port();
    if (port && port->quit_requested()) return;
    if (!port) return system_box();
    if (!raise_dialog()) return;
    static constexpr DialogChoice quit[] = {DialogChoice::Quit};
    std::uint8_t chosen = show_stop_dialog(*port, text_id::error, text, quit, 0, 0);
    lower_dialog();
    if (chosen == dialog_not_shown) system_box();
}

void end_early(std::string_view text) {
    std::string line = std::string(text) + "\n";
    std::fflush(stdout);
    if (!write_all(STDOUT_FILENO, line)) sdl::show_message_box(true, box_title, text);
    end_process(3, true);
}

std::optional<std::string> enter_data_folder(const std::string& path) {
    if (std::filesystem::path(path).lexically_normal() == std::filesystem::path(".")) return std::nullopt;
    if (::chdir(path.c_str()) != 0) {
        int error = errno;
        return fmt::format("{} cannot be entered: {} (os error {})", path, std::strerror(error), error);
    }
    std::string line = fmt::format("zelk: the game's data is in {}\n", path);
    write_all(STDERR_FILENO, line);
    return std::nullopt;
}

}  // namespace zelk::standalone
