// The lexicon compiler: lines to messages, messages to words and phrases, then the layout.
#include "zelk/core/strings/lexicon.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

namespace zelk::lexicon {
namespace {

constexpr std::string_view ran_out = "the lexicon's memory ran out";
constexpr std::string_view ends_in_comment = "the language file ends in the middle of a comment or a group";
// A run of blanks is stored under this spelling, so it shares one word with an escape written as
// \s; decode turns both into one space.
constexpr std::string_view space_form = "\\s";

Error cause(std::string_view text) { return Error::bad_input(std::string(text)); }
Error file_cause(std::string_view text) { return Error::bad_input(std::string(file_prefix) + std::string(text)); }

bool is_letter(std::uint8_t b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b >= 0x80;
}
bool ends_body(std::uint8_t b) { return b == 0x00 || b == 0x0A || b == 0x0D || b == ';'; }

// form is the source spelling that identifies a word; decoded stays empty until decode_words runs.
// \#41 and A both decode to A yet remain two words.
struct Word {
    std::string form;
    std::string decoded;
};

// Serves one run, which uses up the read position, the budget and the tables. Words and phrases
// get numbers in order of first appearance, and those numbers index words_ and phrases_. The
// source bytes are borrowed and must outlive the object.
class Compiler {
  public:
    Compiler(std::span<const std::uint8_t> data, std::int64_t budget) : data_(data), budget_(budget) {}

    Result<Compiled> run() {
        ZELK_TRY(read_lines());
        ZELK_TRY(decode_words());
        return lay_out();
    }

  private:
    std::span<const std::uint8_t> data_;
    std::int64_t budget_;
    std::size_t p_ = 0;
    CompileStats stats_;
    std::vector<Word> words_;
    std::unordered_map<std::string, std::uint32_t> word_numbers_;
    std::vector<std::vector<std::uint32_t>> phrases_;
    std::map<std::vector<std::uint32_t>, std::uint32_t> phrase_numbers_;
    // Filed by the first byte of the source form, not of the decoded text: a word written \#41
    // lies under the backslash.
    std::array<std::vector<std::uint32_t>, 256> word_buckets_;
    std::array<std::vector<std::uint32_t>, 256> phrase_buckets_;
    std::vector<std::int64_t> message_phrase_;  // -1: an empty message

    std::size_t n() const { return data_.size(); }
    std::uint8_t at(std::size_t k) const { return data_[k]; }

    Status charge(std::int64_t bytes) {
        if (budget_ - bytes < 0) return cause(ran_out);
        budget_ -= bytes;
        return ok();
    }

    // read_body stops at its terminator without consuming it, so line ends and trailing comments
    // are dealt with here. Only LF is counted, so a last line without one adds nothing to
    // line_count.
    Status read_lines() {
        while (p_ < n()) {
            const std::uint8_t b = at(p_);
            if (b == 0x0A) {
                ++stats_.line_count;
                ++p_;
            } else if (b == ';' || b == 0x0D) {
                while (p_ < n() && at(p_) != 0x0A) ++p_;
                // A comment or CR needs an LF after it, so a file ending in a comment fails here.
                if (p_ >= n()) return cause(ends_in_comment);
            } else {
                ZELK_TRY(read_message());
            }
        }
        return ok();
    }

    // The label is measured and charged for, but its text is not kept. A line that starts with a
    // blank has no label and fails.
    Status read_message() {
        if (budget_ < 12) return cause(ran_out);
        budget_ -= 12;
        const std::size_t start = p_;
        while (p_ < n() && at(p_) > 0x20) {
            if (at(p_) == ';') return file_cause("Message body not defined");
            ++p_;
        }
        if (p_ == start) return file_cause("Label not defined");
        const std::size_t label = p_ - start;
        while (p_ < n() && (at(p_) == ' ' || at(p_) == '\t')) ++p_;
        if (p_ < n() && at(p_) == ';') return file_cause("Message body not defined");
        // The sum is label, blanks and one more byte: a label of 5 with 2 blanks costs 8, on top
        // of the 12 taken above.
        ZELK_TRY(charge(static_cast<std::int64_t>(p_ - start - label) + static_cast<std::int64_t>(label) + 1));
        return read_body();
    }

