// A test inside the demo folder whose owners are readied for a network race over it as a start of
// the game leaves them before any lobby, and tidied after the test: the shared fixture of the
// tests that drive a network race's cars with chosen controls (network_demo_race.hpp seats the
// players and runs the race).
#pragma once

#include <gtest/gtest.h>

#include "../game_folder/demo_folder.hpp"
#include "owners/owners.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/test/network_demo_race.hpp"

namespace zelk::test {

class InNetworkDemoRace : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        const Status ready = ready_for_network_race(owners, dir.path(), demo());
        ASSERT_TRUE(ready.ok()) << ready.error().text;
    }
    void TearDown() override {
        tidy_folder_race(owners);
        InDemoFolder::TearDown();
    }

    Owners owners = owners::construct_owners();
};

}  // namespace zelk::test
