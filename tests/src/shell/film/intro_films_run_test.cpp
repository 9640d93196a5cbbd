// The intro films in a real run: the built program started in the demo folder with no race
// switches plays the MPEG film ffmpeg made and the AVI the tests wrote before the main menu, its
// kept frame is one of the film's pictures as ffmpeg decodes them, converted and stretched over
// the screen, and bad films in their place each end in their trace on the way to the main menu.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "program_run.hpp"
#include "shell/film/film_picture.hpp"
#include "zelk/demo/demo_films.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/demo/files/indeo4_films.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t film_screen_width = 800, film_screen_height = 600;  // the front end's screen mode

const DemoFolder& film_demo() {
    static const DemoFolder built = demo_folder();
    return built;
}

std::string film_line(std::string_view path, std::string_view what) {
    return "gfx::play_film: " + std::string(path) + what.data() + "\n";
}

const std::string mpeg_played = film_line(demo_mpeg_film_path, ": MPEG-1, 75 packets, 25.000 a second, sound 44100 Hz 2 channels, 3.0 s");
const std::string avi_played = film_line(demo_avi_film_path, ": AVI 160 x 120, IV41, 66666 us a frame");
constexpr std::string_view films_done = "menu::play_films: done\n";
// The game log's line when the main menu starts.
constexpr std::string_view main_menu_started = "BEV: Starting GB_Front";

bool intro_log_holds(const std::string& log, std::string_view text) { return log.find(text) != std::string::npos; }

