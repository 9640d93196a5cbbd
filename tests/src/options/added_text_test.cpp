#include <thread>

#include <gtest/gtest.h>

#include "strings/language_text.hpp"

namespace zelk::language {
namespace {

TEST(AddedTextWith, EnglishOffTheGameThread) {
    std::string text;
    std::thread other([&] { text = added_text_with(8423, "7"); });
    other.join();
    EXPECT_EQ(text, "The replay in slot 7 is damaged or cannot be read.");
    EXPECT_EQ(added_text_with(0x21F5, "7"), "");  // an added id no text takes
}

}  // namespace
}  // namespace zelk::language
