#include "race/viewer/viewer_screen.hpp"

#include <cstring>
#include <string>

#include "fatal/refuse.hpp"

namespace zelk::race::viewer_screen_store {
namespace {

constexpr std::uint16_t initial_names[camera_count] = {
    465, 458, 464, 457, 438, 440, 449, 450, 425, 426, 427, 466, 467, 468, 469, 422, 423, 424, 428, 429, 430, 431, 432, 433,
    434, 435, 436, 437, 439, 441, 442, 443, 444, 445, 446, 447, 448, 451, 452, 453, 454, 455, 456, 459, 460, 461, 462};
constexpr std::int32_t initial_rectangles[8][4] = {{0, 0, 800, 32},   {0, 31, 16, 16}, {15, 31, 386, 16},
                                                   {400, 31, 16, 16}, {415, 31, 385, 16}, {108, 3, 584, 26},
                                                   {0, 2, 7, 28},     {0, 4, 24, 24}};
// The panel sheet's 35 picture entries: the items' pictures, the option pictures among them
// (entries 30, 15 and 17 to 23), and, in this game's own choice for the five the items leave, the
// render button (14) and the time bar's pictures: the position's needle (32), the bar's track
// (16), the band of the marked part (33) and a thin line across (34), all on the sheet's last
// rows, clear of the items' places (a filtered picture reads a texel past its edge); the track,
// the band and the line run on past their places' ends, so no clear texel bleeds in there. The
// track and the band are as high as the needle, so that their rows line up on the bar.
constexpr std::int32_t initial_pictures[picture_count][4] = {
    {0, 0, 48, 48},     {48, 0, 48, 48},    {96, 0, 48, 48},    {145, 0, 47, 48},  {193, 0, 48, 48},
    {0, 48, 48, 48},    {48, 48, 48, 48},   {96, 48, 48, 48},   {240, 0, -48, 48}, {191, 0, -47, 48},
    {144, 0, -48, 48},  {96, 0, -48, 48},   {48, 0, -48, 48},   {144, 48, 48, 48}, {0, 240, 64, 16},
    {192, 48, 20, 48},  {126, 240, 12, 16}, {0, 96, 48, 48},    {48, 96, 48, 48},  {96, 96, 48, 48},
    {144, 96, 48, 48},  {192, 96, 48, 48},  {0, 144, 48, 48},   {48, 144, 48, 48}, {96, 144, 48, 48},
    {144, 144, 48, 48}, {192, 144, 48, 48}, {0, 192, 48, 48},   {48, 192, 48, 48}, {96, 192, 48, 48},
    {144, 192, 48, 48}, {192, 192, 48, 48}, {64, 240, 16, 16},  {86, 240, 12, 16},  {106, 240, 12, 16}};
static_assert(picture_entries + 16 * picture_count == constants);

constexpr float initial_constants[5] = {0.5f, 1.0f, 1.0f / 256.0f, 0.00125f, 1.0f / 600.0f};
constexpr std::uint32_t initial_option_pictures[9] = {752, 512, 544, 560, 576, 592, 608, 624, 640};
constexpr std::string_view folder = "rpl", pattern = "rpl\\000000.png";
static_assert(capture_pattern + pattern.size() + 1 <= record_size);

}  // namespace

ScreenRecord initial_screen_record() {
    ScreenRecord record;
    for (std::size_t n = 0; n < camera_count; ++n) record.set_u16(camera_names + 2 * n, initial_names[n]);
    for (std::size_t r = 0; r < 8; ++r)
        for (std::size_t k = 0; k < 4; ++k) record.set_i32(panel_rectangles + 16 * r + 4 * k, initial_rectangles[r][k]);
    for (std::size_t n = 0; n < picture_count; ++n)
        for (std::size_t k = 0; k < 4; ++k) record.set_i32(picture_entries + 16 * n + 4 * k, initial_pictures[n][k]);
    for (std::size_t n = 0; n < 5; ++n) record.store(constants + 4 * n, initial_constants[n]);
    for (std::size_t n = 0; n < 9; ++n) record.set_u32(option_pictures + 4 * n, initial_option_pictures[n]);
    record.put_bytes(capture_folder, std::span(reinterpret_cast<const std::uint8_t*>(folder.data()), folder.size()));
    record.put_bytes(capture_pattern, std::span(reinterpret_cast<const std::uint8_t*>(pattern.data()), pattern.size()));
    return record;
}

ScreenRecord& screen_record(replay_v2::ReplayCell& cell) {
    if (!cell.viewer_screen) cell.viewer_screen = std::make_unique<ScreenRecord>(initial_screen_record());
    return *cell.viewer_screen;
}

Result<std::span<const std::uint8_t>> read_screen_bytes(const ScreenRecord& record, std::uint64_t offset,
                                                        std::uint64_t length) {
    if (offset > record_size || length > record_size - offset) return Error::bad_input(std::string(past_record_end));
    return record.bytes(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

std::uint16_t camera_name(const ScreenRecord& record, std::uint64_t n) {
    if (n >= record_size / 2) fatal::refuse("a camera's name", past_record_end);
    const Result<std::span<const std::uint8_t>> bytes = read_screen_bytes(record, 2 * n, 2);
    if (!bytes.ok()) fatal::refuse("a camera's name", bytes.error().text);
    std::uint16_t id;
    std::memcpy(&id, bytes->data(), 2);
    return id;
}

}  // namespace zelk::race::viewer_screen_store
