// The scene's four colour ramps of 256 opaque ARGB entries: the course's light from its dark to
// its lit colour, then the two lamp colours and the car lights, each from black.
#pragma once

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::scene {

// Rebuilds the ramps from the course preferences. Unless the race's colour-ramps byte or the
// course's second light switch is set, the first ramp is plain black to white and the other three
// stay black.
void set_colours(Session& session, SceneOwner& scene);

// The level load's colour step: set_colours with the colour-ramps byte set for the call (the
// session's scene colour build, which needs the view cell free).
void set_render3d_colours(Session& session, SceneOwner& scene);

}  // namespace zelk::scene