    bool at_terminator() const { return p_ >= n() || ends_body(at(p_)); }

    // Blank runs between tokens become one space word, and blanks before the terminator are
    // dropped: "Hi  there ; note" gives Hi, \s, there.
    Status read_body() {
        ++stats_.messages;
        std::vector<std::uint32_t> phrase;
        bool empty_group = false;
        while (!at_terminator()) {
            const std::uint8_t b = at(p_);
            if (b <= 0x20) {
                while (!at_terminator() && at(p_) <= 0x20) ++p_;
                if (at_terminator()) break;
                ZELK_TRY(add_token(phrase, space_form, 1));
                continue;
            }
            std::string form;
            if (b == '{') {
                const std::size_t open = p_;
                ZELK_TRY(read_group(form));
                // A bare {} ends the body. As the first token it marks the message as empty; after
                // other tokens the phrase so far stands.
                if (form.empty() && p_ == open + 2) {
                    empty_group = phrase.empty();
                    break;
                }
            } else {
                ZELK_TRY(read_token(form));
            }
            ZELK_TRY(add_token(phrase, form, static_cast<std::uint32_t>(form.size())));
        }
        if (phrase.empty()) {
            if (!empty_group) return file_cause("Zero length phrase");
            ++stats_.empty_messages;
            message_phrase_.push_back(-1);
            return ok();
        }
        auto [found, added] = phrase_numbers_.try_emplace(phrase, static_cast<std::uint32_t>(phrases_.size()));
        if (added) {
            // The map entry came first, so a refused charge must take it back; otherwise its
            // number would name a phrase that was never stored.
            if (Status charged = charge(4 * static_cast<std::int64_t>(phrase.size()) + 24); !charged) {
                phrase_numbers_.erase(found);
                return charged;
            }
            phrase_buckets_[static_cast<std::uint8_t>(words_[phrase[0]].form[0])].push_back(found->second);
            phrases_.push_back(phrase);
        }
        ++stats_.phrases_encountered;
        message_phrase_.push_back(found->second);
        return ok();
    }

    // "\" and its type: one visible byte, or "#" and two more.
    Status read_escape(std::string& form) {
        std::uint32_t counter = 0;
        const std::size_t start = p_;
        std::size_t position = p_ + 1;
        // position starts at the type byte and ends past the escape, so \#41 adds four bytes to
        // form. The spelling is kept as written, and whether the digits are hex is first checked
        // in decode.
        ZELK_TRY(special_symbol(data_, position, counter));
        form.append(reinterpret_cast<const char*>(data_.data() + start), position - start);
        p_ = position;
        return ok();
    }

    // What stands between the braces becomes one word, blanks included: {a b} is a single word of
    // three bytes. A brace or semicolon inside must be written as an escape.
    Status read_group(std::string& form) {
        ++p_;
        while (true) {
            if (p_ >= n()) return cause(ends_in_comment);
            const std::uint8_t b = at(p_);
            if (b == '}') break;
            if (b == 0x0A || b == 0x0D || b == ';' || b == '{') return file_cause("Missing start or end of group");
            if (b == '\\') {
                ZELK_TRY(read_escape(form));
            } else {
                form.push_back(static_cast<char>(b));
                ++p_;
            }
            // The limit keeps word sizes below 128, the range lay_out uses in an entry's top byte
            // for phrases. Decoding never lengthens a form.
            if (form.size() > 127) return file_cause("Word too long");
        }
        ++p_;
        return ok();
    }

