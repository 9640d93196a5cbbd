// The cost of loading a stage's course file: a 400,000-record course read from its unpacked
// copy, spread over the course tables, its records sorted by cell (one pass a cell key) and its
// best line built, as a ratio to a memcpy of the file's bytes ("ratio": loads cost that many
// copies).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "files/paths/directories.hpp"
#include "owners/owners.hpp"
#include "race/level/load_level.hpp"
#include "scene/course/course_number.hpp"
#include "scene/file_numbers_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/course_file.hpp"
#include "zelk/test/temp_dir.hpp"

namespace {

using namespace zelk;
using clock_type = std::chrono::steady_clock;

void course_load(benchmark::State& state) {
    test::TempDir dir;
    test::CourseFileBuilder course;
    for (std::uint32_t r = 0; r < 400'000; ++r) course.add_record(static_cast<std::uint8_t>(r * 37));
    course.add_face(test::CourseFace::polygon());
    std::vector<test::LinePoint> line;
    for (std::int32_t i = 0; i < 200; ++i) line.push_back({i * 30, i * 40, i % 10 == 0});
    course.add_line(line);
    test::write_course(dir, 7, course);
    const std::vector<std::uint8_t> bytes = course.bytes();

    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    install::reset_directories();
    auto session = session::build_session();
    SceneOwner scene;
    scene.path_texts = owners::build_path_texts();
    race::set_course_number(7, *session, scene);

    std::vector<std::uint8_t> copy(bytes.size());
    double loading = 0, copying = 0;
    for (auto _ : state) {
        const auto began = clock_type::now();
        if (!race::load_level(*session, scene).ok()) state.SkipWithError("the course did not load");
        const auto loaded = clock_type::now();
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto copied = clock_type::now();
        loading += std::chrono::duration<double>(loaded - began).count();
        copying += std::chrono::duration<double>(copied - loaded).count();
    }
    state.counters["ratio"] = copying > 0 ? loading / copying : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    std::filesystem::current_path(before);
    install::reset_directories();
}
BENCHMARK(course_load)->Unit(benchmark::kMillisecond);

}  // namespace
