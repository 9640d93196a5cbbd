/*
 * Plays film files from a temporary game folder through play_film and play_film_with, and checks
 * the result, the traced lines, the pictures drawn and the times they were shown. A reader gives
 * the game path, the file's first bytes choose the AVI or the MPEG set-up, and the picture loop
 * runs on ports that a rig supplies. FilmMakers lets a test replace the MPEG set-up and the sound
 * output; what it does not replace stays built in. Tests that open SDL's dummy audio device swap
 * the rig's clock for the steady one. The folder settings outlive a single test, so the fixture
 * resets them before and after.
 */
#include <gtest/gtest.h>

#include "input/store.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "files/paths/directories.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/resolve_path.hpp"
#include "shell/film/play_film.hpp"
#include "zelk/test/film_rig.hpp"
#include "zelk/demo/files/indeo4_films.hpp"
#include "zelk/demo/files/mpeg_video_tools.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::gfx {
namespace {

using std::chrono::milliseconds;
using namespace std::string_literals;

// A game folder that film paths resolve into.
class FilmFolder : public ::testing::Test {
protected:
    // The reset comes first, so nothing an earlier test set stays. Folder 0 is then the temporary
    // folder, given with a slash at its end, and folder 1 is named the game's way with a
    // backslash.
    void SetUp() override {
        install::reset_directories();
        ASSERT_TRUE(install::set_folder(0, dir.path().string() + "/").ok());
        ASSERT_TRUE(install::set_folder(1, "english\\").ok());
        install::set_install_mode(0);
    }
    // The settings outlive the fixture while dir goes with it, so they must not go on naming that
    // folder.
    void TearDown() override { install::reset_directories(); }

    // Writes the film at its game path; gives the host path the player traces.
    std::string write_film(std::string_view game_path, const std::vector<std::uint8_t>& bytes) const {
        // The file goes where resolve_path sends the game path, so both agree on the place.
        // dir.write takes a path inside the folder, so the folder's own path is cut off, and the
        // extra 1 drops the slash after it: with /tmp/t as the folder, /tmp/t/files/a.mpg becomes
        // files/a.mpg. The game path must therefore resolve to somewhere under dir.
        std::string resolved = files::resolve_path(game_path).value();
        std::replace(resolved.begin(), resolved.end(), '\\', '/');
        dir.write(resolved.substr(dir.path().string().size() + 1), bytes);
        return film_host_path(game_path);
    }
    static std::string film_host_path(std::string_view game_path) {
        return files::host_path(files::resolve_path(game_path).value());
    }

    test::TempDir dir;
};

FilmPathReader film_path_of(std::string path) {
    // The path is captured by value, so the reader can outlive the argument. Each call also checks
    // the description that the caller passes in.
    return [path](std::string_view what) -> Result<std::string> {
        EXPECT_EQ(what, "a film's path");
        return path;
    };
}

std::vector<std::uint8_t> film_bytes(std::string_view text) {
    // Goes by the view's length, so zero bytes inside the text are kept.
    return {text.begin(), text.end()};
}

TEST_F(FilmFolder, FilmsThatCannotBePlayedAreTracedAndGiveFalse) {
    // The s suffix keeps the whole literal. A string built from a plain char pointer stops at the
    // first zero byte, which would leave pack empty.
    const std::string riff_avi = "RIFF\x04\0\0\0AVI "s;
    const std::string pack = "\0\0\x01\xBA"s;
    struct Case {
        const char* name;
        std::string bytes;  // the film's file
        std::string reason;
    };
    // Starting with RIFF is enough to be judged as an AVI: the ten-byte case and the WAVE case get
    // the AVI reason, not the general one. The "anything else" case differs from pack in its
    // fourth byte alone, and that already brings the general refusal.
    const Case cases[] = {
        {"three bytes", "abc", "neither an AVI nor an MPEG program stream"},
        {"RIFF and six bytes", "RIFFabcdef", "not an AVI (RIFF ... AVI)"},
        {"RIFF without AVI", "RIFF\x04\0\0\0WAVE"s, "not an AVI (RIFF ... AVI)"},
        {"an AVI without chunks", riff_avi, "no video stream or no frames"},
        {"an MPEG program stream without video", pack + "more", "an MPEG stream without video"},
        {"an MPEG packet header past the end", pack + "\x21\0\x01\0\x01\x80\0\x01\0\0\x01\xE0\0"s,
         "a packet past the file's end"},
        {"anything else", "\0\0\x01\xB3"s, "neither an AVI nor an MPEG program stream"},
        {"an empty file", "", "neither an AVI nor an MPEG program stream"},
    };
    input::InputStore input;
    shell::LoopHandles handles;
    handles.store = &input;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string host = write_film("files\\fmv\\film.mpg", film_bytes(c.bytes));
        // Made after the file is written and anew for each case, so the two lines expected below
        // are all that this one call logged.
        test::ProgramLog log;
        // A key left over from before. It must be cleared even when the film turns out to be
        // unplayable.
        input.last_key = 30;
        EXPECT_FALSE(play_film(handles, film_path_of("files\\fmv\\film.mpg"), 64));
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"gfx::play_film: " + host + " not played: " + c.reason,
                                                          "gfx::play_film: " + host + " skipped"}));
        EXPECT_EQ(input.last_key, 0);  // taken before the film
    }
}

