/*
 * Turns what a search gathered into the list of addresses its request goes to. The host text is
 * trimmed first: if anything is left, it alone is resolved and no other source is looked at.
 * Otherwise the list grows source by source through add_once, so an address given by two sources
 * keeps its earlier place.
 */
#include "net/dp_session/discovery_targets.hpp"

#include <algorithm>
#include <cstring>

#include <arpa/inet.h>

namespace zelk::net::discovery {

namespace {

// The length of the white-space character at the start of the text, 0 when there is none.
std::size_t leading_space_length(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte == ' ' || (byte >= 0x09 && byte <= 0x0D)) return 1;
    // U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
    static constexpr std::string_view wide[] = {
        "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
        "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
        "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (const auto space : wide) {
        if (text.starts_with(space)) return space.size();
    }
    return 0;
}

// Tries the last one, two and three bytes, three being the longest listed character, and wants the
// whole piece to match. After "a" and U+00A0, the byte A0 alone gives 0, then C2 A0 gives 2.
std::size_t trailing_space_length(std::string_view text) {
    for (std::size_t size = 1; size <= 3 && size <= text.size(); ++size) {
        if (leading_space_length(text.substr(text.size() - size)) == size) return size;
    }
    return 0;
}

void add_once(std::vector<SocketAddress>& targets, const SocketAddress& address) {
    if (std::find(targets.begin(), targets.end(), address) == targets.end()) targets.push_back(address);
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    while (const auto size = leading_space_length(text)) text.remove_prefix(size);
    while (const auto size = trailing_space_length(text)) text.remove_suffix(size);
    return text;
}

std::vector<SocketAddress> choose_targets(const TargetSources& sources) {
    const auto typed = trim_white_space(sources.host_text);
    if (!typed.empty()) return resolve_host(typed, sources.port);

    std::vector<SocketAddress> targets;
    add_once(targets, SocketAddress::ipv4(0xFFFFFFFFu, sources.port));
    add_once(targets, SocketAddress::ipv4(0x7F000001u, sources.port));
    for (const auto& peer : sources.tailscale_peers) {
        std::uint32_t network_order = 0;
        std::memcpy(&network_order, peer.data(), 4);
        add_once(targets, SocketAddress::ipv4(ntohl(network_order), sources.port));
    }
    if (!sources.remembered_host.empty()) {
        for (const auto& address : resolve_host(sources.remembered_host, sources.port)) add_once(targets, address);
    }
    // The limit counts addresses before duplicates are dropped, so a repeated one among the first
    // 64 still uses up a place.
    const std::size_t heard = std::min(sources.heard.size(), heard_targets_most);
    for (std::size_t i = 0; i < heard; ++i) add_once(targets, sources.heard[i]);
    return targets;
}

}  // namespace zelk::net::discovery
