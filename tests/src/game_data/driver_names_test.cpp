// The drivers' names as the save code compares holders with them: each driver's text by its name
// entry, up to the end entry, and the three refusals of an entry or a name out of its place.
#include <gtest/gtest.h>

#include <memory>

#include "game_data/drivers_store.hpp"
#include "owners/access.hpp"
#include "zelk/test/driver_names.hpp"

namespace zelk::drivers_store {
namespace {

class DriverNames : public ::testing::Test {
  protected:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    void entry(std::uint32_t driver, std::uint32_t value) {
        system::owner::write(owners->players->drivers,
                             [&](DriversTable& table) { table.set_u32(driver * driver_record_size, value); });
    }
};

TEST_F(DriverNames, EachDriverIsNamedByTheTextOfItsEntry) {
    test::set_driver_name(owners->language->strings, 1445 + 7, 900, "Seven Driver");
    test::set_driver_name(owners->language->strings, 1445 + 179, 950, std::string(32, 'L'));
    entry(0, 7);
    auto names = driver_names(*owners);
    ASSERT_TRUE(names.ok()) << names.error().text;
    ASSERT_EQ(names->size(), 180u);
    EXPECT_EQ((*names)[0], "Seven Driver");
    EXPECT_EQ((*names)[7], "Seven Driver");
    EXPECT_EQ((*names)[179], std::string(32, 'L'));
    EXPECT_EQ((*names)[8], "");
    // The end entry closes the list.
    entry(10, 0xFFFFFFFFu);
    EXPECT_EQ(driver_names(*owners)->size(), 10u);
}

TEST_F(DriverNames, EntriesAndNamesOutOfTheirPlaceAreRefused) {
    entry(3, 1024);
    EXPECT_EQ(driver_names(*owners).error().text, "a driver whose name entry is far past the table");
    entry(3, 180);
    EXPECT_EQ(driver_names(*owners).error().text, "a driver's name entry past the 180");
    entry(3, 3);
    test::set_driver_name(owners->language->strings, 1445 + 3, 900, std::string(33, 'N'));
    EXPECT_EQ(driver_names(*owners).error().text, "a driver's name longer than its place");
}

}  // namespace
}  // namespace zelk::drivers_store
