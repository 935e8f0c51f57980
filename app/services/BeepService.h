// The system's default sound.
#pragma once

namespace numerillo {

class BeepService {
public:
    virtual ~BeepService() = default;
    virtual void beep() = 0;
};

} // namespace numerillo