    Status read_token(std::string& form) {
        const std::uint8_t b = at(p_);
        if (b == '}') return file_cause("Missing start or end of group");
        if (b == '\\') return read_escape(form);
        if (b == '~') {
            for (std::size_t k = 1; k <= 3; ++k)
                if (p_ + k >= n() || at(p_ + k) <= 0x20) return file_cause("Invalid DBCS type");
            form.assign(reinterpret_cast<const char*>(data_.data() + p_), 4);
            p_ += 4;
            return ok();
        }
        // Hyphen and apostrophe join a word only after a letter has begun it: don't is one word,
        // while -x gives two.
        if (is_letter(b)) {
            const std::size_t start = p_;
            while (p_ < n() && (is_letter(at(p_)) || at(p_) == '-' || at(p_) == '\'')) ++p_;
            if (p_ - start > 127) return file_cause("Word too long");
            form.assign(reinterpret_cast<const char*>(data_.data() + start), p_ - start);
            return ok();
        }
        form.assign(1, static_cast<char>(b));
        ++p_;
        return ok();
    }

    Status add_token(std::vector<std::uint32_t>& phrase, std::string_view form, std::uint32_t size) {
        ++stats_.words_encountered;
        stats_.source_text_size += size;
        auto found = word_numbers_.find(std::string(form));
        std::uint32_t number = 0;
        if (found != word_numbers_.end()) {
            number = found->second;
        } else {
            ZELK_TRY(charge(static_cast<std::int64_t>(form.size()) + 25));
            number = static_cast<std::uint32_t>(words_.size());
            word_numbers_.emplace(std::string(form), number);
            word_buckets_[static_cast<std::uint8_t>(form[0])].push_back(number);
            words_.push_back({std::string(form), {}});
        }
        if (phrase.size() == 128) return file_cause("Phrase too long");
        phrase.push_back(number);
        return ok();
    }

    static int hex_digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }

    // Turns a form into its final bytes. \#41 gives 4 * 16 + 1 = 65, \3 gives byte 3, and a type
    // with no meaning of its own stands for itself, so \} gives a brace.
    static Result<std::string> decode(std::string_view form) {
        std::string out;
        for (std::size_t k = 0; k < form.size();) {
            const char c = form[k];
            if (c == '\\' && k + 1 < form.size()) {
                const char type = form[k + 1];
                if (type == '#') {
                    const int high = k + 2 < form.size() ? hex_digit(form[k + 2]) : -1;
                    const int low = k + 3 < form.size() ? hex_digit(form[k + 3]) : -1;
                    if (high < 0 || low < 0) return file_cause("Invalid hex string");
                    out.push_back(static_cast<char>(high * 16 + low));
                    k += 4;
                    continue;
                }
                if (type == 'n') out.push_back('\x0A');
                else if (type == 's') out.push_back(' ');
                else if (type == 't') out.push_back('\x09');
                else if (type >= '1' && type <= '9') out.push_back(static_cast<char>(type - '0'));
                else out.push_back(type);
                k += 2;
            } else if (c == '~') {
                unsigned value = 0;
                for (std::size_t d = 1; d <= 3; ++d) {
                    if (k + d >= form.size() || form[k + d] < '0' || form[k + d] > '9')
                        return file_cause("Invalid decimal string");
                    value = value * 10 + static_cast<unsigned>(form[k + d] - '0');
                }
                // Two bytes, high first: ~005 gives 0x1001 + 10 = 0x100B, so 0x10 then 0x0B. The
                // largest, ~999, gives 0x17CF.
                const unsigned code = 0x1001 + 2 * value;
                out.push_back(static_cast<char>(code >> 8));
                out.push_back(static_cast<char>(code & 0xFF));
                k += 4;
            } else {
                out.push_back(c);
                ++k;
            }
        }
        return out;
    }

    Status decode_words() {
        for (Word& word : words_) word.decoded = ZELK_TRY(decode(word.form));
        return ok();
    }