TEST_F(FilmFolder, MissingFilesAndRefusedPathsAreTracedAndGiveFalse) {
    shell::LoopHandles handles;
    const std::string too_long(300, 'a');
    // The expected text is taken from resolve_path itself, so the test holds play_film to passing
    // the refusal on and not to its wording.
    const std::string resolve_refusal = files::resolve_path(too_long).error().text;
    // A file inside folder.mpg makes that name a folder. It exists, so it is not reported as
    // missing, and the failure comes from reading it.
    dir.write("files/fmv/folder.mpg/inside", "");
    const std::string folder_host = film_host_path("files\\fmv\\folder.mpg");
    struct Case {
        const char* name;
        FilmPathReader reader;
        std::vector<std::string> lines;
    };
    // A missing file or a refused path leaves one line. The second line, "skipped", follows only
    // where something was found but could not be played.
    const Case cases[] = {
        {"a missing file", film_path_of("files\\fmv\\none.mpg"),
         {"gfx::play_film: " + film_host_path("files\\fmv\\none.mpg") + " is not there"}},
        {"a path the reader refuses",
         [](std::string_view) -> Result<std::string> { return Error::bad_input("no text 4100"); },
         {"gfx::play_film: the path refused: no text 4100"}},
        {"a path that does not resolve", film_path_of(too_long),
         {"gfx::play_film: the path refused: " + resolve_refusal}},
        {"a folder in the film's place: its read fails", film_path_of("files\\fmv\\folder.mpg"),
         {"gfx::play_film: " + folder_host + " not played: " + folder_host + ": Is a directory (os error 21)",
          "gfx::play_film: " + folder_host + " skipped"}},
    };
    for (const Case& c : cases) {
        test::ProgramLog log;
        EXPECT_FALSE(play_film(handles, c.reader, 64)) << c.name;
        EXPECT_EQ(log.lines(), c.lines) << c.name;
    }
}

// A sound output that keeps what it was given and says when it is given back.
class KeptFilmAudioOut : public FilmAudioOut {
public:
    // The flag must outlive the output, because the destructor writes through the pointer.
    explicit KeptFilmAudioOut(bool* released) : released_(released) {}
    ~KeptFilmAudioOut() override { *released_ = true; }
    // One byte counts as queued until the first resume, like a paused device with sound waiting.
    // From then on the queue reads as empty, as if all of it had been played.
    std::uint64_t queued_bytes() override { return resumed ? 0 : 1; }
    void resume() override { ++resumed; }
    int resumed = 0;

private:
    bool* released_;
};

// The set-ups of a test film: an MPEG one of three pictures a period apart with the sound given.
struct FilmMakersRig {
    // Left empty for a silent film; each set-up gets its own copy.
    std::optional<film::DecodedSound> sound;
    std::vector<std::int16_t> opened_with;  // the samples the output was opened with
    std::uint32_t opened_channels = 0, opened_rate = 0;
    // With output_opens false the opener gives null, whatever through_sdl says. released turns
    // true when a KeptFilmAudioOut is destroyed, so it stays false for an SDL output.
    bool output_opens = true, released = false;
    bool through_sdl = false;  // the output is the film's own SDL device
    bool sdl_opened = false;
    int setups = 0;
    test::StubFilmDecoder* decoder = nullptr;

