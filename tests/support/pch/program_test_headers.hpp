// What the tests of the program's own code read before anything else: the outside headers and
// the owners, whose headers reach nearly every record of the game and are most of what a batch of
// those tests would otherwise parse. Compiled once into the precompiled header of every test
// program (and fuzz target) that links the program's library.
#pragma once

#include "test_headers.hpp"

#include "owners/owners.hpp"
