// QR symbols of save codes made and read back: the smallest version at level L for the part
// sizes, no symbol past version 40, the room and scale rule, and the worker's three readings of
// an image with the test that what it read is a code or a part.
#include "zelk/core/saves/code/qr.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelk/core/saves/code/mod.hpp"
#include "zelk/core/saves/code/parts.hpp"
#include "zelk/test/qr_pictures.hpp"
#include "zelk/test/save_codes.hpp"

namespace zelk::saves::code {
namespace {

// A text of the code alphabet (Base45's, which is QR's alphanumeric set), `length` long.
std::string alphanumeric_text(std::size_t length) {
    static constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    std::string text = "ZELK:";
    for (std::size_t k = 0; text.size() < length; ++k) text.push_back(alphabet[(k * 7 + k / 45) % alphabet.size()]);
    text.resize(length);
    return text;
}

TEST(QrSymbols, ThePartSizesFitTheirVersionsAndEverySymbolReadsBack) {
    struct Case {
        std::size_t length;
        std::size_t widest;  // modules
    };
    for (const Case& c : {Case{5, 21}, Case{399, 61}, Case{1'819, 117}}) {
        SCOPED_TRACE(c.length);
        const std::string text = alphanumeric_text(c.length);
        const std::optional<QrSymbol> symbol = encode_qr_symbol(text);
        ASSERT_TRUE(symbol);
        EXPECT_LE(symbol->width, c.widest);
        EXPECT_EQ((symbol->width - 21) % 4, 0u);
        ASSERT_EQ(symbol->modules.size(), symbol->width * symbol->width);
        const test::GreyPicture picture = test::qr_picture(*symbol, 3);
        EXPECT_EQ(decode_qr_frame(picture.width, picture.height, picture.pixels), text);
    }
}

TEST(QrSymbols, ARealCodesPartsReadBackWhole) {
    const std::string code = make_save_code(test::random_code_content(7, 1));
    for (const bool small : {false, true}) {
        const std::vector<std::string> parts = split_code_parts(code, small).value();
        ASSERT_GE(parts.size(), 2u);
        for (std::size_t k : {std::size_t{0}, parts.size() - 1}) {
            const test::GreyPicture picture = test::qr_picture_of(parts[k], 2);
            EXPECT_EQ(decode_qr_frame(picture.width, picture.height, picture.pixels), parts[k]);
        }
    }
}

TEST(QrSymbols, ATextPastVersionFortyHasNoSymbol) {
    // Version 40 at level L holds 4,296 alphanumeric characters.
    EXPECT_TRUE(encode_qr_symbol(alphanumeric_text(4'296)));
    EXPECT_FALSE(encode_qr_symbol(alphanumeric_text(4'297)));
    EXPECT_FALSE(encode_qr_symbol(std::string(3'000, '\xE9')));
}

TEST(QrRoom, RoomAndScaleFollowTheScreen) {
    struct Case {
        std::int32_t width, height;
        bool touch;
        std::int32_t room;
        std::size_t symbol_width;
        std::uint32_t scale;
    };
    const std::vector<Case> cases = {
        {800, 600, false, 416, 117, 3},   // side 125: 375 pixels
        {640, 480, false, 296, 117, 2},   // too small for the normal symbol at 3
        {640, 480, false, 296, 61, 4},    // side 69: 276 pixels
        {1280, 720, true, 518, 117, 4},   // 500 pixels
        {1000, 150, false, 30, 21, 1},    // the height leaves under 30: tall 30
        {297, 600, false, 0, 21, 1},      // narrower than 298: no room
        {298, 600, false, 0, 21, 1},
        {1280, 282, false, 98, 21, 3},    // side 29 in 98
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(symbol_room(c.width, c.height, c.touch), c.room);
        EXPECT_EQ(module_scale(c.room, c.symbol_width), c.scale);
    }
    EXPECT_EQ(symbol_room(-5, -5, false), 0);
    EXPECT_EQ(symbol_room(INT32_MAX, INT32_MIN, true), 30);
}

// The reader over decode_qr_frame, keeping each image it was given. zbar reads a mirrored symbol
// by itself; `blind_to` stands for a reader that cannot, which finds nothing in that image.
struct CountingReader {
    std::vector<std::vector<std::uint8_t>> images;
    std::vector<std::uint8_t> blind_to;
    QrFrameReader reader() {
        return [this](std::uint64_t w, std::uint64_t h, std::span<const std::uint8_t> bytes) {
            images.emplace_back(bytes.begin(), bytes.end());
            if (images.back() == blind_to) return std::optional<std::string>();
            return decode_qr_frame(w, h, bytes);
        };
    }
};

TEST(QrReading, EachReadingIsTriedOnlyWhenTheOnesBeforeFoundNothing) {
    const std::string code = alphanumeric_text(200);
    const test::GreyPicture plain = test::qr_picture_of(code);
    struct Case {
        const char* what;
        test::GreyPicture picture;
        std::size_t readings;
    };
    const std::vector<Case> cases = {
        {"plain", plain, 1},
        {"mirrored", test::mirrored(plain), 2},
        {"light on dark", test::inverted(plain), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingReader counting;
        if (c.readings == 2) counting.blind_to = c.picture.pixels;
        EXPECT_EQ(read_qr_job(test::qr_job_of(c.picture), counting.reader()), code);
        ASSERT_EQ(counting.images.size(), c.readings);
        // The second reading is of the job mirrored, the third of it inverted, never both.
        if (c.readings >= 2) {
            EXPECT_EQ(counting.images[1], test::mirrored(c.picture).pixels);
        }
        if (c.readings == 3) {
            EXPECT_EQ(counting.images[2], test::inverted(c.picture).pixels);
        }
    }
}

TEST(QrReading, OnlyCodesAndPartsAreReplied) {
    struct Case {
        std::string text;
        bool replied;
    };
    const std::vector<Case> cases = {
        {"  ZELK:ABC:", true},  // the spaces stay in the reply
        {"ZELP:", true},
        {"ZELK", false},
        {"ZELKX:ABC", false},
        {"https://example.com/ZELK:", false},
        {"\xE3\x80\x80ZELP:01", true},  // an ideographic space is white space too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CountingReader counting;
        const QrReply reply = read_qr_job(test::qr_job_of(test::qr_picture_of(c.text)), counting.reader());
        EXPECT_EQ(reply.has_value(), c.replied);
        if (c.replied) {
            EXPECT_EQ(*reply, c.text);
        }
        // A text was read at the first reading, whatever it says: no mirrored or inverted one.
        EXPECT_EQ(counting.images.size(), 1u);
    }
}

TEST(QrReading, AJobWithoutAWholeImageIsNotRead) {
    const test::GreyPicture picture = test::qr_picture_of("ZELK:AB:");
    struct Case {
        const char* what;
        QrJob job;
    };
    QrJob short_job = test::qr_job_of(picture);
    short_job.pixels.pop_back();
    QrJob wide_job{largest_job_side + 1, 1, std::vector<std::uint8_t>(largest_job_side + 1, 255)};
    const std::vector<Case> cases = {
        {"width 0", QrJob{0, 10, std::vector<std::uint8_t>(100, 255)}},
        {"too few bytes", short_job},
        {"a side past the largest", wide_job},
        {"a height that overflows", QrJob{2, UINT64_MAX / 2 + 1, std::vector<std::uint8_t>(16, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingReader counting;
        EXPECT_FALSE(read_qr_job(c.job, counting.reader()));
        EXPECT_TRUE(counting.images.empty());
    }
    EXPECT_FALSE(decode_qr_frame(picture.width, picture.height, std::span(picture.pixels).first(10)));
}

TEST(QrReading, ASymbolThatIsNotUtf8IsPassedOver) {
    const test::GreyPicture picture = test::qr_picture_of("ZELK:\xFF\xFE");
    EXPECT_FALSE(decode_qr_frame(picture.width, picture.height, picture.pixels));
}

}  // namespace
}  // namespace zelk::saves::code
