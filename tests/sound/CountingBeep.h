// Stands in for the system beep and counts how often it was asked for.
#pragma once

#include "services/BeepService.h"

namespace numerillo {

class CountingBeep final : public BeepService {
public:
    void beep() override { ++count; }
    int count = 0;
};

} // namespace numerillo
