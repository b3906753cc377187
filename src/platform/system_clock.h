#pragma once
// The computer's clock in local time.

#include "console/devices.h"

namespace tallybox {

class SystemClock : public Clock {
public:
    // The current local date and time, to the second.
    DateTime now() const override;
};

}  // namespace tallybox
