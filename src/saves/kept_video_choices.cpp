/*
 * Flattens the optional video settings into values with stored marks.
 */
#include "saves/kept_video_choices.hpp"

#include "settings/running_settings.hpp"

namespace zelk::saves::options_state {

KeptVideoChoices kept_video_choices() {
    // One read supplies all the fields, so they come from the same state of the settings.
    const options::document::VideoChoices video = settings::running_settings().video.read();
    KeptVideoChoices kept;
    kept.quality = video.quality;
    kept.encoder = video.encoder;
    if (video.fps) {
        kept.frames_stored = 1;
        kept.frames = *video.fps;
    }
    if (video.size) {
        kept.size_stored = 1;
        kept.width = (*video.size)[0];
        kept.height = (*video.size)[1];
    }
    // Left at 2 when no choice is stored.
    if (video.sound) kept.sound = *video.sound ? 1 : 0;
    return kept;
}

}  // namespace zelk::saves::options_state
