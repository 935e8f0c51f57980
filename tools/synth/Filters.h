// The few filters the recipes need.
#pragma once

namespace numerillo::synth {

// Topology-preserving state-variable filter: stays stable while its cutoff moves,
// which the swoosh relies on.
class StateVariableFilter {
public:
    struct Outputs {
        double lowPass;
        double bandPass;
        double highPass;
    };

    // q: resonance (0.5 = gentle, higher = narrower band).
    Outputs process(double input, double cutoffHz, double q);

private:
    double state1_ = 0.0;
    double state2_ = 0.0;
};

// One-pole smoothing low-pass, for taking the edge off noise.
class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double cutoffHz);
    double process(double input);

private:
    double coefficient_;
    double state_ = 0.0;
};

} // namespace numerillo::synth