    // Buckets in byte order, each in order of first appearance, then stably by size.
    template <typename SizeOf>
    static std::vector<std::uint32_t> order(const std::array<std::vector<std::uint32_t>, 256>& buckets, SizeOf size_of) {
        std::vector<std::uint32_t> list;
        for (const auto& bucket : buckets) list.insert(list.end(), bucket.begin(), bucket.end());
        // Lists of one or two keep bucket order whatever their sizes: bb and c stay so, although c
        // is shorter.
        if (list.size() >= 3)
            std::stable_sort(list.begin(), list.end(), [&](auto a, auto b) { return size_of(a) < size_of(b); });
        return list;
    }

    // The image is an index of 4-byte entries, messages first and then words, followed by a zero
    // byte, the word texts, an optional pad byte and the phrases. Offsets are computed first and
    // bytes written after, so both passes must walk the same orders.
    Result<Compiled> lay_out() {
        if (words_.empty() || phrases_.empty()) return cause("a language file without words");
        const std::size_t word_count = words_.size();
        const std::size_t entries = message_phrase_.size() + word_count;
        // Phrases refer to index positions in 16 bits, so 65535 is the last one they can name.
        if (entries > 65536) return file_cause("More than 64K indices in bundle");
        if (static_cast<std::int64_t>(4 * entries) > budget_) return cause(ran_out);
        if (word_count >= 32768) return file_cause("Token range overflow");
        const auto word_order = order(word_buckets_, [&](std::uint32_t w) { return words_[w].decoded.size(); });
        const auto phrase_order = order(phrase_buckets_, [&](std::uint32_t f) { return phrases_[f].size(); });

        std::vector<std::uint32_t> word_entry(word_count);
        // The extra byte is the zero after the index, where empty messages point with size 0.
        std::size_t position = 4 * entries + 1;
        for (const std::uint32_t w : word_order) {
            // Offset below, size in the top byte: with 8 entries, a first word of 5 bytes gets 33
            // | 5 << 24 = 0x05000021.
            word_entry[w] = static_cast<std::uint32_t>(position) | static_cast<std::uint32_t>(words_[w].decoded.size()) << 24;
            position += words_[w].decoded.size();
        }
        // Phrases are lists of 16-bit numbers and start at an even offset; their sizes are even,
        // so one pad serves them all.
        if (position % 2 != 0) {
            stats_.pad = true;
            ++position;
        }
        std::vector<std::uint32_t> phrase_entry(phrases_.size());
        for (const std::uint32_t f : phrase_order) {
            const std::size_t size = phrases_[f].size();
            if (size == 1) {
                // A one-word phrase stores no list: its messages point straight at the word's
                // text.
                phrase_entry[f] = word_entry[phrases_[f][0]];
                continue;
            }
            // The top byte tells the kinds apart: a phrase of 3 words has 253, and sizes 2 to 128
            // give 254 down to 128, above any word size.
            phrase_entry[f] = static_cast<std::uint32_t>(position) | static_cast<std::uint32_t>(256 - size) << 24;
            position += 2 * size;
            if (++stats_.phrase_token > 0xFFFF) return file_cause("Token range overflow");
        }
        if (position > lexicon_limit) return cause("the compiled lexicon is larger than its table");

        const std::uint32_t empty_entry = static_cast<std::uint32_t>(4 * entries);
        std::vector<std::uint32_t> index;
        index.reserve(entries);
        for (const std::int64_t f : message_phrase_) index.push_back(f < 0 ? empty_entry : phrase_entry[f]);
        for (const std::uint32_t w : word_order) index.push_back(word_entry[w]);
        // try_emplace keeps the earliest position of an entry. If message 0 is just the word OK,
        // longer phrases refer to OK as 0 rather than by its place among the words.
        std::unordered_map<std::uint32_t, std::uint32_t> first_of;
        for (std::uint32_t k = 0; k < index.size(); ++k) first_of.try_emplace(index[k], k);

        Compiled compiled;
        std::vector<std::uint8_t>& out = compiled.bytes;
        out.reserve(position);
        for (const std::uint32_t entry : index)
            for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(entry >> shift));
        out.push_back(0);
        for (const std::uint32_t w : word_order) out.insert(out.end(), words_[w].decoded.begin(), words_[w].decoded.end());
        if (stats_.pad) out.push_back(0);
        for (const std::uint32_t f : phrase_order) {
            if (phrases_[f].size() < 2) continue;
            for (const std::uint32_t w : phrases_[f]) {
                const std::uint32_t sub = first_of.at(word_entry[w]);
                out.push_back(static_cast<std::uint8_t>(sub));
                out.push_back(static_cast<std::uint8_t>(sub >> 8));
            }
        }
        if (out.size() != position) return cause("the compiled lexicon is not the size its offsets say");

