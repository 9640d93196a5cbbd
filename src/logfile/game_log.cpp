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
std::mutex file_lock;
int descriptor = -1;  // guarded by file_lock

// The host path of the game log, in the instance's folder when the program runs as one.
std::string game_log_host_path() {
    std::optional<std::string> moved = shell::instance_path(game_log_name);
    return files::host_path(moved ? *moved : std::string(game_log_name));
}

// Appends bytes to the game log in one write call; a failed or short write is not repeated: a
// report from here could come back into this writer.
void append_to_file(const std::string& bytes) {
    fatal::last_file::remember(game_log_name);
    {
        std::lock_guard file(file_lock);
        if (descriptor < 0) {
            descriptor = ::open(game_log_host_path().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        }
        if (descriptor >= 0) {
            ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
            (void)written;
        }
    }
    fatal::last_file::remember(std::nullopt);
}

// The line a thread is building of pieces. It reaches the file whole with its end, so that the
// lines of other threads never land inside it; a line still open when its thread ends goes out
// as it is.
struct OpenLine {
    std::string text;
    bool open = false;
    ~OpenLine() {
        if (open) append_to_file(text);
    }
};

thread_local OpenLine own_line;

}  // namespace

void write_line(std::string_view text, bool end_line, std::uint8_t level) {
    if (!enabled.load(std::memory_order_relaxed) || level_set.load(std::memory_order_relaxed) == 0) return;
    std::uint32_t set = level_set.load();
    if (!enabled.load() || set == 0 || set < level) return;

    OpenLine& line = own_line;
    if (!line.open) line.text.clear();
    std::size_t room = max_record_text;
    if (!line.open) {
        std::int32_t spaces = indent.load();
        if (spaces > 0) {
            line.text.assign(static_cast<std::size_t>(std::min(spaces, max_indent)), ' ');
            room -= line.text.size();
        }
    }
    line.text.append(text.substr(0, std::min(room, text.size())));
    if (!end_line) {
        line.text += ' ';
        line.open = true;
        return;
    }
    line.text += "\r\n";
    line.open = false;
    append_to_file(line.text);
    line.text.clear();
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
