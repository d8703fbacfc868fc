#pragma once

#include "voices/StabEcho.h"
#include "voices/Dsp.h"
#include "voices/IEngine.h"

namespace vemla
{

/** The synthesised chord stab: a minor-seventh chord of eight detuned band-limited saws
    through a swept low-pass, then a cross-fed stereo dub echo on a dotted eighth that
    keeps sounding after the chord.

    p0 cutoff, p1 echo feedback, p2 echo level, p3 decay. Silent until prepare sizes the echo.
*/
class StabEngine final : public IEngine
{
public:
    const char* name() const override { return "STAB"; }
    void prepare (double sampleRate) override;
    void reset() override;
    void noteOn (int note, float velocity, bool flag, int lengthSamples) override;
    void setParam (int index, float value) override { storeEngineParam (params, index, value); }
    void setTempo (double bpm) override;
    void render (float* left, float* right, int numSamples) override;
    void restartClocks() override;

    /** The echo delay of the last render call, in samples. */
    int echoDelaySamples() const noexcept { return echo.delaySamples(); }

    static constexpr int kNumSaws = 8;

private:
    float sampleRate = 44100.0f;
    float params[kNumEngineParams] = { 0.5f, 0.5f, 0.4f, 0.4f };

    float amplitude = 0.0f;
    float filterEnvelope = 0.0f;
    float amplitudeFactor = 0.0f;
    float filterEnvelopeFactor = 0.0f;
    float beatSeconds = 60.0f / 126.0f;
    float phases[kNumSaws] = {};
    float increments[kNumSaws] = {};
    int gate = 0;
    StateVariableFilter chordLowPass;
    StabEcho echo;
};

} // namespace vemla
