// STAND-IN for the sound layer's placing of a touched object's sound until it lands: the face the
// crash record names joins the Session's lit faces while its touch byte is 0, and is marked as
// touched (classes 2, 3 and 8 with 1 and its byte 9 cleared, class 4 with its hit strength) so
// that the lit faces' step moves it; no sound is queued.
#pragma once

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::physics {

Status place_sound_object(Session& session);

}  // namespace zelk::physics
