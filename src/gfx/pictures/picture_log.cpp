/*
 * Writes two game log lines about a picture being extracted, the first from the header's figures
 * and the second from the owner's current description.
 */
#include "gfx/pictures/picture_log.hpp"

#include <fmt/format.h>

#include <initializer_list>
#include <string>

#include "logfile/game_log.hpp"

namespace zelk::gfx {

namespace {
// Shown as signed: 0xFFFFFFFF prints as -1.
std::string number(std::uint32_t value) { return std::to_string(static_cast<std::int32_t>(value)); }

void write_pieces(std::initializer_list<std::string> pieces) {
    std::size_t left = pieces.size();
    // The flag is true for the last piece alone: three pieces pass false, false, true.
    for (const std::string& piece : pieces) logfile::write_line(piece, --left == 0, 1);
}
}  // namespace

void log_picture_extraction(std::string_view name, const GfxOwner& owner, bool image, std::uint32_t backdrop,
                            std::uint32_t transparent) {
    // Without a zero byte find gives npos, and substr then keeps the whole name.
    const std::string_view shown = name.substr(0, name.find('\0'));
    write_pieces({"Extracting: PCX", std::string(shown), number(owner.header_width), number(owner.header_height),
                  number(owner.planes * 8)});
    write_pieces({"Extracting:", image ? "IMAGE" : "ALPHA", number(owner.picture.width), number(owner.picture.height),
                  number(owner.picture.bits), "backdrop=", fmt::format("{:08X}", backdrop), "transparent=",
                  fmt::format("{:08X}", transparent)});
}

}  // namespace zelk::gfx
