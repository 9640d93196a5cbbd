/*
 * Writes a packed stream from a list of codes: a 12-byte tag, a 32-bit count, then the codes as a
 * run of bits held in 32-bit words. Plain bytes can be packed too, by turning each four of them
 * into a zero code or a full literal, with no back references.
 */
#include "zelk/demo/files/packer.hpp"

namespace zelk::test {

namespace {
class BitWriter {
  public:
    void put(std::uint32_t value, unsigned bits) {
        // Bits go in from the highest of the asked-for width down; bits of the value above that
        // width are dropped.
        for (unsigned i = bits; i-- > 0;) {
            word_ = (word_ << 1) | ((value >> i) & 1);
            if (++used_ == 32) flush();
        }
    }
    std::vector<std::uint32_t> finish() {
        // The last word's bits are moved up to its top and zeros fill the rest. A lone Back8 with
        // field 5 is the bits 10 00000101, which become 0x81400000. With no bits pending there is
        // nothing to add, and the shift by 32 would be undefined.
        if (used_ != 0) {
            word_ <<= 32 - used_;
            flush();
        }
        return words_;
    }

  private:
    void flush() {
        words_.push_back(word_);
        word_ = 0;
        used_ = 0;
    }
    std::vector<std::uint32_t> words_;
    std::uint32_t word_ = 0;
    unsigned used_ = 0;
};

void put_le(std::vector<std::uint8_t>& out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> pack_codes(const std::vector<PackCode>& codes, std::int64_t count) {
    BitWriter writer;
    for (const PackCode& code : codes) {
        // No prefix begins another (0, 10, 1100, 1101, 1110, 1111), so a reader can tell the codes
        // apart without separators.
        switch (code.kind) {
            case PackCode::Zero:
                writer.put(0, 1);
                break;
            case PackCode::Back8:
                writer.put(0b10, 2), writer.put(code.field, 8);
                break;
            case PackCode::Back12:
                writer.put(0b1100, 4), writer.put(code.field, 12);
                break;
            case PackCode::Literal17:
                writer.put(0b1101, 4), writer.put(code.field, 17);
                break;
            case PackCode::Literal28:
                writer.put(0b1110, 4), writer.put(code.field, 28);
                break;
            case PackCode::Literal32:
                writer.put(0b1111, 4), writer.put(code.field, 32);
                break;
        }
    }
    std::vector<std::uint8_t> file = {'S', 'Q', 'S', 'L', 0, 0, 0, 0, 0, 0, 0, 0};
    // A negative count stands for the real number of codes; any other value is written as given,
    // even if it disagrees with the stream.
    put_le(file, static_cast<std::uint32_t>(count < 0 ? static_cast<std::int64_t>(codes.size()) : count));
    for (std::uint32_t word : writer.finish()) put_le(file, word);
    return file;
}

}  // namespace zelk::test

namespace zelk::test {

std::vector<std::uint8_t> pack_words(const std::vector<std::uint8_t>& bytes) {
    std::vector<PackCode> codes;
    codes.reserve((bytes.size() + 3) / 4);
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        std::uint32_t word = 0;
        // A last group of fewer than four bytes is filled with zeros, and the true length is not
        // recorded: 5 bytes become 2 words.
        for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k) word |= std::uint32_t{bytes[at + k]} << (8 * k);
        codes.push_back(word == 0 ? PackCode{PackCode::Zero} : PackCode{PackCode::Literal32, word});
    }
    return pack_codes(codes);
}

}  // namespace zelk::test
