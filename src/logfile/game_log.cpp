#include "logfile/game_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "standalone/last_file_name.hpp"

namespace zelk::logfile {
namespace {

constexpr std::string_view game_log_name = "var\\logfile.txt";

std::atomic<bool> enabled{true};
std::atomic<std::uint32_t> level_set{1};
std::atomic<std::int32_t> indent{0};
bool at_line_start = false;  // guarded by line_lock
std::mutex line_lock;
std::mutex file_lock;
int descriptor = -1;  // guarded by file_lock

// The host path of the game log, in the instance's folder when the program runs as one.
std::string game_log_host_path() {
    std::optional<std::string> moved = shell::instance_path(game_log_name);
    return files::host_path(moved ? *moved : std::string(game_log_name));
}

}  // namespace

void write_line(std::string_view text, bool end_line, std::uint8_t level) {
    if (!enabled.load(std::memory_order_relaxed) || level_set.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard lines(line_lock);
    std::uint32_t set = level_set.load();
    if (!enabled.load() || set == 0 || set < level) return;

    std::string record;
    record.reserve(max_record_text + 2);
    std::int32_t spaces = indent.load();
    if (at_line_start && spaces > 0) record.assign(static_cast<std::size_t>(std::min(spaces, max_indent)), ' ');
    std::size_t room = max_record_text - record.size();
    record.append(text.substr(0, std::min(room, text.size())));
    if (end_line) {
        record += "\r\n";
        at_line_start = true;
    } else {
        record += ' ';
        at_line_start = false;
    }

    fatal::last_file::remember(game_log_name);
    {
        std::lock_guard file(file_lock);
        if (descriptor < 0) {
            descriptor = ::open(game_log_host_path().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        }
        // One write call; a failed or short write is not repeated: a report from here could
        // come back into this writer.
        if (descriptor >= 0) {
            ssize_t written = ::write(descriptor, record.data(), record.size());
            (void)written;
        }
    }
    fatal::last_file::remember(std::nullopt);
}

void log_c_text(void*, std::string_view text) {
    std::size_t end = text.find('\0');
    write_line(text.substr(0, end), true, 1);
}

void set_log_enabled(bool on) { enabled.store(on); }
bool log_enabled() { return enabled.load(); }
void set_log_level(std::uint32_t level) { level_set.store(level); }
std::uint32_t log_level() { return level_set.load(); }
void set_log_indent(std::int32_t value) { indent.store(value); }
std::int32_t log_indent() { return indent.load(); }

void start_log() {
    if (level_set.load() == 0) return;
    std::lock_guard file(file_lock);
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
    ::unlink(game_log_host_path().c_str());
}

}  // namespace zelk::logfile
