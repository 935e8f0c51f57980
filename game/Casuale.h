// The program's one random generator, reseeded from the clock when the rules say so.
// Tests give a scripted fake.
#pragma once

namespace numerillo {

class Casuale {
public:
    virtual ~Casuale() = default;
    // Reseeds from the time of day.
    virtual void semeDaOrologio() = 0;
    // A number uniform in [0, 1).
    virtual double uniforme() = 0;
};

} // namespace numerillo
