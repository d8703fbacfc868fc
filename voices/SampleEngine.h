#pragma once

#include "voices/StabEcho.h"
#include "voices/Dsp.h"
#include "voices/IEngine.h"
#include "voices/SampleData.h"

#include <atomic>

namespace vemla
{

/** Plays embedded samples for one track, up to six at once, through a stereo low-pass
    and a soft saturator. The track kind fixed at construction decides how notes are
    pitched, which kinds cut their previous note, how long notes ring, and whether the
    STAB kind's dub echo runs.

    p0 decay, p1 brightness, p2 tune (kinds 0..3) or echo amount (STAB), p3 drive.
    The message thread hands samples over through mainSample and altSample; the bank
    keeps decoded samples alive for the whole process, so a playing note keeps its pointer.
*/
class SampleEngine final : public IEngine
{
public:
    enum Kind { kick = 0, hat = 1, click = 2, perc = 3, bass = 4, stab = 5 };

    static constexpr int kNumVoices = 6;
    static constexpr int kOpenHatNote = 46;

    /** One playing sample. */
    struct Voice
    {
        const SampleData* sample = nullptr;
        double position = 0.0;          // in source frames
        double rate = 1.0;              // source frames per output sample
        float gain = 0.0f;
        float envelope = 0.0f;
        float decayFactor = 0.0f;
        float releaseFactor = 0.0f;
        float chokeFactor = 0.0f;
        int gate = -1;                  // samples left of a held note; -1 means no gate
        unsigned age = 0;
        bool active = false;
        bool choked = false;
    };

    explicit SampleEngine (int trackKind);

    const char* name() const override { return "SAMPEL"; }
    void prepare (double sampleRate) override;
    void reset() override;
    void noteOn (int note, float velocity, bool flag, int lengthSamples) override;
    void setParam (int index, float value) override { storeEngineParam (params, index, value); }
    void setTempo (double bpm) override;
    void setTune (float semitones) override { tune = semitones; }
    void render (float* left, float* right, int numSamples) override;
    void restartClocks() override;

    int getKind() const noexcept { return kind; }

    /** The state of voice 0..5 (for display and tests). */
    const Voice& voiceState (int index) const noexcept { return voices[index]; }

    /** The echo delay of the last render call in samples (STAB kind). */
    int echoDelaySamples() const noexcept { return echo.delaySamples(); }

    /** Written by the message thread with release stores, read at note-on with acquire loads. */
    std::atomic<const SampleData*> mainSample { nullptr };
    std::atomic<const SampleData*> altSample { nullptr };

private:
    const SampleData* chooseSample (int note, bool flag) const noexcept;
    float pitchOffset (int note, int root) const noexcept;
    Voice& takeVoice() noexcept;

    /** Where a voice reads and how loud it is at each of the next samples of a piece. */
    struct VoiceSteps
    {
        double positions[kRenderChunk + 1];
        float envelopes[kRenderChunk + 1];
    };

    /** The read positions and envelopes of `count` voices over a piece, each exactly as it
        steps sample by sample, side by side in one loop so that their chains of additions
        and products overlap. Stepped all at once, or four samples at a time alongside the
        previous piece's filter, whose chain of steps leaves the processor waiting. */
    template <int count>
    struct VoiceStepper;

    /** Steps any number of voices over n samples, a few side by side at a time. */
    static void stepVoices (Voice* const* group, int count, int n, VoiceSteps* steps) noexcept;

    /** Ends a voice where its steps say it ends, moves it on past the samples it plays and
        returns how many of the n it plays. */
    static int settleVoice (Voice& v, int n, const VoiceSteps& steps) noexcept;

    /** Adds the samples a voice plays into the sums; a mono sample adds into sumLeft only
        when sumRight is null. */
    static void addVoice (const Voice& v, const VoiceSteps& steps, int count, float* sumLeft, float* sumRight) noexcept;

    /** Filter, saturator and echo of one piece whose sums are equal on both sides;
        alongside() runs once for every four samples of the filter. */
    template <typename Alongside>
    void finishMonoPiece (const float* sum, float* left, float* right, int n, float drive, float norm, float feedback, float wet,
                          Alongside&& alongside) noexcept;
    template <typename Alongside>
    void finishStereoPiece (const float* sumL, const float* sumR, float* left, float* right, int n, float drive, float norm,
                            float feedback, float wet, Alongside&& alongside) noexcept;

    /** Finishes a piece with the next piece's voices stepped alongside its filter, or
        before it when there are more than two. */
    void finishPiece (bool mono, const float* sumL, const float* sumR, float* left, float* right, int n, float drive,
                      float norm, float feedback, float wet, Voice* const* next, int nextCount, int nextLength,
                      VoiceSteps* nextSteps) noexcept;
    void addEcho (const float* outL, const float* outR, float* left, float* right, int n, float feedback, float wet) noexcept;

    const int kind;
    Voice voices[kNumVoices];

    float sampleRate = 44100.0f;
    float params[kNumEngineParams] = { 0.5f, 0.5f, 0.5f, 0.3f };
    float beatSeconds = 60.0f / 126.0f;
    float tune = 0.0f;

    StateVariableFilter lowPassLeft, lowPassRight;
    float coefficientBrightness = -1.0f, coefficientRate = 0.0f; // what the low-passes were set for
    float normDrive = 0.0f, saturatorNorm = 1.0f;                 // 1 / tanh (drive) for this drive
    StabEcho echo;
};

} // namespace vemla
