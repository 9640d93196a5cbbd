// The front end's 3D models drawn into the menu screen: one model of the scene's object tables
// (as the front end's load left them) under a matrix, through the scene's object drawing, its
// faces unfogged and fanned onto the calling thread's draw recorder over the whole 800 x 600 screen (none:
// the faces are worked out and dropped).
#pragma once

#include <cstdint>
#include <memory>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

// The menu screen's lens: a right angle across its 800 pixels, and the depth its fans span.
inline constexpr float model_lens = 400.0f, model_view_depth = 4194304.0f;

class ModelDrawing {
  public:
    // Reads the scene's object tables and the session's object faces and points while it lives.
    explicit ModelDrawing(Owners& owners);
    ~ModelDrawing();
    ModelDrawing(const ModelDrawing&) = delete;
    ModelDrawing& operator=(const ModelDrawing&) = delete;

    // The model in object slot `slot` (model slot 0 names no model: nothing is drawn), its points
    // taken through `matrix` (the model's place composed with the view) to the screen.
    Status draw(std::uint32_t slot, const x87::Matrix4& matrix);

  private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

}  // namespace zelk::screens
