/*
 * Reads an AVI file held in memory into a list of Indeo 4 video packets with their timing and a
 * line of description. A recursive walk over the chunks gathers facts from the headers and notes
 * where the frames of the first video stream lie. read_avi_film then settles the frame time,
 * checks the codec and builds the film. The walk depends on file order, since a frame chunk is
 * recognised only after its stream's header has been seen.
 */
#include "zelk/core/film/avi_film.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "zelk/base/text/trim.hpp"

namespace zelk::film {
namespace {

std::uint32_t avi_word(std::span<const std::uint8_t> file, std::size_t at) {
    return std::uint32_t{file[at]} | std::uint32_t{file[at + 1]} << 8 | std::uint32_t{file[at + 2]} << 16 |
           std::uint32_t{file[at + 3]} << 24;
}

// No bounds check here: the caller must know that the id's full length lies within the file.
bool avi_id_is(std::span<const std::uint8_t> file, std::size_t at, std::string_view id) {
    return std::memcmp(file.data() + at, id.data(), id.size()) == 0;
}

// Bytes as UTF-8 text, each byte that starts no well-formed character as U+FFFD.
std::string avi_text(std::span<const std::uint8_t> bytes) {
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    while (!rest.empty()) {
        // Takes the longest well-formed run at once. Dropping one byte after it guarantees
        // progress even when that run is empty.
        const std::size_t good = text::utf8_prefix_length(rest);
        out.append(rest.substr(0, good));
        rest.remove_prefix(good);
        if (rest.empty()) break;
        out.append("\xEF\xBF\xBD");
        rest.remove_prefix(1);
    }
    return out;
}

// The stream number of a chunk id's first two bytes: hexadecimal, after at most one "+".
std::optional<std::uint32_t> chunk_stream(std::uint8_t first, std::uint8_t second) {
    auto digit = [](std::uint8_t c) -> std::optional<std::uint32_t> {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return std::nullopt;
    };
    // "01" gives 1, "1A" gives 26 and "+5" gives 5. A "+" in second place is refused.
    const std::optional<std::uint32_t> low = digit(second);
    if (!low) return std::nullopt;
    if (first == '+') return low;
    const std::optional<std::uint32_t> high = digit(first);
    if (!high) return std::nullopt;
    return *high * 16 + *low;
}

void read_main_header(std::span<const std::uint8_t> payload, AviFacts& facts) {
    // A short header leaves 0 for the fields it lacks, and a frame time of 0 lets read_avi_film
    // fall back on the stream's rate.
    facts.micros_per_frame = payload.size() >= 4 ? avi_word(payload, 0) : 0;
    facts.width = payload.size() >= 36 ? avi_word(payload, 32) : 0;
    facts.height = payload.size() >= 40 ? avi_word(payload, 36) : 0;
}

void read_stream_header(std::span<const std::uint8_t> payload, AviFacts& facts) {
    if (payload.size() >= 4 && !facts.video_found && avi_id_is(payload, 0, "vids")) {
        facts.video_found = true;
        // Streams are numbered by the order of their headers, so the count before the increment
        // below is this stream's own number. Headers of other kinds must be counted too, or the
        // frame ids would not match.
        facts.video_stream = facts.stream_headers;
        if (payload.size() >= 8) std::copy_n(payload.begin() + 4, 4, facts.handler.begin());
        if (payload.size() >= 28) {
            facts.scale = avi_word(payload, 20);
            facts.rate = avi_word(payload, 24);
            facts.scale_and_rate = true;
        }
    }
    ++facts.stream_headers;
}

bool is_video_chunk(std::span<const std::uint8_t> file, std::size_t at, const AviFacts& facts) {
    if (!facts.video_found) return false;
    if (!avi_id_is(file, at + 2, "dc") && !avi_id_is(file, at + 2, "db")) return false;
    const std::optional<std::uint32_t> stream = chunk_stream(file[at], file[at + 1]);
    return stream && *stream == facts.video_stream;
}

}  // namespace

Status walk_avi_chunks(std::span<const std::uint8_t> file, std::size_t start, std::size_t end, unsigned depth,
                       AviFacts& facts) {
    // Bounds the recursion, so nested lists in a damaged file cannot exhaust the stack.
    if (depth > deepest_avi_list) return Error::bad_input(fmt::format("lists nested more than {} deep", deepest_avi_list));
    std::size_t at = start;
    // Padding, or a list too short for its type field, can put the position past the end. Testing
    // that first keeps the unsigned subtraction from wrapping.
    while (at <= end && end - at >= 8) {
        const std::size_t size = avi_word(file, at + 4);
        const std::size_t payload = at + 8;
        // Compared by subtraction, so that payload plus size cannot wrap. The limit is the file's
        // end, not the enclosing list's, so a chunk may run beyond its list.
        if (size > file.size() || payload > file.size() - size)
            return Error::bad_input(fmt::format("chunk {} past the file's end", avi_text(file.subspan(at, 4))));
        const std::size_t payload_end = payload + size;
        if (avi_id_is(file, at, "RIFF") || avi_id_is(file, at, "LIST")) {
            // A list's payload opens with a four-byte type, so its first chunk lies 12 bytes after
            // the list's own start.
            if (Status inner = walk_avi_chunks(file, at + 12, payload_end, depth + 1, facts); !inner) return inner;
        } else if (avi_id_is(file, at, "avih")) {
            read_main_header(file.subspan(payload, size), facts);
        } else if (avi_id_is(file, at, "strh")) {
            read_stream_header(file.subspan(payload, size), facts);
        } else if (is_video_chunk(file, at, facts)) {
            // Only the position is noted here. A chunk of no bytes is kept too and counts as a
            // packet.
            facts.video_chunks.push_back({payload, size});
        }
        // Chunks start on even offsets: a payload of 5 bytes is followed by one byte of padding
        // that its size does not count.
        at = payload_end + (size % 2);
    }
    return ok();
}

Result<AviFilm> read_avi_film(std::span<const std::uint8_t> file) {
    AviFacts facts;
    // Starts after the 12-byte RIFF header, which is not itself examined. A shorter file has
    // nothing to walk and ends in the "no video stream" error.
    if (Status walked = walk_avi_chunks(file, 12, file.size(), 0, facts); !walked) return walked.error();
    if (facts.micros_per_frame == 0 && facts.scale_and_rate && facts.rate != 0) {
        // One frame lasts scale / rate seconds: scale 1 and rate 25 give 40,000 microseconds. The
        // product needs 64 bits, and the quotient is capped to fit 32.
        const std::uint64_t micros = std::uint64_t{facts.scale} * 1'000'000 / facts.rate;
        facts.micros_per_frame = static_cast<std::uint32_t>(std::min<std::uint64_t>(micros, 0xFFFFFFFFu));
    }
    if (!facts.video_found || facts.video_chunks.empty()) return Error::bad_input("no video stream or no frames");
    // Uppercased in a copy, so "iv41" is accepted while the description below still shows the
    // handler as the file spells it.
    std::array<std::uint8_t, 4> upper = facts.handler;
    for (std::uint8_t& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    if (std::memcmp(upper.data(), "IV41", 4) != 0)
        return Error::bad_input(fmt::format("no decoder built in for {}", avi_text(upper)));
    AviFilm film;
    for (const AviChunk& chunk : facts.video_chunks)
        film.packets.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(chunk.offset),
                                  file.begin() + static_cast<std::ptrdiff_t>(chunk.offset + chunk.size));
    film.micros_per_frame = facts.micros_per_frame;
    // Kept between one microsecond and one second, so an unknown frame time of 0 still gives a
    // usable period; micros_per_frame keeps the unclamped value.
    film.period_micros = std::clamp<std::uint32_t>(facts.micros_per_frame, 1, 1'000'000);
    film.info = fmt::format("AVI {} x {}, {}, {} us a frame", facts.width, facts.height, avi_text(facts.handler),
                            facts.micros_per_frame);
    return film;
}

}  // namespace zelk::film
