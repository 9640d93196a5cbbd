#include "zelk/test/played_game.hpp"

#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zelk::test {
namespace {

// An X error on the grab's request (the display going away beneath it) makes no grab, where
// Xlib's own handler would end the test program.
int x_grab_errors = 0;
int note_x_grab_error(Display*, XErrorEvent*) {
    ++x_grab_errors;
    return 0;
}

}  // namespace

// The root window's picture through Xlib's own request, where each grab had been an xwd process
// whose dump was read back through a pipe: a played test grabs the screen many times a second
// while it waits on it, and the process, the dump and the server's slower path for xwd cost some
// five times the CPU of the request itself. The pixels are the same: the 24-bit TrueColor screen of
// the virtual displays at 32 or 24 bits a pixel, in the server's byte order.
ScreenGrab grab_x_screen(const std::string& display) {
    ScreenGrab grab;
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) return grab;
    const Window root = DefaultRootWindow(connection);
    XWindowAttributes attributes;
    XImage* image = nullptr;
    x_grab_errors = 0;
    const auto handler = XSetErrorHandler(note_x_grab_error);
    if (XGetWindowAttributes(connection, root, &attributes) != 0 && attributes.width > 0 && attributes.height > 0)
        image = XGetImage(connection, root, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    XSync(connection, False);
    XSetErrorHandler(handler);
    if (image != nullptr && x_grab_errors != 0) {
        XDestroyImage(image);
        image = nullptr;
    }
    if (image != nullptr) {
        const int bits = image->bits_per_pixel;
        const std::uint32_t width = static_cast<std::uint32_t>(image->width), height = static_cast<std::uint32_t>(image->height);
        if ((bits == 32 || bits == 24) && image->depth == 24) {
            const std::size_t pixel = static_cast<std::size_t>(bits / 8), line = static_cast<std::size_t>(image->bytes_per_line);
            const bool low_first = image->byte_order == LSBFirst;
            grab.width = width;
            grab.height = height;
            grab.pixels.resize(std::size_t{width} * height);
            const auto* bytes = reinterpret_cast<const unsigned char*>(image->data);
            for (std::uint32_t y = 0; y < height; ++y) {
                const unsigned char* row = bytes + std::size_t{y} * line;
                std::uint32_t* out = grab.pixels.data() + std::size_t{y} * width;
                if (pixel == 4 && low_first) {
                    // The virtual displays' usual layout, in this machine's own byte order: a row copied whole.
                    std::memcpy(out, row, std::size_t{width} * 4);
                    for (std::uint32_t x = 0; x < width; ++x) out[x] &= 0xFFFFFF;
                    continue;
                }
                for (std::uint32_t x = 0; x < width; ++x) {
                    const unsigned char* at = row + std::size_t{x} * pixel;
                    std::uint32_t v = 0;
                    for (std::size_t i = 0; i < pixel; ++i)
                        v |= std::uint32_t{at[i]} << (8 * (low_first ? i : pixel - 1 - i));
                    out[x] = v & 0xFFFFFF;
                }
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(connection);
    return grab;
}

}  // namespace zelk::test
