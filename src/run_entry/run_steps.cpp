/*
 * Settles what the run's switches mean before the game starts: whether the replay-to-video
 * switches fit together, how a render without a screen is set up, and how the log and a shared
 * folder are named to the user. The functions that give back text leave acting on it to the
 * caller, while set_up_headless writes the shared run cells and SDL's hints itself. It sets
 * nothing when --render-replay or --out is absent, so check_video_switches has to run first to
 * report that case.
 */
#include "run_entry/run_steps.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/platform/run_entry/sdl_calls.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::run_entry {

std::optional<std::string> check_video_switches(const system::RunSwitches& s) {
    if (!s.render_replay) {
        // The quality and the encoder are plain numbers, so 255 and 2 count as "not given". The
        // array's order settles which switch is named: with --hud and --fps both given, the text
        // names --fps.
        const std::pair<bool, const char*> given[] = {
            {s.out.has_value(), "--out"},     {s.size.has_value(), "--size"},    {s.fps.has_value(), "--fps"},
            {s.quality != 255, "--quality"},  {s.no_sound, "--no-sound"},        {s.encoder != 2, "--encoder"},
            {s.from.has_value(), "--from"},   {s.to.has_value(), "--to"},        {s.hud.has_value(), "--hud"}};
        for (const auto& [present, name] : given) {
            if (present) return fmt::format("{} goes with --render-replay", name);
        }
        return std::nullopt;
    }
    if (!s.out) return "--render-replay needs --out <video file>";
    return std::nullopt;
}

void set_up_headless(const system::RunSwitches& s) {
    if (!s.render_replay || !s.out) return;
    auto job = std::make_shared<RenderJob>();
    job->out = *s.out;
    if (s.size) job->size = std::pair(s.size->width, s.size->height);
    job->fps = s.fps.value_or(60);
    job->sound = !s.no_sound;
    // An encoder that was not given (2) ends as 0, the same as a given 0; a quality that was not
    // given (255) ends as 2.
    job->encoder = s.encoder == 1 ? 1 : 0;
    job->quality = s.quality == 255 ? 2 : s.quality;
    set_render_job(std::move(job));
    set_render_window(render_window_of(s.from, s.to));
    if (s.hud) set_hud_words({s.hud->first, s.hud->second, true});
    set_rendering(true);
    // The video takes the mix at its own pace; the device gives silence meanwhile.
    platform_sound::silence_switch().store(1);
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) set_hint("SDL_VIDEODRIVER", "offscreen");
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) set_hint("SDL_AUDIODRIVER", "dummy");
}

std::string program_log_name(const std::string& log_name, std::uint32_t copy) {
    // A name other than "zelk.log" is kept whatever the copy: copy 3 turns "zelk.log" into
    // "zelk-3.log" but leaves "my.log".
    std::string name = copy >= 2 && log_name == "zelk.log" ? fmt::format("zelk-{}.log", copy) : log_name;
    if (name.empty()) return name;
    std::error_code error;
    const auto absolute = std::filesystem::absolute(name, error);
    return error ? name : absolute.string();
}

std::optional<std::string> sharing_line(std::optional<std::uint32_t> instance, std::uint32_t copy) {
    // Instance 1 gets no line from either test, even when the copy number is 2 or more.
    if (instance && *instance >= 2) {
        return fmt::format("standalone: instance {0} of this folder: its own var and savedata are in instances/{0}/",
                           *instance);
    }
    if (!instance && copy >= 2) {
        return fmt::format(
            "standalone: copy {} in this folder (--allow-another): the options, saved games and the game's log are "
            "shared with the others",
            copy);
    }
    return std::nullopt;
}

}  // namespace zelk::run_entry
