/*
 * Runs the built program in a throwaway demo folder and turns the raw frame it leaves into a Frame
 * whose pixels tests can measure. The launching functions write the folder, adjust its options,
 * run 30 frames and hand over to kept_frame_in. The share functions then count matching pixels in
 * a box.
 */
#include "kept_frame.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "launched_race.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

Frame race_frame(const std::optional<std::string>& options) { return race_frame(options, {}, screen_width, screen_height); }

Frame race_frame(const std::optional<std::string>& options, const std::vector<std::string>& environment, int width,
                 int height) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    // Truncating replaces the folder's options whole, so an empty string differs from nullopt,
    // which keeps them.
    if (options) std::ofstream(dir.path() / "var/zelk.toml", std::ios::binary | std::ios::trunc) << *options;
    const ProgramRun run = run_launched_race(dir.path(), demo, 30, environment);
    EXPECT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    return kept_frame_in(dir.path(), width, height);
}

Frame race_frame_with_option(const std::string& line, std::string* game_log) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    // Appending keeps the folder's own options; an empty line changes nothing.
    std::ofstream(dir.path() / "var/zelk.toml", std::ios::binary | std::ios::app) << line;
    const ProgramRun run = run_launched_race(dir.path(), demo, 30);
    EXPECT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    if (game_log) *game_log = read_text(dir.path() / "var/logfile.txt");
    return kept_frame_in(dir.path());
}

Frame kept_frame_in(const std::filesystem::path& folder, int width, int height) {
    std::ifstream in(folder / "zelk_frame.raw", std::ios::binary);
    Frame frame{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, width, height};
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    EXPECT_EQ(frame.bytes.size(), size);
    // A missing or short file has already failed the check above; padding with zeros keeps later
    // pixel reads within the buffer.
    frame.bytes.resize(size);
    return frame;
}

Frame frame_of(const ScreenGrab& shot) {
    Frame frame{{}, static_cast<int>(shot.width), static_cast<int>(shot.height)};
    frame.bytes.reserve(shot.pixels.size() * 4);
    // Lowest byte first gives the kept frame's order: 0x112233 becomes 33 22 11 00, the top byte
    // always zeroed.
    for (const std::uint32_t rgb : shot.pixels)
        for (const int shift : {0, 8, 16, 24})
            frame.bytes.push_back(shift == 24 ? 0 : static_cast<unsigned char>(rgb >> shift));
    return frame;
}

// The box must lie inside the frame, as nothing clips it, and must not be empty, as its area
// divides the count.
double share_in(const Frame& frame, const Box& box, const std::function<bool(const Rgb&)>& of_kind) {
    int found = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) found += of_kind(frame.rgb(x, y)) ? 1 : 0;
    return static_cast<double>(found) / ((box.x1 - box.x0) * (box.y1 - box.y0));
}

double paint_share(const Frame& frame, const Box& box, const std::array<std::uint8_t, 3>& paint, int slack) {
    return share_in(frame, box, [&](const Rgb& rgb) {
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(rgb[c] - int{paint[c]}) > slack) return false;
        return true;
    });
}

}  // namespace zelk::test
