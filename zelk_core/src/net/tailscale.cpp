/*
 * Collects the distinct IPv4 addresses of peers from a status text by searching for keys, without
 * parsing the JSON. peer_addresses walks each address list found after the peer key, cuts it at
 * commas, and lets dotted_quad decide which trimmed pieces count. Other pieces, such as IPv6
 * addresses, are skipped without an error.
 */
#include "zelk/core/net/tailscale.hpp"

#include <algorithm>
#include <optional>

namespace zelk::net::tailscale {

namespace {

constexpr std::string_view peer_key = "\"Peer\"";
constexpr std::string_view addresses_key = "\"TailscaleIPs\"";
constexpr std::size_t dotted_quad_most = 15;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Blanks go before quotes, so blanks inside the quotes stay and make dotted_quad refuse the piece.
std::string_view trimmed_piece(std::string_view piece) {
    while (!piece.empty() && is_space(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && is_space(piece.back())) piece.remove_suffix(1);
    while (!piece.empty() && piece.front() == '"') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == '"') piece.remove_suffix(1);
    return piece;
}

// Four decimal numbers of 0 to 255 (one to three digits each) parted by dots.
std::optional<PeerAddress> dotted_quad(std::string_view text) {
    if (text.size() > dotted_quad_most) return std::nullopt;
    PeerAddress address{};
    for (std::size_t part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        unsigned value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            value = value * 10 + static_cast<unsigned>(text[digits] - '0');
            ++digits;
        }
        // A lone 0 passes, while 01, 256 and an empty part are refused. The digit count also
        // catches runs long enough to wrap value.
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[0] == '0')) return std::nullopt;
        address[part] = static_cast<std::uint8_t>(value);
        text.remove_prefix(digits);
    }
    // Anything after the fourth number, such as a port or prefix length, refuses the whole text.
    if (!text.empty()) return std::nullopt;
    return address;
}

}  // namespace

std::vector<PeerAddress> peer_addresses(std::string_view status) {
    std::vector<PeerAddress> found;
    const auto peers = status.find(peer_key);
    if (peers == std::string_view::npos) return found;
    // Starting past the peer key leaves out address lists that stand earlier in the status.
    std::size_t at = peers + peer_key.size();
    while (true) {
        const auto key = status.find(addresses_key, at);
        if (key == std::string_view::npos) break;
        const auto open = status.find('[', key + addresses_key.size());
        if (open == std::string_view::npos) break;
        const auto close = status.find(']', open + 1);
        if (close == std::string_view::npos) break;
        std::string_view list = status.substr(open + 1, close - open - 1);
        while (true) {
            const auto comma = list.find(',');
            // Without a comma the count is npos and the piece is the rest of the list. An empty
            // list gives one empty piece, which is refused.
            if (const auto address = dotted_quad(trimmed_piece(list.substr(0, comma)))) {
                if (std::find(found.begin(), found.end(), *address) == found.end()) found.push_back(*address);
            }
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
        at = close + 1;
    }
    return found;
}

}  // namespace zelk::net::tailscale
