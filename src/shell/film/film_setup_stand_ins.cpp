// STAND-IN for the MPEG set-up until the MPEG program stream reader with its MPEG-1 picture
// decoder is built: it refuses the film as a container without a decoder, so the player traces
// it as not played and goes on.
#include "shell/film/film_setup.hpp"

namespace zelk::gfx {

Result<FilmSetup> set_up_mpeg_film(std::vector<std::uint8_t>, const std::string&) {
    return Error::bad_input("no decoder built in for MPEG-1");
}

}  // namespace zelk::gfx