        stats_.words_stored = static_cast<std::uint32_t>(word_count);
        stats_.phrases_stored = static_cast<std::uint32_t>(phrases_.size());
        stats_.index_size = static_cast<std::uint32_t>(4 * entries);
        stats_.total_size = static_cast<std::uint32_t>(out.size());
        compiled.stats = stats_;
        return compiled;
    }
};

}  // namespace

// On entry position is at the type byte; on return it is one past the last byte examined, on
// failure too. counter grows by 2 only for #, and the two bytes after it need only be visible, not
// hex digits.
Status special_symbol(std::span<const std::uint8_t> text, std::size_t& position, std::uint32_t& counter) {
    auto visible = [&](std::size_t k) { return k < text.size() && text[k] > 32; };
    const std::size_t looked = position;
    position = looked + 1;
    if (!visible(looked)) return file_cause("Invalid special symbol type");
    if (text[looked] != '#') return ok();
    for (std::size_t k = 1; k <= 2; ++k) {
        position = looked + 1 + k;
        if (!visible(looked + k)) return file_cause("Invalid special symbol type");
    }
    counter += 2;
    return ok();
}

Result<Compiled> compile_source(std::span<const std::uint8_t> source, std::uint32_t image_heap_kb) {
    const std::int64_t size = std::int64_t{image_heap_kb} * 1024;
    if (size < static_cast<std::int64_t>(source_limit)) return cause("the lexicon's memory is smaller than the file may be");
    const std::size_t read = std::min(source.size(), source_limit);
    const auto rounded = static_cast<std::int64_t>(read & ~std::size_t{3});
    if (rounded >= size) return cause(ran_out);
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(source.data(), 0, read));
    // Text from the first NUL on is ignored, though the memory charge still covers all bytes read.
    const std::size_t data = nul ? static_cast<std::size_t>(nul - source.data()) : read;
    // Four bytes and the rounded-down read size come off first: 10 bytes read leave size - 12.
    // size and rounded are multiples of four, so after the test above the result is never
    // negative.
    return Compiler(source.first(data), size - rounded - 4).run();
}

std::array<std::uint8_t, header_size> header_image(const CompileStats& stats) {
    std::array<std::uint8_t, header_size> image{};
    auto put = [&](std::size_t at, std::uint32_t value) { std::memcpy(image.data() + at, &value, 4); };
    const std::uint32_t fields[] = {0x11000000,         stats.pad ? 1u : 0u,       stats.line_count,
                                    0,                  0,                         message_count,
                                    stats.source_text_size, stats.words_encountered, stats.words_stored,
                                    stats.words_stored, stats.phrases_encountered, stats.phrases_stored,
                                    0,                  stats.phrase_token};
    for (std::size_t k = 0; k < std::size(fields); ++k) put(4 * k, fields[k]);
    // The two sizes take the last eight bytes; any gap between them and the fields stays zero.
    put(header_size - 8, stats.index_size);
    put(header_size - 4, stats.total_size);
    return image;
}

}  // namespace zelk::lexicon
