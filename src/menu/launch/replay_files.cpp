/*
 * Resolves the replay a launch names to a game path and checks the file's head, size and index
 * mark before the path is handed on. `checked_launch_replay` joins the steps: `launch_replay_path`
 * gives the path, `open_replay_file` tests it, and on failure the saved slots are scanned with
 * that same test to list what could be chosen instead. Paths and titles stay Windows-1252 bytes
 * throughout and are converted only where they go into message text.
 */
#include "menu/launch/replay_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "menu/launch/launch_choices.hpp"
#include "saves/replay_slots.hpp"
#include "zelk/core/replay/format.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::menu::launch {
namespace {

constexpr std::string_view no_replay_head = "not a replay of this game (no replay head)";
constexpr std::string_view replay_cut_short = "a replay cut short (no index at its end)";
constexpr std::size_t replay_head_read = 48;
// The title runs from here to the end of the bytes read, so it can hold at most 48 - 16 = 32
// bytes.
constexpr std::size_t replay_title_at = 16;
constexpr off_t chunked_replay_least = 44288;
constexpr off_t block_replay_least = 15488;

Error replay_file_error(std::string text) { return Error::bad_input(std::move(text)); }
// Takes the error number as an argument so that the caller reads `errno` right after the failing
// call.
Error system_file_error(int error) { return replay_file_error(std::strerror(error)); }

// The descriptor is closed on every road out.
class ReplayDescriptor {
  public:
    explicit ReplayDescriptor(int fd) : fd_(fd) {}
    // A copy would close the same descriptor twice, perhaps after its number had been given to
    // another file.
    ReplayDescriptor(const ReplayDescriptor&) = delete;
    ReplayDescriptor& operator=(const ReplayDescriptor&) = delete;
    ~ReplayDescriptor() {
        // A failed `open` is held as -1 and has nothing to close.
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Reads count bytes; false on a read error or a short file.
bool read_whole(int fd, char* into, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, into + got, count - got);
        // A read interrupted by a signal is tried again; a short read just moves the position on.
        // End of file returns 0 and fails below without setting `errno`, which the index check
        // relies on.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Result<std::string> open_replay_file(std::string_view game_path) {
    const std::string host = files::host_path(shell::instance_path(game_path).value_or(std::string(game_path)));
    const ReplayDescriptor file(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd() < 0) return replay_file_error(fmt::format("no such file to read ({})", std::strerror(errno)));
    std::array<char, replay_head_read> head{};
    // A file under 48 bytes, or one that cannot be read, is reported the same way as one with a
    // foreign head.
    if (!read_whole(file.fd(), head.data(), head.size())) return replay_file_error(std::string(no_replay_head));
    const auto* head_bytes = reinterpret_cast<const std::uint8_t*>(head.data());
    if (!saves::is_replay_head({head_bytes, head.size()})) return replay_file_error(std::string(no_replay_head));
    // The first four bytes tell the two formats apart, and this choice sets both the least size
    // and the index size below.
    const bool chunked = std::string_view(head.data(), 4) == replay_format::header_magic_zelk;
    const std::string_view title_field(head.data() + replay_title_at, head.size() - replay_title_at);
    // A title filling the whole field has no zero; `find` then gives `npos` and `substr` takes all
    // 32 bytes.
    std::string title(title_field.substr(0, title_field.find('\0')));

    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) return system_file_error(errno);
    const off_t least = chunked ? chunked_replay_least : block_replay_least;
    if (status.st_size < least) return replay_file_error(std::string(replay_cut_short));
    // The index has a fixed size per format and ends the file, so its start is counted back from
    // the end. Only its first four bytes are read and compared; the rest is not examined here.
    const off_t index = status.st_size - static_cast<off_t>(chunked ? replay_format::chunked_index_size
                                                                      : replay_format::block_index_size);
    if (::lseek(file.fd(), index, SEEK_SET) < 0) return system_file_error(errno);
    std::array<char, 4> mark{};
    // `read_whole` returns false both for an error and for an early end. Clearing `errno` first
    // lets the test below tell a system error from a file cut short.
    errno = 0;
    if (!read_whole(file.fd(), mark.data(), mark.size())) {
        if (errno != 0) return system_file_error(errno);
        return replay_file_error(std::string(replay_cut_short));
    }
    if (std::string_view(mark.data(), mark.size()) != replay_format::index_magic)
        return replay_file_error(std::string(replay_cut_short));
    return title;
}

// Slot 7 gives `savedata\replay\replay07`, with no extension.
std::string replay_slot_plain_path(std::uint32_t slot) { return fmt::format("savedata\\replay\\replay{:02}", slot); }

std::string replay_slot_path(std::uint32_t slot, std::string_view plain_path) {
    if (slot == named_replay_slot || slot == other_replay_slot) return std::string(plain_path);
    return saves::replay_file(plain_path).path;
}

std::optional<std::string> next_saved_replay(ReplaySlotRange& range) {
    while (range.next < range.end) {
        // Moved on before the file is tried, so a slot that fails is passed over and a later call
        // resumes after the one returned. If only slots 3 and 7 hold replays, the first call
        // returns slot 3 and leaves `next` at 4.
        const std::uint32_t slot = range.next++;
        const auto title = open_replay_file(replay_slot_path(slot, replay_slot_plain_path(slot)));
        if (title.ok()) return fmt::format("{} {}", slot, strings::from_windows_1252(*title));
    }
    return std::nullopt;
}

std::vector<std::string> saved_replays() {
    std::vector<std::string> lines;
    ReplaySlotRange range;
    while (std::optional<std::string> line = next_saved_replay(range)) lines.push_back(std::move(*line));
    return lines;
}

std::string describe_replay(const ReplayChoice& choice) {
    if (const auto* file = std::get_if<ReplayFile>(&choice)) return file->path;
    const std::uint32_t slot = std::get<ReplaySlot>(choice).slot;
    return fmt::format("{} ({})", slot, strings::from_windows_1252(replay_slot_plain_path(slot)));
}

Result<std::string> launch_replay_path(const ReplayChoice& choice) {
    if (const auto* slot = std::get_if<ReplaySlot>(&choice))
        return replay_slot_path(slot->slot, replay_slot_plain_path(slot->slot));
    const std::string& typed = std::get<ReplayFile>(choice).path;
    std::string path = strings::to_windows_1252(typed);
    // A character the code page cannot hold comes out as another byte, which could name another
    // file: such a path is not looked for at all.
    if (strings::from_windows_1252(path) != typed)
        return replay_file_error("a path with a character the game's file names cannot hold");
    return path;
}

std::string checked_launch_replay(const ReplayChoice& choice) {
    Result<std::string> path = launch_replay_path(choice);
    // A path that could not be formed passes its error on as the title's, so both kinds of failure
    // end in the one message below.
    Result<std::string> title = path.ok() ? open_replay_file(*path) : Result<std::string>(path.error());
    if (title.ok()) return *path;
    // Built only after a failure, since it tries to open the file of each of the 100 slots.
    const std::vector<std::string> lines = saved_replays();
    std::string listed(no_saved_replays);
    if (!lines.empty()) listed = "the saved replays, by slot:\n" + fmt::format("{}", fmt::join(lines, "\n"));
    // No value is returned after this call, so `refuse_launch` must not come back.
    refuse_launch(fmt::format("replay {}: {}\n{}", describe_replay(choice), title.error().text, listed));
}

}  // namespace zelk::menu::launch
