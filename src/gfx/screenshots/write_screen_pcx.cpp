/*
 * Turns the locked surface into a PNG in memory and writes it through the game's file calls. The
 * surface is read and encoded before the screenshot lock is taken; choosing the number, opening,
 * writing and closing happen under it, so two callers in this process cannot choose the same
 * number. A surface that cannot be read is an error to the caller, while a file failure is logged
 * and answered with false.
 */
#include "gfx/screenshots/write_screen_pcx.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "files/open/file_failure.hpp"
#include "files/open/open_files.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "files/paths/resolve_path.hpp"
#include "files/paths/search.hpp"
#include "gfx/scaling/copy_picture_area.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "zelk/core/gfx/png_write.hpp"
#include "zelk/platform/program_log.hpp"
#include "render/gles/hand_back.hpp"

namespace zelk::gfx {
namespace {

constexpr std::size_t stream_buffer_size = 8192;

// Screenshots are written one at a time.
std::mutex& screenshot_lock() {
    static std::mutex lock;
    return lock;
}

// Compares directly, since std::isdigit is undefined for a negative char.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The host path a game path is opened at (resolved, moved into the instance, matched on disk).
std::optional<std::string> host_of(std::string_view game_path) {
    auto resolved = files::resolve_path(game_path);
    if (!resolved) return std::nullopt;
    // When instance_path gives no path, the resolved path is used as it is.
    const std::string mapped = shell::instance_path(*resolved).value_or(*resolved);
    return files::host_path(mapped);
}

void make_snapshot_folder() {
    const std::string mapped = shell::instance_path(snapshot_folder).value_or(std::string(snapshot_folder));
    // With an error code the call does not throw, and a folder that already exists is no error. A
    // folder that could not be made shows up later as a failed opening.
    std::error_code ignored;
    std::filesystem::create_directories(files::host_path(mapped), ignored);
}

void log_failure(std::string_view what, std::string_view path, std::string_view why) {
    logfile::write_program_line(fmt::format("files: {} \"{}\": {}", what, path, why));
}

// Drops a file that was opened but not written whole, so its number stays free.
void remove_partial(std::string_view path) {
    if (const auto host = host_of(path)) {
        std::error_code ignored;
        std::filesystem::remove(*host, ignored);
    }
}

// Writes the bytes in pieces of the stream's buffer size; the failure text of a short write.
std::optional<std::string> write_all(files::FileId id, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    // 20000 bytes go out as pieces of 8192, 8192 and 3616. Empty input writes nothing and counts
    // as success.
    while (done < bytes.size()) {
        const std::size_t piece = std::min(stream_buffer_size, bytes.size() - done);
        auto written = files::write_file(id, bytes.subspan(done, piece));
        if (!written) return written.error().text;
        // A short piece is a failure and is not tried again. The count includes the earlier
        // pieces: 100 bytes written of the second piece is reported as 8292.
        if (*written != piece) {
            return fmt::format("only {} of {} bytes were written", done + *written, bytes.size());
        }
        done += piece;
    }
    return std::nullopt;
}

}  // namespace

std::uint32_t highest_screenshot_number() {
    // The file search passes over folders.
    std::uint32_t highest = 0;
    for (bool found = search::find_first(fmt::format("{}\\???.png", snapshot_folder)); found;
         found = search::find_next()) {
        const std::string name = search::found_name();
        // The length test comes first, because the three characters are indexed after it. A name
        // such as "abc.png" matches the search pattern and is passed over here.
        if (name.size() < 3 || !is_digit(name[0]) || !is_digit(name[1]) || !is_digit(name[2])) continue;
        // "042.png" gives 0 + 40 + 2 = 42.
        const auto number = static_cast<std::uint32_t>((name[0] - '0') * 100 + (name[1] - '0') * 10 + (name[2] - '0'));
        highest = std::max(highest, number);
    }
    // The search functions share one search between calls. The loop has no early return, so the
    // search is closed on the way out.
    search::find_close();
    return highest;
}

std::string next_screenshot_path() {
    // An empty folder gives (0 + 1) % 1000 = 1, so "001.png"; a highest number of 41 gives
    // "042.png".
    const std::uint32_t next = (highest_screenshot_number() % 1000 + 1) % 1000;
    return fmt::format("{}\\{:03}.png", snapshot_folder, next);
}

Result<std::vector<std::uint8_t>> screen_rgb_rows(const GfxOwner& owner, const shell::WindowRecord& window) {
    const SurfaceLock& lock = owner.surface.lock;
    if (lock.picture_buffer_flag != 0) {
        return Error::bad_input("the picture buffer as the surface of code that draws on the screen only");
    }
    if (lock.height == 0) return Error::bad_input("a surface without rows");
    const SurfaceView view = ZELK_TRY(locked_surface_view(owner));
    const bool sixteen = lock.bits == 16;
    // Only 16-bit surfaces take two bytes a pixel; every other depth is read as four.
    const std::size_t pixel_bytes = sixteen ? 2 : 4;
    std::vector<std::uint8_t> rgb;
    // Three bytes a pixel, widened before multiplying: 640 by 480 reserves 921600 bytes.
    rgb.reserve(std::size_t{lock.width} * lock.height * 3);
    for (std::uint32_t row = 0; row < lock.height; ++row) {
        const PixelLayout layout = ZELK_TRY(pixel_layout(owner, window, lock.pixel_handle));
        // The length covers the row's pixels alone and is widened to 64 bits before the
        // multiplication, so it cannot wrap.
        const auto bytes =
            ZELK_TRY(read_surface_row(view, row, 0, std::uint64_t{lock.width} * pixel_bytes, "the surface"));
        for (std::size_t x = 0; x < lock.width; ++x) {
            const std::uint8_t* at = bytes.data() + x * pixel_bytes;
            // A 16-bit pixel is low byte first: the bytes 0x34, 0x12 make 0x1234.
            const std::uint32_t word = sixteen ? std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 : load_colour(at);
            const std::uint32_t colour = unpack_colour(layout, word);
            // The casts keep the low eight bits of each shift, so the top byte is dropped:
            // 0xFF102030 becomes 0x10, 0x20, 0x30.
            rgb.push_back(static_cast<std::uint8_t>(colour >> 16));
            rgb.push_back(static_cast<std::uint8_t>(colour >> 8));
            rgb.push_back(static_cast<std::uint8_t>(colour));
        }
    }
    return rgb;
}

Result<bool> write_screen_pcx(std::optional<std::string_view> path, std::uint32_t /*flag*/, const GfxOwner& owner,
                              const shell::WindowRecord& window) {
    // A frame the OpenGL backend is drawing is back from it before the screen is read.
    render::gles::hand_back_frame();
    // The picture is made whole before any file exists.
    // A surface that cannot be read is the caller's to handle: the error is Recoverable.
    auto rgb = screen_rgb_rows(owner, window);
    if (!rgb) {
        logfile::write_program_line(fmt::format("gfx: the screenshot was not taken: {}", rgb.error().text));
        return Error::recoverable(rgb.error().text);
    }
    const SurfaceLock& lock = owner.surface.lock;
    const std::vector<std::uint8_t> png = png_write(lock.width, lock.height, *rgb);

    std::lock_guard guard(screenshot_lock());
    std::string target;
    if (path) {
        target = std::string(*path);
    } else {
        // The folder is made only for a numbered screenshot; a path given by the caller is used as
        // it stands.
        make_snapshot_folder();
        target = next_screenshot_path();
    }
    const files::OpenOutcome opened = files::open_for_game(target, files::open_write);
    if (!opened.opened()) {
        log_failure("opening the screenshot", target, opened.error.text);
        return false;
    }
    // The partial file is closed before it is removed, since some platforms refuse to delete an
    // open file. The result of that close is dropped: the write failure is already logged.
    if (const auto failure = write_all(opened.id, png)) {
        log_failure("writing the screenshot", target, *failure);
        (void)files::close_for_game(opened.id);
        remove_partial(target);
        return false;
    }
    // A failed close counts as a failed write, because data may still be on its way to the disk
    // until then.
    if (auto closed = files::close_for_game(opened.id); !closed) {
        log_failure("closing the screenshot", target, closed.error().text);
        remove_partial(target);
        return false;
    }
    return true;
}

}  // namespace zelk::gfx