// The demo folder with both intro films, run for a number of frames under the offscreen video.
struct FilmRun {
    TempDir dir;
    FilmRun() {
        write_folder(dir.path(), film_demo());
        EXPECT_TRUE(write_demo_films(dir.path())) << "ffmpeg did not make the MPEG film";
    }
    ProgramRun run(std::uint32_t frames) const {
        RunOptions options;
        options.environment = {"ZELK_NO_ERROR_DIALOG=1", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
        options.frames = frames;
        return run_program(dir.path(), {}, options);
    }
    std::string log() const { return main_thread_lines(read_text(dir.path() / "zelk.log")); }
    bool main_menu_came() const { return intro_log_holds(read_text(dir.path() / "var/logfile.txt"), main_menu_started); }
    std::vector<std::uint8_t> kept_frame() const {
        std::ifstream in(dir.path() / "zelk_frame.raw", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Enough frames for both films and a few of the main menu.
constexpr std::uint32_t past_the_films = demo_mpeg_pictures + demo_avi_pictures + 20;


TEST(IntroFilmsRun, BothPlayBeforeTheMainMenu) {
    FilmRun folder;
    const ProgramRun run = folder.run(past_the_films);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string log = folder.log();
    const std::size_t mpeg = log.find(mpeg_played), avi = log.find(avi_played), done = log.find(films_done);
    ASSERT_NE(mpeg, std::string::npos) << log;
    ASSERT_NE(avi, std::string::npos) << log;
    ASSERT_NE(done, std::string::npos) << log;
    EXPECT_LT(mpeg, avi);
    EXPECT_LT(avi, done);
    EXPECT_FALSE(intro_log_holds(log, "not played")) << log;
    EXPECT_FALSE(intro_log_holds(log, "passed over")) << log;
    // The frames left over went to the main menu.
    EXPECT_TRUE(folder.main_menu_came());
}

// Whether the frame is the screen as the player draws a film picture: each pixel converted, the
// picture stretched over the 800 x 600 screen by nearest sample, in the kept frame's blue, green,
// red, unused bytes.
bool frame_shows_picture(const std::vector<std::uint8_t>& frame, const gfx::YuvPicture& picture) {
    const std::vector<std::uint32_t> pixels = gfx::convert_yuv_picture(picture);
    const std::uint8_t* at = frame.data();
    for (std::uint32_t y = 0; y < film_screen_height; ++y) {
        const std::uint32_t* row = pixels.data() + std::size_t{y * picture.height / film_screen_height} * picture.width;
        for (std::uint32_t x = 0; x < film_screen_width; ++x, at += 4) {
            const std::uint32_t pixel = row[x * picture.width / film_screen_width];
            if (at[0] != (pixel & 0xFF) || at[1] != (pixel >> 8 & 0xFF) || at[2] != (pixel >> 16) || at[3] != 0)
                return false;
        }
    }
    return true;
}

// A film's pictures as ffmpeg decodes them, with the colour planes' divisor.
struct DecodedFilm {
    std::vector<YuvFrame> frames;
    std::uint32_t width = 0, height = 0, divisor = 1;

    gfx::YuvPicture picture(std::size_t i) const {
        const YuvFrame& f = frames[i];
        return {{f.luma, width}, {f.blue, width / divisor}, {f.red, width / divisor}, width, height, divisor, divisor};
    }
};

// Which picture, from `first` on, the frame is; none when it is none of them whole.
std::optional<std::size_t> picture_of_frame(const std::vector<std::uint8_t>& frame, const DecodedFilm& film,
                                            std::size_t first) {
    for (std::size_t i = first; i < film.frames.size(); ++i)
        if (frame_shows_picture(frame, film.picture(i))) return i;
    return std::nullopt;
}

DecodedFilm decoded_mpeg_film(const FilmRun& folder) {
    DecodedFilm film{{}, demo_mpeg_width, demo_mpeg_height, 2};
    const auto decoded = ffmpeg_decode_mpeg_video(folder.dir.path(), folder.dir.read(demo_mpeg_film_path),
                                                  demo_mpeg_width, demo_mpeg_height);
    EXPECT_TRUE(decoded.has_value());
    if (decoded) film.frames = *decoded;
    EXPECT_EQ(film.frames.size(), demo_mpeg_pictures);
    return film;
}

DecodedFilm decoded_avi_film(const FilmRun& folder) {
    DecodedFilm film{{}, demo_avi_width, demo_avi_height, 4};
    const auto planes = ffmpeg_yuv410_planes(folder.dir.path().string(), demo_avi_film());
    EXPECT_TRUE(planes.has_value());
    if (!planes) return film;
    const std::size_t luma = std::size_t{demo_avi_width} * demo_avi_height, chroma = luma / 16;
    EXPECT_EQ(planes->size(), demo_avi_pictures * (luma + 2 * chroma));
    for (auto at = planes->begin(); planes->end() - at >= static_cast<std::ptrdiff_t>(luma + 2 * chroma);
         at += static_cast<std::ptrdiff_t>(luma + 2 * chroma)) {
        const auto blue = at + static_cast<std::ptrdiff_t>(luma), red = blue + static_cast<std::ptrdiff_t>(chroma);
        film.frames.push_back({{at, blue}, {blue, red}, {red, red + static_cast<std::ptrdiff_t>(chroma)}});
    }
    return film;
}

// The kept frame after one frame and after more is a whole picture of the film, a later one for
// more frames. Pictures may be dropped when the machine falls behind, so which one is looked up.
void expect_kept_pictures(const FilmRun& folder, const DecodedFilm& film, std::uint32_t more_frames) {
    ASSERT_FALSE(film.frames.empty());
    std::optional<std::size_t> before;
    for (const std::uint32_t frames : {1u, more_frames}) {
        SCOPED_TRACE(frames);
        const ProgramRun run = folder.run(frames);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        const std::vector<std::uint8_t> frame = folder.kept_frame();
        ASSERT_EQ(frame.size(), std::size_t{film_screen_width} * film_screen_height * 4) << folder.log();
        // A later frame is a later picture, never one before it.
        const std::optional<std::size_t> picture = picture_of_frame(frame, film, before ? *before + 1 : 0);
        ASSERT_TRUE(picture.has_value()) << "the kept frame is no whole picture of the film in its order";
        before = picture;
    }
}

TEST(IntroFilmsRun, TheKeptFrameIsAnMpegPictureAsFfmpegDecodesIt) {
    FilmRun folder;
    expect_kept_pictures(folder, decoded_mpeg_film(folder), 30);
}

TEST(IntroFilmsRun, TheKeptFrameIsAnAviPictureAsFfmpegDecodesIt) {
    FilmRun folder;
    // The AVI film first: the MPEG one is not there.
    std::filesystem::remove(folder.dir.path() / demo_mpeg_film_path);
    expect_kept_pictures(folder, decoded_avi_film(folder), 6);
}

// Bad films in the MPEG film's place, each in turn: each ends in its trace, the AVI film after it
// plays, and the main menu comes.
TEST(IntroFilmsRun, BadFilmsEndInTheirTraceAndTheFrontEndGoesOn) {
    TempDir scratch;
    MpegFilmRecipe mjpeg;
    mjpeg.source = "testsrc2=s=160x120:r=25:d=1";
    mjpeg.video = {"-c:v", "mjpeg"};
    mjpeg.format = "avi";
    mjpeg.sound = false;
    const std::optional<std::vector<std::uint8_t>> mjpeg_film = ffmpeg_mpeg_film(scratch.path(), mjpeg);
    ASSERT_TRUE(mjpeg_film.has_value());
    std::vector<std::uint8_t> junk{'R', 'I', 'F', 'F'};
    junk.resize(300, 0x5A);

    struct Case {
        std::string_view name;
        std::optional<std::vector<std::uint8_t>> bytes;  // none: the film is not there; empty: cut in half
        std::vector<std::string> said;
    } cases[] = {
        // What the cut film holds plays: its pictures up to the cut, the last one passed over.
        {"cut", std::vector<std::uint8_t>{},
         {"gfx::play_film: " + std::string(demo_mpeg_film_path) + ": MPEG-1, ",
          "gfx::play_film: a video packet passed over: "}},
        {"RIFF junk", junk,
         {film_line(demo_mpeg_film_path, " not played: not an AVI (RIFF ... AVI)"),
          film_line(demo_mpeg_film_path, " skipped")}},
        {"MJPEG", *mjpeg_film,
         {film_line(demo_mpeg_film_path, " not played: no decoder built in for MJPG"),
          film_line(demo_mpeg_film_path, " skipped")}},
        {"missing", std::nullopt, {film_line(demo_mpeg_film_path, " is not there")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilmRun folder;
        const auto path = folder.dir.path() / demo_mpeg_film_path;
        if (!c.bytes) {
            std::filesystem::remove(path);
        } else if (c.bytes->empty()) {
            std::vector<std::uint8_t> whole = folder.dir.read(demo_mpeg_film_path);
            whole.resize(whole.size() / 2);
            folder.dir.write(demo_mpeg_film_path, whole);
        } else {
            folder.dir.write(demo_mpeg_film_path, *c.bytes);
        }
        const ProgramRun run = folder.run(past_the_films);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        const std::string log = folder.log();
        std::size_t at = 0;
        for (const std::string& line : c.said) {
            at = log.find(line, at);
            ASSERT_NE(at, std::string::npos) << line << log;
        }
        const std::size_t done = log.find(films_done, at);
        ASSERT_NE(done, std::string::npos) << log;
        EXPECT_TRUE(intro_log_holds(log.substr(at, done - at), avi_played)) << log;
        EXPECT_TRUE(folder.main_menu_came());
    }
}

}  // namespace
}  // namespace zelk::test
