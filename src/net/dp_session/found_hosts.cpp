/*
 * Builds and reads the two discovery datagrams and keeps the table of hosts heard. Both datagrams
 * open with the same magic; a request goes on with the application id, a reply with a port and a
 * session record, read back in the order they were written. Replies enter the table through
 * take_reply, and entries age out only when listed is called. The table's methods hold lock_
 * throughout and return copies, so no caller keeps a pointer into entries_.
 */
#include "net/dp_session/found_hosts.hpp"

#include <algorithm>
#include <cstring>

#include "net/dp_session/wire_frames.hpp"

namespace zelk::net::discovery {

namespace {

constexpr std::size_t magic_size = 8;

bool starts_with_magic(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= magic_size &&
           std::memcmp(bytes.data(), dp_session::wire::version_magic.data(), magic_size) == 0;
}

}  // namespace

Request request_datagram(const Id16& application_id) {
    Request request{};
    std::memcpy(request.data(), dp_session::wire::version_magic.data(), magic_size);
    std::memcpy(request.data() + magic_size, application_id.data(), application_id.size());
    return request;
}

bool is_request_for(std::span<const std::uint8_t> datagram, const Id16& application_id) {
    // The size test comes first because it bounds both comparisons: 8 bytes of magic and the 16 of
    // the id make up the 24.
    return datagram.size() == request_size && starts_with_magic(datagram) &&
           std::memcmp(datagram.data() + magic_size, application_id.data(), application_id.size()) == 0;
}

Bytes reply_datagram(std::uint16_t port, const SessionDesc& session) {
    Bytes reply(dp_session::wire::version_magic.begin(), dp_session::wire::version_magic.end());
    dp_session::wire::put_u32(reply, port);
    dp_session::wire::encode_session_record(session, reply);
    return reply;
}

std::optional<Reply> read_reply(std::span<const std::uint8_t> datagram) {
    if (!starts_with_magic(datagram)) return std::nullopt;
    dp_session::wire::Cursor cursor(datagram.subspan(magic_size));
    const auto port = cursor.u32();
    if (!port) return std::nullopt;
    auto session = dp_session::wire::decode_session_record(cursor);
    // The port is checked while still 32 bits wide; the cast below would turn 65537 into port 1.
    if (!session || *port == 0 || *port > 0xFFFF) return std::nullopt;
    return Reply{static_cast<std::uint16_t>(*port), std::move(*session)};
}

bool FoundHosts::take_reply(const SessionDesc& session, const SocketAddress& host_address, TimePoint now) {
    std::lock_guard hold(lock_);
    const auto held = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const FoundHost& entry) { return entry.session.instance_id == session.instance_id; });
    if (held != entries_.end()) {
        // A reply from another address does not refresh last_heard either, so if the first address
        // falls silent the entry still ages out, and the session can then be taken from the new
        // address.
        if (!(held->host_address == host_address)) return false;
        held->session = session;
        held->last_heard = now;
        return true;
    }
    // Reached only for a new session, so refreshing a held one never pushes another out. Of
    // equally old entries, the one that came first goes.
    if (entries_.size() >= found_hosts_most) {
        entries_.erase(std::min_element(entries_.begin(), entries_.end(), [](const FoundHost& a, const FoundHost& b) {
            return a.last_heard < b.last_heard;
        }));
    }
    entries_.push_back({session, now, host_address});
    return true;
}

std::vector<FoundSession> FoundHosts::listed(const Id16& application_id, TimePoint now) {
    std::lock_guard hold(lock_);
    // Entries of every application id are pruned, not only the one asked for. One heard at 10.0 s
    // is kept at 13.9 s and dropped at 14.0 s.
    std::erase_if(entries_, [&](const FoundHost& entry) {
        return entry.last_heard <= now && now - entry.last_heard >= heard_lifetime;
    });
    // These pointers hold because entries_ is not changed again before the copies are made, all
    // under the same lock.
    std::vector<const FoundHost*> kept;
    for (const auto& entry : entries_) {
        if (entry.session.application_id == application_id) kept.push_back(&entry);
    }
    // The stable sort keeps entries with equal times in the order they came.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const FoundHost* a, const FoundHost* b) { return a->last_heard < b->last_heard; });
    std::vector<FoundSession> found;
    found.reserve(kept.size());
    for (const auto* entry : kept) found.push_back({entry->session, entry->host_address});
    return found;
}

// Age is not checked: a host silent for longer than heard_lifetime is still found until a call of
// listed drops it.
std::optional<SocketAddress> FoundHosts::host_of(const Id16& instance_id) {
    std::lock_guard hold(lock_);
    for (const auto& entry : entries_) {
        if (entry.session.instance_id == instance_id) return entry.host_address;
    }
    return std::nullopt;
}

std::size_t FoundHosts::size() {
    std::lock_guard hold(lock_);
    return entries_.size();
}

}  // namespace zelk::net::discovery
