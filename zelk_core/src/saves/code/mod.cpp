/*
 * Makes a save code from gathered saves and reads one back. The payload is deflated, given a
 * six-byte head of version, flags and check number, written in base 45, and framed by a prefix and
 * a closing colon. Reading undoes these steps in reverse and stops at the first that fails, so the
 * order of its tests decides which error a user sees. code_crc32 also serves the splitting of long
 * codes into parts.
 */
#include "zelk/core/saves/code/mod.hpp"

#include <zlib.h>

#include <algorithm>

#include "zelk/base/text/trim.hpp"

namespace zelk::saves::code {

namespace {

// A character's position is its digit value, so reordering would change the meaning of existing
// codes. The space is digit 36 and the colon is digit 44. Lower-case letters are absent and
// therefore refused.
constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

int digit_of(char c) {
    const auto at = alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Tabs, line feeds and carriage returns dropped wherever they stand, then white space trimmed.
std::string cleaned(std::string_view text) {
    // Spaces inside the text must stay, as they are base 45 digits. The closing colon keeps a last
    // digit that is a space from being trimmed off.
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (c != '\t' && c != '\n' && c != '\r') kept.push_back(c);
    return std::string(text::trim(kept));
}

// Counts UTF-8 characters, not bytes: four two-byte letters take 8 bytes and still pass as 4.
// Empty text passes as well.
bool at_most_4_characters(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        if (characters == 4) return false;
        const auto lead = static_cast<std::uint8_t>(text[at]);
        // The lead byte gives the length of the character. A stray continuation byte counts as
        // one, so the loop moves on in malformed text too.
        at += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    return true;
}

// Covers the version, the flags and the compressed bytes but skips the check number's own four
// bytes, so the result is the same before and after they are filled in. The code must be at least
// as long as its head.
std::uint32_t head_check(std::span<const std::uint8_t> code) {
    uLong crc = crc32(0L, code.data(), 2);
    const auto rest = code.subspan(code_head_size);
    return static_cast<std::uint32_t>(crc32(crc, rest.data(), static_cast<uInt>(rest.size())));
}

// The stream unpacked into at most the limit; none for a damaged or short stream, one that would
// unpack to more, or bytes after its end.
std::optional<CodeBytes> inflated(std::span<const std::uint8_t> compressed) {
    z_stream stream{};
    // Negative window bits select a raw deflate stream without zlib's header and checksum,
    // matching deflate_payload. Damage is therefore caught mainly by the head's check number.
    if (inflateInit2(&stream, -15) != Z_OK) return std::nullopt;
    CodeBytes out;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (out.size() > unpacked_limit) break;
        const std::size_t had = out.size();
        // The buffer starts at 65,536 bytes and doubles, up to one byte over the limit. That extra
        // byte tells a stream that just fits from one that goes on: once it is filled, the size
        // test above ends the loop.
        out.resize(std::min(unpacked_limit + 1, std::max<std::size_t>(2 * had, 65'536)));
        // Set anew on each pass, because resize may have moved the buffer.
        stream.next_out = out.data() + had;
        stream.avail_out = static_cast<uInt>(out.size() - had);
        status = inflate(&stream, Z_NO_FLUSH);
        // Cut back to the bytes really written, so that out.size() is the total unpacked so far.
        out.resize(out.size() - stream.avail_out);
        // Z_BUF_ERROR means no progress was possible. With no input left the stream is cut short;
        // otherwise it wanted room, and the next pass provides more.
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0 && out.size() <= unpacked_limit;
    // Runs before either return, so zlib's memory is freed on failure too.
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace

std::uint32_t code_crc32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::uint32_t code_crc32(std::string_view text) {
    return code_crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string base45_encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(3 * (bytes.size() / 2) + 2);
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        std::uint32_t n = std::uint32_t{bytes[at]} << 8 | bytes[at + 1];
        // The lowest digit comes first. Bytes 1 and 2 make 258, which is 33 + 5 * 45 + 0 * 2025
        // and is written X50.
        for (int k = 0; k < 3; ++k, n /= 45) text.push_back(alphabet[n % 45]);
    }
    // A last odd byte needs just two digits, since 255 is 30 + 5 * 45, written U5.
    if (at < bytes.size()) {
        const std::uint32_t n = bytes[at];
        text.push_back(alphabet[n % 45]);
        text.push_back(alphabet[n / 45]);
    }
    return text;
}

std::optional<CodeBytes> base45_decode(std::string_view text) {
    // Pairs give three characters and an odd byte gives two, so a single character left over
    // cannot come from the encoder.
    if (text.size() % 3 == 1) return std::nullopt;
    CodeBytes bytes;
    bytes.reserve(text.size() / 3 * 2 + 1);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t group = std::min<std::size_t>(3, text.size() - at);
        std::uint32_t n = 0;
        // Goes from the last character back, because the highest digit stands last: X50 gives 0,
        // then 5, then 5 * 45 + 33 = 258.
        for (std::size_t k = group; k-- > 0;) {
            const int d = digit_of(text[at + k]);
            if (d < 0) return std::nullopt;
            n = n * 45 + static_cast<std::uint32_t>(d);
        }
        if (group == 3) {
            // Three digits can reach 91,124 and two can reach 2,024, more than two bytes or one
            // can hold. Such groups are refused instead of being cut down.
            if (n > 0xFFFF) return std::nullopt;
            bytes.push_back(static_cast<std::uint8_t>(n >> 8));
        } else if (n > 0xFF) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(n));
        at += group;
    }
    return bytes;
}

CodeBytes deflate_payload(std::span<const std::uint8_t> payload) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        panic("the compressor could not be set up");
    // deflateBound gives enough room for the whole stream, so one call with Z_FINISH must end it;
    // any other status is a programming error.
    CodeBytes out(deflateBound(&stream, static_cast<uLong>(payload.size())));
    stream.next_in = const_cast<Bytef*>(payload.data());
    stream.avail_in = static_cast<uInt>(payload.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) panic("the compressor did not finish within its bound");
    return out;
}

std::string code_text(std::uint8_t version, std::uint8_t flags, std::span<const std::uint8_t> compressed) {
    CodeBytes code{version, flags, 0, 0, 0, 0};
    code.insert(code.end(), compressed.begin(), compressed.end());
    const std::uint32_t check = head_check(code);
    // Lowest byte first, as read_save_code puts it together again.
    for (int k = 0; k < 4; ++k) code[2 + k] = static_cast<std::uint8_t>(check >> (8 * k));
    std::string text(code_prefix);
    text += base45_encode(code);
    text.push_back(':');
    return text;
}

std::string make_save_code(const GatheredSaves& saves) {
    return code_text(code_version, 0, deflate_payload(pack_code_payload(saves)));
}

CodeResult<ReadSaveCode> read_save_code(std::string_view given) {
    // Tested on the raw text, before cleaned copies it.
    if (given.size() > code_text_limit) return SaveCodeError::not_a_code();
    const std::string text = cleaned(given);
    const std::string_view view = text;
    if (at_most_4_characters(view)) return SaveCodeError::not_a_code();
    // A part of a split code gets its own error, telling the user that the rest is needed.
    if (view.starts_with(part_prefix)) return SaveCodeError::part_of_longer();
    // The length test also keeps the subtraction below from wrapping when the text is nothing but
    // the prefix.
    if (!view.starts_with(code_prefix) || view.size() <= code_prefix.size() || !view.ends_with(':'))
        return SaveCodeError::not_a_code();
    const auto code = base45_decode(view.substr(code_prefix.size(), view.size() - code_prefix.size() - 1));
    if (!code || code->size() <= code_head_size) return SaveCodeError::not_a_code();
    const std::uint8_t version = (*code)[0];
    // Comes before the check number, so a code of another version is named as such, whatever its
    // remaining bytes hold.
    if (version != 1 && version != 2) return SaveCodeError::of_version(version);
    if (head_check(*code) != (std::uint32_t{(*code)[2]} | std::uint32_t{(*code)[3]} << 8 |
                              std::uint32_t{(*code)[4]} << 16 | std::uint32_t{(*code)[5]} << 24))
        return SaveCodeError::check_number();
    // Tested after the check number, so a mistyped flag byte shows up as a failed check and not as
    // an unknown flag.
    if ((*code)[1] != 0) return SaveCodeError::damaged("a flag this program does not know");
    const auto payload = inflated(std::span(*code).subspan(code_head_size));
    if (!payload) return SaveCodeError::damaged("the code does not unpack");
    return read_code_payload(version, *payload);
}

std::string SaveCodeError::text() const {
    switch (kind) {
        case Kind::NotACode:
            return std::string(not_a_code_text);
        case Kind::Version:
            return "a save code of version " + std::to_string(version);
        case Kind::PartOfLonger:
            return std::string(part_of_longer_text);
        case Kind::CheckNumber:
            return std::string(check_number_text);
        case Kind::Damaged:
        case Kind::Refused:
            return detail;
    }
    return detail;
}

}  // namespace zelk::saves::code