    // The returned functions hold a pointer to this rig, so the rig must outlive them. The MPEG
    // one ignores the file's bytes, which is why the tests can write a film of just the four bytes
    // that lead to the MPEG set-up.
    FilmMakers makers() {
        FilmMakers m;
        m.mpeg = [this](std::vector<std::uint8_t>, const std::string&) -> Result<FilmSetup> {
            ++setups;
            FilmSetup setup;
            auto stub = std::make_unique<test::StubFilmDecoder>();
            decoder = stub.get();
            setup.decoder = std::move(stub);
            setup.packets = test::film_packets({1, 2, 3});
            setup.info = "MPEG-1 352x240";
            setup.frame_period = milliseconds(40);
            setup.sound = sound;
            return setup;
        };
        m.open_sound = [this](std::span<const std::int16_t> samples, std::uint32_t channels,
                              std::uint32_t rate) -> std::unique_ptr<FilmAudioOut> {
            // Noted before the refusal below, so a test can see that an opening was tried, and
            // with what, even when it gave no output.
            opened_with.assign(samples.begin(), samples.end());
            opened_channels = channels;
            opened_rate = rate;
            if (!output_opens) return nullptr;
            if (through_sdl) {
                auto out = open_sdl_film_audio(samples, channels, rate);
                // A null output only makes the film silent, so the test needs this flag to tell
                // whether the device really opened.
                sdl_opened = out != nullptr;
                return out;
            }
            return std::make_unique<KeptFilmAudioOut>(&released);
        };
        return m;
    }
};

