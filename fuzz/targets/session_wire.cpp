// Any bytes as a peer would send them: read as each session record, request and change notice,
// as a frame, a hello, a session message and a race message. Whatever decodes must encode back to the
// very bytes it was read from.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "net/dp_session/wire_frame_bodies.hpp"
#include "net/dp_session/wire_frames.hpp"
#include "net/dp_session/wire_records.hpp"
#include "net/message.hpp"

namespace {

using namespace zelk::net;
using namespace zelk::net::dp_session::wire;

template <typename Record>
void read_back(std::span<const std::uint8_t> bytes, std::optional<Record> (*decode)(Cursor&),
               void (*encode)(const Record&, Bytes&)) {
    Cursor cursor(bytes);
    const auto record = decode(cursor);
    if (!record) return;
    Bytes again;
    encode(*record, again);
    if (again.size() != cursor.position() || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    read_back(bytes, decode_session_record, encode_session_record);
    read_back(bytes, decode_player, encode_player);
    read_back(bytes, decode_group, encode_group);
    read_back(bytes, decode_request, encode_request);
    read_back(bytes, decode_change, encode_change);
    {
        Cursor cursor(bytes);
        if (const auto frame = decode_frame(cursor)) {
            const Bytes again = encode_frame(*frame);
            if (again.size() != cursor.position() || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
        }
    }
    (void)read_hello(bytes);
    const auto message = bytes.first(std::min(size, net_message_limit));
    if (!message.empty()) {
        const Bytes again = encode_message(classify_message(message));
        if (!std::equal(again.begin(), again.end(), message.begin(), message.end())) std::abort();
    }
    const Bytes race = encode_player_message(split_player_message(bytes));
    if (!std::equal(race.begin(), race.end(), bytes.begin(), bytes.end())) std::abort();
    return 0;
}
