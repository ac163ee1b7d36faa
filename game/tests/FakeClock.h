// A clock for tests that reads whatever the test sets.
#pragma once

#include "game/Clock.h"

namespace zelqorin {

class FakeClock : public Clock {
public:
    double now = 1000.0;

    double secondsSinceMidnight() override { return now; }
};

} // namespace zelqorin
