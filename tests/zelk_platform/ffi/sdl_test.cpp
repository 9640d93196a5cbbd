/*
 * Drives the SDL layer against SDL itself: windows, renderers, textures, text and event helpers,
 * and the fallback when a fullscreen mode is refused. A renderer travels as a pointer with a
 * token; registering one takes a slot in a process-wide table, closing or unregistering it gives
 * the slot back, and drawing with a spent token panics. Slots, hints and the event queue are
 * shared by the tests of the process, so the cases give slots back and empty the queue before they
 * push. The window mode and the program log are process state as well, so their test works in a
 * forked child.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/ffi/sdl_message_box.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

// A headless window with a registered renderer (SDL's dummy driver in the tests).
class SdlWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(sdl::init_video()) << SDL_GetError(); }
    void SetUp() override {
        window_ = sdl::create_window("Oskevar", 320, 240, true, 320, 240);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        auto handle = sdl::create_renderer(window_);
        ASSERT_TRUE(handle) << SDL_GetError();
        renderer_ = *handle;
    }
    void TearDown() override {
        // The window is null when SetUp failed to make one or when the test has closed it itself;
        // closing it again here would be a second close.
        if (window_) sdl::close_window(window_, renderer_.renderer, renderer_.token);
    }
    SDL_Window* window_ = nullptr;
    sdl::RendererHandle renderer_;
};

TEST_F(SdlWindow, DrawingOnALiveRenderer) {
    // The drawing calls have no result checked here: a Panic from one of them is what would fail
    // the test.
    sdl::clear_to_backdrop(renderer_.renderer, renderer_.token);
    sdl::set_render_scale(renderer_.renderer, renderer_.token, 2.0f);
    sdl::fill_rect(renderer_.renderer, renderer_.token, 0x8C503C, 10, 10, 50, 20);
    // The explicit length of 14 keeps the NUL inside the view; a view made from the bare literal
    // would end at "Pick".
    sdl::draw_debug_text(renderer_.renderer, renderer_.token, 0xF0F0F0, std::string_view("Pick\0 a folder", 14), 5, 5);
    sdl::set_clip_rect(renderer_.renderer, renderer_.token, std::array<std::int32_t, 4>{0, 0, 10, 10});
    sdl::set_clip_rect(renderer_.renderer, renderer_.token, std::nullopt);
    sdl::present(renderer_.renderer, renderer_.token);
    EXPECT_FALSE(sdl::renderer_name(renderer_.renderer, renderer_.token).empty());
    auto texture = sdl::create_streaming_texture(renderer_.renderer, renderer_.token, 4, 2);
    ASSERT_TRUE(texture);
    // Four pixels of 4 bytes make a row of 16 bytes, and two rows make 32: the smallest buffer and
    // pitch that this texture takes.
    std::vector<std::uint8_t> pixels(32, 0x7F);
    EXPECT_TRUE(sdl::update_texture(*texture, pixels, 16));
    EXPECT_FALSE(sdl::update_texture(*texture, pixels, 12));                               // pitch below width * 4
    EXPECT_FALSE(sdl::update_texture(*texture, std::span(pixels).first(31), 16));          // fewer than pitch * height
    sdl::set_texture_sharp(texture->texture, texture->token, true);
    sdl::draw_texture(renderer_.renderer, renderer_.token, *texture);
    sdl::draw_texture_part(renderer_.renderer, renderer_.token, *texture, std::array<std::uint32_t, 4>{0, 0, 2, 2},
                           {0, 0, 100, 100});
    EXPECT_GE(texture->token, 1u);
}

// SDL's software renderer (the one the dummy driver gives) says it waits for the display when
// vsync is asked for, and never does: presenting on it is not counted as paced.
TEST(SdlVsync, ASoftwareRendererNeverCountsAsWaitingForTheDisplay) {
    ASSERT_TRUE(sdl::init_video()) << SDL_GetError();
    // SDL reads the hint when it creates a renderer, so it is set before that call. It is reset
    // before the handle is checked, so that a failed creation does not leave vsync asked for in
    // later tests.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_Window* window = sdl::create_window("Oskevar", 320, 240, true, 320, 240);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const std::optional<sdl::RendererHandle> handle = sdl::create_renderer(window);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, nullptr);
    ASSERT_TRUE(handle) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(handle->renderer, &info), 0);
    // The premise of the test: on a renderer that is not the software one, the expectations below
    // would say nothing.
    ASSERT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u) << info.name;
    EXPECT_NE(info.flags & SDL_RENDERER_PRESENTVSYNC, 0u) << "SDL's flag, which the check must not trust";
    EXPECT_FALSE(sdl::vsync_on(handle->renderer, handle->token));
    sdl::close_window(window, handle->renderer, handle->token);
}

TEST_F(SdlWindow, ARendererUsedAfterItsCloseIsAPlatformBug) {
    // A copy of pointer and token outlives the close. Clearing window_ afterwards keeps TearDown
    // from closing the same window again.
    sdl::RendererHandle closed = renderer_;
    sdl::close_window(window_, renderer_.renderer, renderer_.token);
    window_ = nullptr;
    try {
        sdl::present(closed.renderer, closed.token);
        FAIL() << "no panic";
    } catch (const Panic& p) {
        EXPECT_EQ(p.message(), "a renderer used after it was destroyed (platform bug)");
    }
    // Token 0 is what a refused registration returns, so it names no live renderer and panics like
    // a spent one.
    EXPECT_THROW(sdl::clear_to_black(nullptr, 0), Panic);
    // A second close of the same token destroys no renderer, only the window it is given.
    SDL_Window* other = sdl::create_window("other", 100, 100, false);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(sdl::unregister_renderer(closed.token));
    sdl::close_window(other, closed.renderer, closed.token);
}

// The pixels a text leaves on a black 24 by 8 surface, one string of '#' and '.' a row.
std::vector<std::string> drawn_rows(std::string_view text) {
    // The surface holds three cells of 8 by 8 pixels side by side. The renderer draws straight
    // into its memory, so no window is needed, but it has to be registered by hand because the
    // drawing functions want a live token.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 24, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    sdl::RendererToken token = sdl::register_renderer(renderer);
    sdl::clear_to_black(renderer, token);
    sdl::draw_debug_text(renderer, token, 0xFFFFFF, text, 0, 0);
    // SDL may hold drawing commands back in a batch; presenting flushes them, so the pixels are on
    // the surface before they are read.
    SDL_RenderPresent(renderer);
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y) {
        std::string row;
        // The pitch counts bytes, not pixels, so the row offset is added to a byte pointer before
        // the cast to 32-bit pixels.
        auto* line = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                            y * surface->pitch);
        // The mask leaves the alpha byte out: an opaque black pixel, 0xFF000000, must still count
        // as empty.
        for (int x = 0; x < 24; ++x) row += (line[x] & 0xFFFFFF) ? '#' : '.';
        rows.push_back(row);
    }
    // The token is given up while the renderer still exists, which frees the slot for other tests.
    // The surface goes last, as the renderer draws into it.
    sdl::unregister_renderer(token);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return rows;
}

// The stem of the L stands at column 17, which is column 1 of the cell that starts at 16: the A,
// the blank and the L take three cells, and the dropped NUL takes none.
TEST(DebugText, GlyphsSitInTheirCellsAndOtherCharactersShowAsQuestionMarks) {
    // A, the NUL dropped, a blank cell, then L in the third cell.
    EXPECT_EQ(drawn_rows(std::string_view("A\0 L", 4)), (std::vector<std::string>{
                                                            "..###............#......",
                                                            ".#...#...........#......",
                                                            ".#...#...........#......",
                                                            ".#####...........#......",
                                                            ".#...#...........#......",
                                                            ".#...#...........#......",
                                                            ".#...#...........#####..",
                                                            "........................",
                                                        }));
    // "é" is one character past ASCII, drawn as "?"; the DEL byte leaves its cell empty.
    auto rows = drawn_rows("\xC3\xA9\x7F");
    // Row 0 is the top of the question mark and row 6 its dot. Nothing follows in columns 8 to 15,
    // so the two bytes of "é" took one cell between them.
    EXPECT_EQ(rows[0], "..###...................");
    EXPECT_EQ(rows[6], "...#....................");
}

TEST(LiveRenderers, ANinthRegistrationFailsAndTokensAreNeverReused) {
    std::vector<sdl::RendererToken> tokens;
    // A null pointer gets a token like a real renderer, so the table can be filled without making
    // SDL objects.
    for (std::size_t i = 0; i < sdl::live_renderer_slots; ++i) {
        sdl::RendererToken token = sdl::register_renderer(nullptr);
        if (token == 0) break;  // a slot held by another case of this program
        tokens.push_back(token);
    }
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(sdl::register_renderer(nullptr), 0u);
    // Tokens rise with each registration, so an old token cannot match a newer renderer that sits
    // in the same slot.
    for (std::size_t i = 1; i < tokens.size(); ++i) EXPECT_GT(tokens[i], tokens[i - 1]);
    for (auto token : tokens) EXPECT_TRUE(sdl::unregister_renderer(token));
    for (auto token : tokens) EXPECT_FALSE(sdl::renderer_live(token));
    const sdl::RendererToken fresh = sdl::register_renderer(nullptr);
    // With a last token of 8, the fresh one must be at least 10: the number 9 is skipped after the
    // refused registration, and none of the freed tokens comes back.
    EXPECT_GT(fresh, tokens.back() + 1);
    EXPECT_TRUE(sdl::unregister_renderer(fresh));  // the slots are the process's: none is left held
}

TEST(TextureUpdate, ChecksBeforeSdl) {
    // A row needs width * 4 bytes and the buffer pitch * height; a wider pitch is fine if the
    // bytes cover it. A pitch of 1 << 31 is past SDL's int. In the last two cases width * 4 and
    // pitch * height do not fit 64 bits, and such sizes must be refused rather than wrapped.
    struct Case {
        std::uint64_t width, height;
        std::size_t bytes;
        std::uint64_t pitch;
        bool fits;
    } cases[] = {
        {4, 2, 32, 16, true},       {4, 2, 32, 15, false},       {4, 2, 31, 16, false},
        {4, 2, 64, 32, true},       {4, 2, 64, 1ull << 31, false}, {~0ull / 2, 1, 0, 0, false},
        {1, ~0ull, 1u << 30, 1u << 20, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::texture_update_fits(c.width, c.height, c.bytes, c.pitch), c.fits)
            << c.width << "x" << c.height << " pitch " << c.pitch;
    }
}

TEST(FullscreenChoice, ModesAndDebugForms) {
    // Of these modes, 1 carries the size it is given; 0 and 5 ignore it.
    EXPECT_EQ(sdl::debug_form(sdl::choice_of_mode(0, 800, 600)), "Off");
    EXPECT_EQ(sdl::debug_form(sdl::choice_of_mode(1, 800, 600)), "Exclusive(800, 600)");
    EXPECT_EQ(sdl::debug_form(sdl::choice_of_mode(5, 800, 600)), "Desktop");
    EXPECT_EQ(sdl::mode_name(5), "borderless");
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowMode, ARefusedFullscreenFallsBackToAWindow) {
    test::TempDir dir;
    std::string log = (dir.path() / "zelk.log").string();
    pid_t pid = ::fork();
    // The child reports through its exit code, since gtest failures recorded there would not reach
    // the parent: 10 means no video, 11 a wrong outcome. Leaving by _exit skips the exit handlers
    // and static destructors copied from the parent.
    if (pid == 0) {
        logfile::open_program_log(log);
        if (!sdl::init_video()) ::_exit(10);
        SDL_Window* window = sdl::create_window("Oskevar", 320, 240, true);
        // The wanted mode is set first, because the call below takes only a size and reads the
        // mode from here. When SDL refuses 100000 by 100000, the call still returns true and the
        // mode is back at 0, a plain window.
        sdl::window_mode() = 1;
        bool asked = sdl::set_window_mode(window, 100000, 100000);
        ::_exit(asked && sdl::window_mode() == 0 ? 0 : 11);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code to read, so that is ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The whole log is compared, so the refusal must be written exactly once and nothing else
    // beside it.
    EXPECT_EQ(read_file(log), "platform: the window mode fullscreen (Exclusive(100000, 100000)): SDL refused it\n");
}

TEST(Texts, Windows1252AndTheNulRule) {
    // Byte 0 is left out, as NUL has rules of its own below.
    for (int b = 1; b < 256; ++b) {
        std::string one = strings::from_windows_1252(std::string(1, static_cast<char>(b)));
        EXPECT_EQ(sdl::lossy_utf8(one), one) << b;  // valid UTF-8 passes unchanged
    }
    // A NUL replaces the whole text with a notice, whatever the other bytes are. Without one,
    // bytes that are not UTF-8 are read as Windows-1252, so E9 becomes "é".
    EXPECT_EQ(sdl::message_box_text(std::string_view("\xE9\0", 2)), "(a text with a NUL inside)");
    EXPECT_EQ(sdl::message_box_text("\xE9"), "\xC3\xA9");
    // One U+FFFD stands for each bad byte: one for FF, one for the C3 cut short at the end, and
    // three for the encoded surrogate below.
    EXPECT_EQ(sdl::lossy_utf8("a\xFF\xC3"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(sdl::lossy_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(sdl::drop_nul_bytes(std::string_view("a\0b\0", 4)), "ab");
}

// The next key event polled, none when the queue has none: a poll ends at the end of SDL's poll
// cycle once (the next one goes on), and events SDL makes of its own while it pumps (for an
// earlier test's window, say) may come before the key.
std::optional<sdl::Event> next_key_event() {
    for (int ends = 0; ends < 2;) {
        const std::optional<sdl::Event> got = sdl::poll_event();
        if (!got) {
            // The count is not reset by events of other kinds. Those are dropped on the way, so a
            // caller that needs them must read them first.
            ++ends;
        } else if (got->kind == sdl::Event::Kind::Key) {
            return got;
        }
    }
    return std::nullopt;
}

TEST(Events, PushedKeysComeBack) {
    ASSERT_TRUE(sdl::init_video());
    // Key events left by earlier tests would otherwise be taken for the one pushed below.
    while (sdl::poll_event()) {
    }
    sdl::Event key;
    key.kind = sdl::Event::Kind::Key;
    key.scancode = sdl::scancode_escape;
    key.down = true;
    ASSERT_TRUE(sdl::push_event(key));
    const auto got = next_key_event();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->scancode, sdl::scancode_escape);
    EXPECT_TRUE(got->down);
}

// SDL2 numbers the Back key 270 and puts Sleep at 282, the game's number for Back: Sleep must not
// reach the game as Back.
TEST(Events, ScancodesComeInTheGamesNumbering) {
    ASSERT_TRUE(sdl::init_video());
    EXPECT_FALSE(SDL_IsTextInputActive());  // off until the game's switch asks for it
    while (sdl::poll_event()) {
    }
    // The first two pairs are renumbered between SDL2 and the game; A and the right GUI key have
    // the same number in both, 4 and 231, and must pass unchanged.
    const std::pair<int, std::int32_t> cases[] = {{270, sdl::scancode_back}, {282, sdl::scancode_sleep},
                                                  {SDL_SCANCODE_A, 4}, {SDL_SCANCODE_RGUI, 231}};
    for (auto [sdl2, game] : cases) {
        SDL_Event raw{};
        raw.type = SDL_KEYDOWN;
        raw.key.keysym.scancode = static_cast<SDL_Scancode>(sdl2);
        ASSERT_EQ(SDL_PushEvent(&raw), 1);
        const std::optional<sdl::Event> got = next_key_event();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->scancode, game) << sdl2;

        // The way back: a key pushed with the game's number must lie in SDL's queue under SDL2's
        // number.
        sdl::Event back;
        back.kind = sdl::Event::Kind::Key;
        back.scancode = game;
        back.down = true;
        ASSERT_TRUE(sdl::push_event(back));
        SDL_Event again{};
        // Reads SDL's queue directly, as sdl::poll_event would translate the number again. The
        // type range takes the key press alone and leaves other events where they are.
        ASSERT_EQ(SDL_PeepEvents(&again, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
        EXPECT_EQ(again.key.keysym.scancode, sdl2) << game;
    }
}

}  // namespace
}  // namespace zelk
