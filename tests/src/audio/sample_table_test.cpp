// The sample table, the names store, the sound lengths and the buffer formats.
#include "audio/sample_table.hpp"

#include <gtest/gtest.h>

#include "audio/sample_data.hpp"

namespace zelk::audio {
namespace {

// The tests hold the sample tables and the sums made from them to literal values. A file name is
// reached in steps: record_of_sample turns a sample's number into a record's index, the record
// gives a name key, and sample_name finds the text in the names store. name_at takes the value
// outright, so it suits only keys that resolve; tests of bad keys call sample_name themselves and
// read the error.
std::string name_at(std::uint32_t key) {
    return std::string(sample_name(names_store_bytes(), key).value());
}

TEST(SampleTable, RowsComeFromTheirRecordsWithTheirFiles) {
    // Flattens a row's eleven fields to doubles, so one comparison covers them all; the expected
    // rows below follow this order.
    auto words = [](const SampleRecord& r) {
        return std::vector<double>{double(r.kind),  double(r.sound),  double(r.rate_class), double(r.priority),
                                   double(r.voices), double(r.amplification), r.loudness,     double(r.volume),
                                   double(r.pan),   double(r.rate),   double(r.group)};
    };
    EXPECT_EQ(words(sample_row(0)), (std::vector<double>{1, 0, 1, 17, 1, 64, 3.0, 64, 0, 44100, 3}));
    EXPECT_EQ(words(sample_row(237)), (std::vector<double>{0, 237, 3, 8, 1, 128, 1.0, 64, 0, -112, 2}));
    EXPECT_EQ(words(sample_row(452)), (std::vector<double>{0, 452, 0, 3, 1, 64, 1.0, 64, 0, 11025, 1}));
    EXPECT_EQ(sample_row(1274).sound, 1274);
    const std::pair<std::size_t, std::string> files[] = {
        {700, "files\\d\\snd\\engine\\accmits.wav"},   {2, "files\\d\\snd\\engine\\accrena.wav"},
        {104, "files\\d\\snd\\ambient\\mill.wav"},      {140, "files\\d\\snd\\surfaces\\graveli.wav"},
        {209, "files\\d\\snd\\surfaces\\catgrid.wav"},  {237, "files\\%speech\\m\\count\\1.wav"},
        {238, "files\\%speech\\f\\count\\1.wav"},       {1274, "files\\%speech\\f\\comment\\wonchamp.wav"},
        {430, "files\\d\\snd\\misc\\whoosh.wav"},       {460, "files\\d\\snd\\misc\\videoset.wav"},
    };
    for (const auto& [sample, file] : files) {
        EXPECT_EQ(name_at(sample_records_table()[record_of_sample(sample)].name_key), file) << sample;
    }
    // Here 2 is the record's own index, used without record_of_sample.
    EXPECT_FLOAT_EQ(sample_records_table()[2].loudness, 6.0f);  // an acc file
}

TEST(SampleTable, TheNamesStoreHoldsItsFiveFields) {
    EXPECT_EQ(names_store_bytes().size(), 14648u);
    // Keys start at 12, the store's byte 0. With 14,648 bytes the last key is 12 + 14,647 =
    // 14,659, so 11 and 14,660 are the nearest keys refused.
    EXPECT_EQ(name_at(12), "files\\d\\snd\\misc\\move.wav");
    EXPECT_EQ(name_at(3514), "files\\%speech\\m\\count\\1.wav");
    EXPECT_EQ(name_at(6836), "files\\%speech\\f\\count\\1.wav");
    EXPECT_EQ(name_at(10158), ";3files\\%speech\\rally\\rally0.wav");
    EXPECT_EQ(name_at(10191), ";3files\\%speech\\rally\\st1.wav");
    EXPECT_EQ(name_at(14659), "");  // the zero bytes after the last name
    for (std::uint32_t key : {0u, 11u, 14660u, 0xFFFFFFFFu}) {
        EXPECT_EQ(sample_name(names_store_bytes(), key).error().text, "a sample record's name key off the names");
    }
    std::vector<std::uint8_t> broken = names_store_bytes();
    // The key less 12 is the byte's place in the store, and the name has 32 characters, so its NUL
    // is at 10158 - 12 + 32 = 10178. Without it the lookup must fail rather than run on into the
    // name at key 10191.
    broken[10158 - 12 + 32] = 'x';  // field 3 loses its one NUL
    EXPECT_EQ(sample_name(broken, 10158).error().text, "a sample name with no end in its field");
}

TEST(SampleTable, SoundLengthsInMilliseconds) {
    const LoadedRecord once{0, 64, -112, 22050, 0x121, 22050};  // prepared at half rate
    // No loaded record counts as a length of 0, not as an error.
    EXPECT_EQ(sound_length_ms(std::nullopt, -111).value(), 0u);
    // With 1 as the first field the length is the largest signed word, though 10 frames at 44,100
    // Hz last under a millisecond.
    EXPECT_EQ(sound_length_ms(LoadedRecord{1, 64, 44100, 44100, 0x120, 10}, -111).value(), 2147483647u);
    // The flags' last digit shifts the rate right: 22,050 >> 1 = 11,025 Hz, so 22,050 frames last
    // 2,000 ms. A given rate of 44,100 is shifted too, to 22,050, which makes 1,000 ms.
    EXPECT_EQ(sound_length_ms(once, -111).value(), 2000u);  // the data's rate, shifted
    EXPECT_EQ(sound_length_ms(once, 44100).value(), 1000u);
    // A long file's length is reckoned in 64 bits and held to the largest signed word.
    EXPECT_EQ(sound_length_ms(LoadedRecord{0, 64, 100, 100, 0x220, 0xFFFFFFFFu}, -111).value(), 2147483647u);
    // The last digit 8 takes 100 >> 8 to 0, leaving nothing to divide by, so an error comes back.
    EXPECT_EQ(sound_length_ms(LoadedRecord{0, 64, 44100, 200, 0x1028, 100}, 100).error().text,
              "a rate the shift makes 0: the original divides by it");
}

TEST(SampleTable, BufferFormatsOfTheFormatFlags) {
    const OutputFormat stereo = buffer_format(0x221, 44100).value();
    // From 0x221: 44,100 >> 1 = 22,050 Hz, two channels of 2 bytes make a block of 4, and 22,050 *
    // 4 = 88,200 bytes a second.
    EXPECT_EQ(stereo.rate, 22050u);
    EXPECT_EQ(stereo.block, 4u);
    EXPECT_EQ(stereo.bytes_per_second, 88200u);
    EXPECT_EQ(buffer_format(0x320, 44100).error().code, 0x80A28541u);
    EXPECT_EQ(buffer_format(0x130, 44100).error().code, 0x80A28542u);
}

}  // namespace
}  // namespace zelk::audio
