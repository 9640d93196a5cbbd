/*
 * Takes screenshots by typing the game's screenshot key and decoding the PNG file that appears in
 * its snapshot folder. A new file is recognised by comparing the folder with a listing made before
 * the key was typed. Since the file can be seen before it is fully written, it is read and decoded
 * again until that succeeds or time runs out. A caller can also repeat this until a picture meets
 * a condition.
 */
#include "zelk/test/screen_snapshot.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "zelk/core/gfx/png.hpp"

namespace zelk::test {
namespace {

constexpr auto snapshot_poll = std::chrono::milliseconds(20);

bool numbered_png(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // Accepts "004.png" but not "4.png" or "0041.png". The length is tested first, so the three
    // characters read next are there.
    return name.size() == 7 && name.ends_with(".png") &&
           std::all_of(name.begin(), name.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Takes colour type 2 alone, red, green and blue without alpha, and gives nothing for other or
// incomplete files. Callers rely on that to tell a half-written file from a whole one.
std::optional<ScreenGrab> decode_snapshot(std::span<const std::uint8_t> png) {
    const auto walked = gfx::png_chunks(png);
    if (!walked || !*walked) return std::nullopt;
    const gfx::PngChunks& found = **walked;
    if (!found.has_header || !found.has_data || found.colour_type != 2 || found.width == 0 || found.height == 0 ||
        found.data_offset + found.data_length > png.size())
        return std::nullopt;
    const std::size_t row_bytes = std::size_t{found.width} * 3;
    // Each PNG row has a filter byte before its pixels: a picture 640 wide needs 1921 bytes a row.
    std::vector<std::uint8_t> rows((row_bytes + 1) * found.height);
    if (!gfx::png_inflate(png.subspan(found.data_offset, found.data_length), rows).ok()) return std::nullopt;
    if (!gfx::png_unfilter(rows, row_bytes, found.height, 3).ok()) return std::nullopt;
    ScreenGrab grab{found.width, found.height, {}};
    grab.pixels.reserve(std::size_t{found.width} * found.height);
    // Reads the pixels as packed from the start of `rows`, with no filter bytes between them, so
    // the unfiltering must come first. Red 18, green 52, blue 86 become 0x123456.
    for (std::size_t p = 0; p < std::size_t{found.width} * found.height; ++p)
        grab.pixels.push_back(std::uint32_t{rows[3 * p]} << 16 | std::uint32_t{rows[3 * p + 1]} << 8 | rows[3 * p + 2]);
    return grab;
}

std::vector<std::filesystem::path> snapshot_files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // With the error code passed, a folder that does not exist yet gives an empty list instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "savedata/snapshot", error))
        if (numbered_png(entry.path())) found.push_back(entry.path());
    // A directory is listed in no set order; with three digits in each name, sorting by name is
    // sorting by number.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<ScreenGrab> snapshot(PlayedGame& game, const std::filesystem::path& folder, std::string* why) {
    const auto fail = [&](std::string text) -> std::optional<ScreenGrab> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    // Must be listed before the key is typed, or the new file could be taken for an old one.
    const std::vector<std::filesystem::path> before = snapshot_files(folder);
    const auto fresh = [&]() -> std::optional<std::filesystem::path> {
        for (const std::filesystem::path& file : snapshot_files(folder))
            if (std::find(before.begin(), before.end(), file) == before.end()) return file;
        return std::nullopt;
    };
    // A key that brings no file within 3 seconds is typed again. `before` stays as it was, so a
    // late file from an earlier try is accepted too.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!game.key("KP_Insert")) return fail("xdotool did not type keypad 0");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < until && game.running()) {
            if (const auto file = fresh()) {
                // Read until the file is whole: the writer may still be at it.
                const auto whole_by = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (std::chrono::steady_clock::now() < whole_by) {
                    if (auto grab = decode_snapshot(file_bytes(*file))) return grab;
                    std::this_thread::sleep_for(snapshot_poll);
                }
                return fail("the screenshot " + file->string() + " does not decode");
            }
            std::this_thread::sleep_for(snapshot_poll);
        }
        if (!game.running()) return fail("the program ended before its screenshot");
    }
    return fail("keypad 0 wrote no screenshot under savedata/snapshot");
}

// A returned picture is not proof that `shows` held: when no shot meets it, the last one is
// returned and `why` is set. A shot that fails ends the loop at once, with the reason `snapshot`
// gave.
std::optional<ScreenGrab> snapshot_until(PlayedGame& game, const std::filesystem::path& folder,
                                         const std::function<bool(const ScreenGrab&)>& shows, std::string* why, int shots) {
    std::optional<ScreenGrab> last;
    for (int k = 0; k < shots; ++k) {
        last = snapshot(game, folder, why);
        if (!last || shows(*last)) return last;
    }
    if (why) *why = "no screenshot of " + std::to_string(shots) + " showed it";
    return last;
}

}  // namespace zelk::test
