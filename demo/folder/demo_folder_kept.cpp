// The demo folder built once for every process of a test program: its record written out as
// bytes for built_once and read back.
#include <stdexcept>

#include "zelk/demo/glyph_sheets.hpp"
#include "zelk/demo/built_once.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {
namespace {

// A member added to the records is written and read here too: these sizes then fail to match.
static_assert(sizeof(DemoFolder) == 168, "every member of DemoFolder is written and read below");
static_assert(sizeof(FolderFile) == 64, "every member of FolderFile is written and read below");

// Lays the record out with no field names or tags, so Reader has to take the fields back in the
// same order and widths. Numbers fill eight bytes, lowest first: 0x0102 becomes 02 01 and six
// zeros. Texts, byte runs and lists start with their count, so an empty one is just a zero word.
struct Writer {
    std::vector<std::uint8_t> bytes;
    void word(std::uint64_t value) {
        for (int k = 0; k < 8; ++k) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
    template <typename Range>
    void run(const Range& range) {
        word(range.size());
        bytes.insert(bytes.end(), range.begin(), range.end());
    }
    // No count goes ahead: the array type fixes two colours of three bytes, six in all, on both
    // sides.
    void paint(const std::array<std::array<std::uint8_t, 3>, 2>& colours) {
        for (const auto& colour : colours) bytes.insert(bytes.end(), colour.begin(), colour.end());
    }
    void paths(const std::vector<std::string>& list) {
        word(list.size());
        for (const std::string& path : list) run(path);
    }
};

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::span<const std::uint8_t> take(std::size_t count) {
        // The position never passes the end, so this subtraction cannot wrap, while at + count
        // could with a huge count read from damaged bytes.
        if (count > bytes.size() - at) throw std::runtime_error("the kept demo folder ends early");
        const std::span<const std::uint8_t> taken = bytes.subspan(at, count);
        at += count;
        return taken;
    }
    std::uint64_t word() {
        std::uint64_t value = 0;
        const std::span<const std::uint8_t> b = take(8);
        // Each byte is widened to 64 bits before the shift, as a shift of 32 or more would overrun
        // an int.
        for (int k = 0; k < 8; ++k) value |= std::uint64_t{b[static_cast<std::size_t>(k)]} << (8 * k);
        return value;
    }
    std::string text() {
        const std::span<const std::uint8_t> b = take(word());
        return {b.begin(), b.end()};
    }
    std::vector<std::uint8_t> run() {
        const std::span<const std::uint8_t> b = take(word());
        return {b.begin(), b.end()};
    }
    void paint(std::array<std::array<std::uint8_t, 3>, 2>& colours) {
        for (auto& colour : colours) {
            const std::span<const std::uint8_t> b = take(colour.size());
            std::copy(b.begin(), b.end(), colour.begin());
        }
    }
    std::vector<std::string> paths() {
        std::vector<std::string> list(word());
        for (std::string& path : list) path = text();
        return list;
    }
};

std::vector<std::uint8_t> folder_bytes(const DemoFolder& demo) {
    Writer out;
    out.word(demo.track);
    // Going through 32 bits keeps a negative model in the low half of the word: -1 is written as
    // 0xFFFFFFFF, and folder_of narrows it the same way to get -1 back.
    out.word(static_cast<std::uint32_t>(demo.car_model));
    out.paint(demo.car_paint);
    out.paint(demo.figures_car_paint);
    out.paint(demo.shine_colours);
    out.run(demo.stage_switch);
    out.run(demo.car_switch);
    out.word(demo.files.size());
    for (const FolderFile& file : demo.files) {
        out.run(file.path);
        out.run(file.bytes);
        out.word(static_cast<std::uint8_t>(file.reader));
    }
    out.paths(demo.other_course_paths);
    out.paths(demo.other_car_paths);
    // A member of a local is not moved on return by itself; without the move the whole record
    // would be copied.
    return std::move(out.bytes);
}

// Mirrors folder_bytes step by step: a field added or moved there must change here at the same
// place, or later counts are read from the wrong bytes.
DemoFolder folder_of(std::span<const std::uint8_t> bytes) {
    Reader in{bytes};
    DemoFolder demo;
    demo.track = static_cast<std::uint32_t>(in.word());
    demo.car_model = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.word()));
    in.paint(demo.car_paint);
    in.paint(demo.figures_car_paint);
    in.paint(demo.shine_colours);
    demo.stage_switch = in.text();
    demo.car_switch = in.text();
    demo.files.resize(in.word());
    for (FolderFile& file : demo.files) {
        file.path = in.text();
        file.bytes = in.run();
        file.reader = static_cast<FolderReader>(in.word());
    }
    demo.other_course_paths = in.paths();
    demo.other_car_paths = in.paths();
    if (in.at != bytes.size()) throw std::runtime_error("the kept demo folder runs on past its record");
    return demo;
}

}  // namespace

std::vector<std::filesystem::path> demo_folder_inputs() {
    return {demo::typeface_path(demo::Typeface::sans), demo::typeface_path(demo::Typeface::sans_bold)};
}

const DemoFolder& demo_folder() {
    // Made on the first call in a process and then shared; if the build or the reading throws, the
    // next call tries again.
    static const DemoFolder kept =
        folder_of(built_once("demo-folder", demo_folder_inputs(), [] { return folder_bytes(build_demo_folder()); }));
    return kept;
}

}  // namespace zelk::test
