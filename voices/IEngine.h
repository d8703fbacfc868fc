#pragma once

namespace vemla
{

/** The interface of every built-in sound source of a track: the synthesised voices,
    the acid synthesiser and the sample player.

    All operations run on the audio thread. `render` adds into the two channel buffers
    and never overwrites them, so several voices can share one pair of track buffers.
*/
class IEngine
{
public:
    virtual ~IEngine() = default;

    /** A fixed label such as "KICK" or "SAMPEL". */
    virtual const char* name() const = 0;

    /** Stores the rate and clears the running state; parameters and patch settings survive. */
    virtual void prepare (double sampleRate) = 0;

    /** Clears the running state like prepare, keeping the rate. */
    virtual void reset() = 0;

    /** Starts a note. Velocity arrives in 0.05..1; the flag means open hat, accent or
        alternate sample depending on the voice; lengthSamples is the gate of held notes.
    */
    virtual void noteOn (int note, float velocity, bool flag, int lengthSamples) = 0;

    /** Stores macro value index 0..3 (0..1); any other index is ignored. */
    virtual void setParam (int index, float value) = 0;

    /** Voices with tempo-synced parts store the beat length; the others ignore it. */
    virtual void setTempo (double bpm)           { (void) bpm; }

    /** Voices that can be retuned store a transposition for the next note. */
    virtual void setTune (float semitones)       { (void) semitones; }

    /** Adds numSamples of output into left and right; numSamples <= 0 adds nothing. */
    virtual void render (float* left, float* right, int numSamples) = 0;

    /** Puts every clock that runs on from note to note (oscillator phases that notes do not
        restart, noise generators, alternations, voice ages) back to where a new voice has
        it. The voice bank calls it when playback starts or jumps, so the same song position
        sounds the same however playback got there; a sounding note keeps sounding. */
    virtual void restartClocks()                 {}
};

/** The number of macro values every voice keeps. */
constexpr int kNumEngineParams = 4;

/** The shared rule of setParam: store the value when the index, taken as unsigned, is in range. */
inline void storeEngineParam (float (&params)[kNumEngineParams], int index, float value) noexcept
{
    if (static_cast<unsigned> (index) < static_cast<unsigned> (kNumEngineParams))
        params[index] = value;
}

} // namespace vemla
