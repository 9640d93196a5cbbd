// The ends and the program log now live in their own places; this header only gathers them for
// the callers that still include it.
#pragma once

#include "fatal/refuse.hpp"
#include "standalone/end.hpp"
#include "zelk/platform/program_log.hpp"
