// The panic text helper is shared by every test program.
#pragma once

#include "zelk/test/panic_text.hpp"