TEST_F(FilmFolder, APlayedFilmIsTracedAndAKeyPressedBeforeItDoesNotEndIt) {
    const std::string host = write_film("files\\fmv\\intro.mpg", film_bytes("\0\0\x01\xBA"s));
    test::FilmLoopRig rig;
    // The key is already waiting when the film starts. That all three pictures are drawn shows it
    // was dropped and not taken as a wish to stop.
    rig.pending_key = 30;
    FilmMakersRig makers;
    test::ProgramLog log;
    EXPECT_TRUE(play_film_with(film_path_of("files\\fmv\\intro.mpg"), 64, makers.makers(), rig.ports()));
    EXPECT_EQ(rig.drawn, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(rig.traces, std::vector<std::string>{"gfx::play_film: " + host + ": MPEG-1 352x240"});
    EXPECT_TRUE(makers.opened_with.empty());  // a film without sound opens no output
}

TEST_F(FilmFolder, TheSoundIsScaledByTheFilmVolumeAndGivenBackAtTheEnd) {
    write_film("files\\fmv\\intro.mpg", film_bytes("\0\0\x01\xBA"s));
    const std::vector<std::int16_t> samples{-32768, -100, -1, 1, 100, 32767};
    struct Case {
        std::uint32_t volume;
        std::vector<std::int16_t> heard;
    };
    // A sample becomes sample * volume / 64, cut towards zero, and a volume above 64 counts as 64.
    // At 32, 32767 gives 16383.5 and so 16383, while -1 gives 0, where a shift to the right would
    // leave -1. At 1, -100 gives -1.56 and so -1. Volume 0 still opens the output, with samples
    // that are all zero.
    const Case cases[] = {
        {64, samples},
        {100, samples},
        {0, {0, 0, 0, 0, 0, 0}},
        {32, {-16384, -50, 0, 0, 50, 16383}},
        {1, {-512, -1, 0, 0, 1, 511}},
    };
    for (const Case& c : cases) {
        test::FilmLoopRig rig;
        FilmMakersRig makers;
        makers.sound = film::DecodedSound{samples, 2, 22050};
        EXPECT_TRUE(play_film_with(film_path_of("files\\fmv\\intro.mpg"), c.volume, makers.makers(), rig.ports()));
        EXPECT_EQ(makers.opened_with, c.heard) << c.volume;
        EXPECT_EQ(makers.opened_channels, 2u);
        EXPECT_EQ(makers.opened_rate, 22050u);
        // The output is already destroyed when play_film_with returns, not merely when the makers
        // go.
        EXPECT_TRUE(makers.released) << c.volume;
        EXPECT_EQ(rig.drawn.size(), 3u);
    }
}

TEST_F(FilmFolder, AFilmWhoseSoundCannotOpenPlaysSilent) {
    write_film("files\\fmv\\intro.mpg", film_bytes("\0\0\x01\xBA"s));
    test::FilmLoopRig rig;
    FilmMakersRig makers;
    makers.sound = film::DecodedSound{{5, 5}, 1, 8000};
    makers.output_opens = false;
    EXPECT_TRUE(play_film_with(film_path_of("files\\fmv\\intro.mpg"), 64, makers.makers(), rig.ports()));
    // Both samples reached the opener, so the film is silent because of its refusal and not
    // because the sound was never offered.
    EXPECT_EQ(makers.opened_with.size(), 2u);
    // The wall clock paces it: a picture a period.
    EXPECT_EQ(rig.shown_at.back() - rig.shown_at.front(), milliseconds(80));
}

// The film's own SDL device under the dummy audio driver, on the steady clock.
FilmLoopPorts film_ports_on_the_steady_clock(test::FilmLoopRig& rig) {
    // Only the two time ports change. Drawing and tracing still go to the rig, which must outlive
    // the ports. The device uses up its sound in real time, and the rig's own clock would not move
    // in step with that.
    FilmLoopPorts ports = rig.ports();
    ports.now = [] { return std::chrono::steady_clock::now(); };
    ports.sleep = [](FilmDuration wait) { std::this_thread::sleep_for(wait); };
    return ports;
}

TEST(FilmSoundOutput, TheDummyDriversDeviceTakesTheSoundPaused) {
    // A tenth of a second at 8 kHz mono under five pictures 40 ms apart.
    const std::vector<std::int16_t> samples(800, 1000);
    // The rate comes before the channels here, the other way round from the opener that is passed
    // in. 800 mono samples of 2 bytes make 1600 bytes, and 8000 of them a second make 16000 bytes
    // a second.
    std::optional<FilmSound> sound = start_film_sound(samples, 8000, 1, open_sdl_film_audio);
    ASSERT_TRUE(sound) << "the dummy audio driver opens a device";
    EXPECT_EQ(sound->bytes_put, 1600u);
    EXPECT_EQ(sound->bytes_per_second, 16000.0);
    EXPECT_EQ(sound->out->queued_bytes(), 1600u);  // paused until the first picture
    test::FilmLoopRig rig;
    test::StubFilmDecoder decoder;
    const auto packets = test::film_packets({1, 2, 3, 4, 5});
    // The sound lasts 100 ms and so runs out during the third picture, which is due from 80 to 120
    // ms. The last two must still be drawn with no sound left to keep time by.
    EXPECT_TRUE(run_film_loop({&decoder, &packets, milliseconds(40), &*sound}, film_ports_on_the_steady_clock(rig)));
    EXPECT_EQ(rig.drawn, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    sound.reset();  // the device closed and the audio subsystem given back
    // With no channels there is nothing to play, so no sound comes back.
    EXPECT_FALSE(start_film_sound(samples, 8000, 0, open_sdl_film_audio));
}

TEST_F(FilmFolder, UnderTheDummyDriverAFilmWithSoundPlaysToItsEnd) {
    write_film("files\\fmv\\intro.mpg", film_bytes("\0\0\x01\xBA"s));
    test::FilmLoopRig rig;
    FilmMakersRig makers;
    // 4410 samples in two channels are 2205 a channel, 0.1 s at 22050 Hz, a little less than the
    // 120 ms that three pictures take.
    makers.sound = film::DecodedSound{std::vector<std::int16_t>(4410, 3000), 2, 22050};
    makers.through_sdl = true;
    EXPECT_TRUE(play_film_with(film_path_of("files\\fmv\\intro.mpg"), 48, makers.makers(),
                               film_ports_on_the_steady_clock(rig)));
    // Without this check the test could pass in silence, as a film whose device did not open draws
    // the same three pictures.
    EXPECT_TRUE(makers.sdl_opened);
    EXPECT_EQ(rig.drawn, (std::vector<std::uint32_t>{1, 2, 3}));
}

// An AVI with a sound stream and IV41 pictures: a flat red one, an empty chunk, a damaged
// packet, a blue one with an inter picture behind it, and the empty frame that shows that one.
TEST_F(FilmFolder, AnAviFilmPlaysItsPicturesSilently) {
    const auto iv41 = [](int luma, int red, int blue) {
        return test::write_iv41_frame(test::iv41_intra(160, 120, [=](auto, auto) { return luma; }, red, blue));
    };
    // An inter picture whose motion is zero everywhere, so it shows the picture before it once
    // more.
    const std::vector<std::uint8_t> still = test::write_iv41_frame(
        test::iv41_moved(2, 160, 120, [](auto, auto) { return std::pair{0, 0}; }, false));
    const std::vector<std::uint8_t> packets[] = {
        iv41(100, 220, 60), {}, {0xF8, 0xFF, 0x03},
        test::iv41_packet_with_second(iv41(100, 60, 220), "made by a test", still), test::write_iv41_empty_frame(6)};
    std::vector<std::uint8_t> movi = film_bytes("movi");
    for (const auto& packet : packets) {
        // Sound is stream 0 and video is stream 1, as the order of the two strl lists below sets.
        // A sound chunk goes before each picture's chunk, so the player has to pick out the 01
        // chunks to find its pictures.
        for (const auto& chunk : {test::riff_chunk("00wb", film_bytes("sound")), test::riff_chunk("01dc", packet)})
            movi.insert(movi.end(), chunk.begin(), chunk.end());
    }
    // movi already starts with its list type, so a plain chunk with the id LIST turns it into a
    // proper list. The video stream's header gives 15 frames a second, and 1 / 15 s is 66666.7 us,
    // cut to the 66666 traced below.
    const std::vector<std::uint8_t> avi = test::riff_list(
        "RIFF", "AVI ",
        {test::riff_list("LIST", "hdrl",
                         {test::riff_chunk("avih", test::avi_main_header(0, 160, 120)),
                          test::riff_list("LIST", "strl", {test::riff_chunk("strh", test::avi_stream_header("auds", "", 1, 22050))}),
                          test::riff_list("LIST", "strl", {test::riff_chunk("strh", test::avi_stream_header("vids", "IV41", 1, 15))})}),
         test::riff_chunk("LIST", movi)});
    const std::string host = write_film("files\\fmv\\intro.avi", avi);
    test::FilmLoopRig rig;
    std::vector<std::uint32_t> first_pixels;
    FilmLoopPorts ports = rig.ports();
    // Replaces the rig's drawing so that a pixel of each picture is kept along with its width. The
    // pictures are flat, so the first pixel stands for the whole, and at(0) throws should a
    // picture come without pixels.
    ports.draw = [&](const FilmPicture& picture) {
        rig.drawn.push_back(picture.width);
        first_pixels.push_back(picture.pixels.at(0));
    };
    FilmMakers makers;
    bool sound_opened = false;
    makers.open_sound = [&](std::span<const std::int16_t>, std::uint32_t, std::uint32_t) -> std::unique_ptr<FilmAudioOut> {
        sound_opened = true;
        return nullptr;
    };
    EXPECT_TRUE(play_film_with(film_path_of("files\\fmv\\intro.avi"), 64, makers, ports));
    EXPECT_EQ(rig.traces, std::vector<std::string>{"gfx::play_film: " + host + ": AVI 160 x 120, IV41, 66666 us a frame"});
    EXPECT_FALSE(sound_opened);
    // The damaged packet gives no picture and no trace; the others a picture a period.
    EXPECT_EQ(rig.drawn, (std::vector<std::uint32_t>{160, 160, 160, 160}));
    ASSERT_EQ(rig.shown_at.size(), 4u);
    // Four pictures span three periods, 199998 us, so the damaged packet between the second and
    // the third takes up no time of its own.
    EXPECT_EQ(rig.shown_at[3] - rig.shown_at[0], std::chrono::microseconds(3 * 66666));
    // A pixel holds red in bits 16 to 23 and blue in bits 0 to 7. The checks compare the two with
    // each other and not with fixed values, so they don't depend on the exact colour conversion.
    auto red_of = [](std::uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xFF); };
    auto blue_of = [](std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); };
    EXPECT_GT(red_of(first_pixels[0]), blue_of(first_pixels[0]));
    EXPECT_EQ(first_pixels[1], first_pixels[0]);  // the empty chunk repeats it
    EXPECT_LT(red_of(first_pixels[2]), blue_of(first_pixels[2]));
    EXPECT_EQ(first_pixels[3], first_pixels[2]);  // the inter picture kept for the empty frame
}

