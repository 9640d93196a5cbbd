#include "zelk/platform/render/frame_view.hpp"

#include <SDL.h>

#include <string>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::platform {

namespace {

struct FrameView {
    std::optional<sdl::StreamingTexture> texture;
    std::uint64_t identity = 0;
    FrameViewCounts counts;
};

struct FrameViewRecord {
    PoisonLock lock;
    FrameView view;
};

FrameViewRecord& record() {
    static FrameViewRecord held;
    return held;
}

// Holds the record; a poisoned one cannot be trusted and stops the thread.
class Held {
  public:
    Held() : guard_(record().lock) {
        if (record().lock.poisoned()) zelk::panic("the frame view record is poisoned");
    }
    FrameView& operator*() const { return record().view; }
    FrameView* operator->() const { return &record().view; }

  private:
    PoisonGuard guard_;
};

// A texture of a renderer that is gone went with it: it is only forgotten.
void destroy(FrameView& view) {
    if (view.texture && sdl::renderer_live(view.texture->token)) {
        SDL_DestroyTexture(view.texture->texture);
        ++view.counts.destroyed;
    }
    view.texture.reset();
    view.identity = 0;
}

}  // namespace

void view_of(const sdl::RendererHandle& renderer, const GpuPicture& picture) {
    Held view;
    // A texture is kept only for the same picture on the same renderer: one of a renderer that
    // is gone cannot be drawn.
    if (view->texture && view->identity == picture.identity && view->texture->token == renderer.token) return;
    if (!sdl::renderer_live(renderer.token)) zelk::panic(std::string(sdl::dead_renderer));
    SDL_Texture* made =
        SDL_CreateTexture(renderer.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          static_cast<int>(picture.width), static_cast<int>(picture.height));
    if (!made) host_hooks::report_refused(view_of_what, no_view_texture);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
    destroy(*view);
    ++view->counts.made;
    view->texture = sdl::StreamingTexture{made, renderer.token, picture.width, picture.height};
    view->identity = picture.identity;
}

std::optional<sdl::StreamingTexture> frame_view_texture() {
    return Held()->texture;
}

void drop_frame_view() {
    destroy(*Held());
}

FrameViewCounts frame_view_counts() {
    return Held()->counts;
}

}  // namespace zelk::platform
