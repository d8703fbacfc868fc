#pragma once

#include "conductor/LaneModulator.h"
#include "processor/BusEffects.h"
#include "processor/DubEcho.h"
#include "processor/ProcessorRecords.h"
#include "processor/TrackLanes.h"
#include "voices/AcidEngine.h"
#include "voices/IEngine.h"
#include "voices/SampleEngine.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vemla
{

/** The processor's sound engine room: the eighteen voices (per track a synthesised, a
    sample and an acid voice) and the mixer behind them.

    For every piece of a block it starts the notes at their exact samples, lets hosted
    instruments and effects join their tracks, runs the lane effects of each track, and
    mixes a kick bus and a crushed, skewed, echoed main bus that ducks under the kick
    into a saturated stereo output. Every buffer is sized in prepare; rendering never
    allocates, locks or waits.
*/
class VoiceBank
{
public:
    static constexpr int tracks = vemla::trackCount;
    static constexpr int kickTrack = 0;

    /** A track's hosted effect: processes the track's buffers in place. The processor
        installs a plain function and an untyped context, so the bank needs no rack type. */
    using TrackEffectFunction = void (*) (void* context, int track, float* left, float* right, int numSamples);

    /** Which voice of a track takes the notes. */
    enum Mode : int { synthesised = 0, sampled = 1, acidSynth = 2 };

    VoiceBank();
    ~VoiceBank();

    /** Prepares the voices for the sample rate, sizes every buffer for pieces of up to
        512 samples and the effect lines, then resets. Not for a running audio callback. */
    void prepare (double sampleRate);

    /** Silences every voice and clears the effects' running state. */
    void reset();

    /** The song sample at which the next piece starts. The effects' modulation (the echo's
        wow, the skew's sweeps) is read from it; without a new position the bank counts on
        from the last piece, as it does while the transport is stopped. */
    void setSongPosition (std::int64_t songSample) noexcept { songPosition = songSample; }
    std::int64_t getSongPosition() const noexcept { return songPosition; }

    /** Where playback starts or jumps: ends the sounding notes, clears the track effects and
        puts every clock of the voices and effects that runs on by itself back to its start,
        while the echo's tail rings out apart from what follows. What plays from here on then
        does not depend on what the bank played before, once that tail has died away. */
    void restartClocks() noexcept;

    /** Sets the beat length of the echo and the pump's half-beat decay from the tempo
        (held to 40..300 BPM) and passes the tempo to the synthesised and sample voices. */
    void setTempo (double bpm);

    /** Renders one piece: the events (sorted by sampleOffset) start their notes, and the
        mix is written (not added) to outLeft and outRight. hostedLeft/hostedRight hold
        per track the hosted instrument's output or null; both arrays may be null.
        Pieces longer than 512 samples are cut to 512. Does nothing before prepare. */
    void renderBlock (const NoteEvent* events, int numEvents, float* outLeft, float* outRight, int numSamples,
                      const float* const* hostedLeft = nullptr, const float* const* hostedRight = nullptr);

    /** The voices of a track, for macros, tempo, tune, samples and acid patches. Notes
        reach them only through renderBlock's events: a voice that never took a note
        there since the last reset is not rendered. */
    vemla::IEngine& synthVoice (int track) noexcept        { return *synth[track]; }
    vemla::SampleEngine& sampleVoice (int track) noexcept  { return *sample[track]; }
    vemla::AcidEngine& acidVoice (int track) noexcept      { return *acid[track]; }

    /** True once prepare has sized the buffers. */
    bool isPrepared() const noexcept { return ! busLeft.empty(); }

    double getSampleRate() const noexcept { return sampleRate; }

    // Settings the block processing writes before rendering.
    float level[tracks] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }; ///< 0..1.5
    float echoSend[tracks] = {};                                   ///< 0..1
    std::uint8_t hostedInstrument[tracks] = {};                    ///< the track sounds from a hosted instrument
    float pump = 0.5f;
    float master = 0.8f;
    float crush = 0.0f;
    float skew = 0.0f;
    float echoBeats = 0.75f;
    float echoFeedback = 0.55f;
    float echoTone = 0.45f;
    float echoLevel = 0.7f;
    const vemla::LaneModulator* lanes = nullptr;
    TrackEffectFunction trackEffect = nullptr;
    void* trackEffectContext = nullptr;

    /** Per track, the voice that takes the notes (Mode); written by the message thread. */
    std::atomic<int> mode[tracks] {};

    float beatSeconds = 0.476f;
    float pumpCoefficient = 0.999f;

private:
    void dispatch (const NoteEvent& event);
    void mixTracks (int numSamples);
    void writeOutput (float* outLeft, float* outRight, int numSamples);

    std::unique_ptr<vemla::IEngine> synth[tracks];
    std::unique_ptr<vemla::SampleEngine> sample[tracks];
    std::unique_ptr<vemla::AcidEngine> acid[tracks];

    // Which voices took a note since the last reset. A voice that never did is silent,
    // echo lines included, so rendering it is skipped; the output stays the same.
    bool synthPlayed[tracks] = {}, samplePlayed[tracks] = {}, acidPlayed[tracks] = {};

    std::vector<float> trackLeft[tracks], trackRight[tracks];
    std::vector<float> kickLeft, kickRight, busLeft, busRight, echoIn, pumpEnvelope;
    std::vector<float> throwAmount[tracks];   // per track, the echo throws of its lanes

    TrackLanes trackLanes;
    BusCrush busCrush;
    BusSkew busSkew;
    DubEcho echo;
    DubEcho fadingEcho;          // the echo of before a restart, ringing out without new input
    std::vector<float> silence;  // zeros, the fading echo's input

    double sampleRate = 0.0;
    double tempo = 0.0;          // the last tempo set, 0 before the first
    std::int64_t songPosition = 0;   // the song sample of the next piece
    int maxBlock = maxPieceSamples;
    float pumpLevel = 0.0f;
    bool pumpTrigger = false;
};

} // namespace vemla