// The built-in MPEG set-up over films ffmpeg makes, with a sound output that does not open (so
// the rig's clock paces the pictures).
TEST_F(FilmFolder, AnMpegFilmPlaysItsPicturesAndTracesThePacketsItPassesOver) {
    struct Case {
        const char* name;
        test::MpegFilmRecipe recipe;
        std::size_t pictures;
        std::string info;
        int passed_over;  // packets traced as passed over for their MPEG-2 sequence extension
    };
    test::MpegFilmRecipe mpeg1, mpeg2;
    mpeg1.source = mpeg2.source = "testsrc2=s=64x48:r=25:d=2";
    // With a group of 12, the 50 pictures have key pictures at 0, 12, 24, 36 and 48. Each brings a
    // sequence header with its extension, which makes the five passed-over packets expected below.
    mpeg2.video = {"-c:v", "mpeg2video", "-g", "12", "-bf", "2"};
    const Case cases[] = {
        {"MPEG-1", mpeg1, 50, "MPEG-1, 50 packets, 25.000 a second, sound 44100 Hz 2 channels, 2.0 s", 0},
        {"MPEG-2", mpeg2, 0, "MPEG-1, 50 packets, 25.000 a second, sound 44100 Hz 2 channels, 2.0 s", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto film = test::ffmpeg_mpeg_film(dir.path(), c.recipe);
        ASSERT_TRUE(film);
        const std::string host = write_film("files\\fmv\\intro.mpg", *film);
        test::FilmLoopRig rig;
        FilmMakers makers;
        std::uint32_t opened_rate = 0, opened_channels = 0;
        makers.open_sound = [&](std::span<const std::int16_t>, std::uint32_t channels,
                                std::uint32_t rate) -> std::unique_ptr<FilmAudioOut> {
            opened_rate = rate;
            opened_channels = channels;
            return nullptr;
        };
        EXPECT_TRUE(play_film_with(film_path_of("files\\fmv\\intro.mpg"), 64, makers, rig.ports()));
        ASSERT_FALSE(rig.traces.empty());
        // The film's own line comes before any line about a packet. The MPEG-2 film is also set up
        // and described as MPEG-1; its sequences are turned down later, packet by packet, and the
        // film still counts as played.
        EXPECT_EQ(rig.traces[0], "gfx::play_film: " + host + ": " + c.info);
        EXPECT_EQ(opened_rate, 44100u);
        EXPECT_EQ(opened_channels, 2u);
        const auto passed_over = std::count(rig.traces.begin(), rig.traces.end(),
                                            "gfx::play_film: a video packet passed over: an MPEG-2 sequence, "
                                            "which is not decoded");
        EXPECT_EQ(passed_over, c.passed_over);
        // Zero pictures means that the drawing is not checked, which also keeps back() and front()
        // off a list that may be empty. For the MPEG-1 film, 50 pictures span 49 periods, 1960 ms.
        if (c.pictures > 0) {
            EXPECT_EQ(rig.traces.size(), 1u);
            EXPECT_EQ(rig.drawn, std::vector<std::uint32_t>(c.pictures, 64));
            EXPECT_EQ(rig.shown_at.back() - rig.shown_at.front(), milliseconds(40 * (c.pictures - 1)));
        }
    }
}

}  // namespace
}  // namespace zelk::gfx
