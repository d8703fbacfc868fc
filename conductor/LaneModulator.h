#pragma once

#include <cstdint>
#include <limits>

namespace vemla
{

/** The settings of one modulation lane ("bana"): a euclidean rhythm on its own step
    rate whose hits restart a decaying envelope that pushes a target on a track.

    The processor writes these from the lane parameters every block.
*/
struct LaneSettings
{
    int target = 0;      ///< 0..11, see LaneTarget
    int track = 0;       ///< 0..5, or laneAllTracks for every track
    int steps = 16;      ///< 1..32 lane steps in one cycle
    int hits = 4;        ///< 0..32 hits spread over the steps
    int rotation = 0;    ///< 0..31 lane steps
    int rate = 1;        ///< 0..8, see laneRateName
    float depth = 0.7f;  ///< -1..1; negative pushes the other way
    float decay = 0.35f; ///< 0..1; 0 is a 15 ms envelope, 1 is 1.215 s
};

/** What a lane pushes. */
enum LaneTarget : int
{
    laneTargetOff = 0,
    laneTargetFilter = 1,
    laneTargetTone = 2,
    laneTargetEchoThrow = 3,
    laneTargetCrush = 4,
    laneTargetChop = 5,
    laneTargetStutter = 6,
    laneTargetMacro1 = 7,
    laneTargetMacro4 = 10,
    laneTargetRotateNext = 11,
    laneTargetCount = 12
};

/** Number of lanes, and the track index that addresses all six tracks. */
constexpr int laneCount = 8;
constexpr int laneAllTracks = 6;
constexpr int laneRateCount = 9;

/** The display name of a lane target ("Av", "Filter", ... "Rotera nästa"), UTF-8;
    "?" for an index outside 0..11. */
const char* laneTargetName (int target);

/** The display name of a lane rate ("1/32" ... "5-del"); the index is clamped to 0..8. */
const char* laneRateName (int rate);

/** The length of one lane step in quarter notes; the index is clamped to 0..8. */
double laneRateQuarterNotes (int rate);

/** Runs the eight euclidean modulation lanes against the song position.

    For every piece of a block (at most 512 samples) it computes each lane's envelope
    per sample and the sample offsets at which the lane fired. The only state carried
    between pieces is the envelope level, the extra rotation from "Rotera nästa" lanes,
    the last evaluated lane step, the expected next position and whether the transport
    played, so the result does not depend on how a span is cut into pieces.
*/
class LaneModulator
{
public:
    static constexpr int maxPieceSamples = 512;
    static constexpr int maxHitsPerPiece = 16;
    static constexpr int rotationBumpCycle = 64;

    /** The running state and the outputs of one lane. */
    struct Lane
    {
        float level = 0.0f;          ///< envelope value carried between pieces
        float coefficient = 0.0f;    ///< per-sample decay factor
        int rotationBump = 0;        ///< 0..63, added by the previous "Rotera nästa" lane
        std::int64_t lastStep = noStep; ///< last lane step whose hit was evaluated
        int gridIndex = 0;           ///< the lane step the lane stands on, for the display
        int hitCount = 0;            ///< hits in this piece, 0..16
        int hitOffsets[maxHitsPerPiece] = {}; ///< sample offsets of this piece's hits
        float displayLevel = 0.0f;   ///< copy of level for the editor
        float envelope[maxPieceSamples] = {}; ///< the envelope of the current piece
    };

    /** Marks "no lane step evaluated yet"; no real lane step can take this value, not
        even at a negative song position. */
    static constexpr std::int64_t noStep = std::numeric_limits<std::int64_t>::min();

    /** Song positions further than this from zero (in quarter notes, about half a year
        at 400 BPM) count as not playing, so lane step numbers always fit an int. */
    static constexpr double maxPosition = 1.0e8;

    LaneModulator();

    /** Stores the sample rate and clears levels, rotation bumps and last steps. */
    void prepare (double sampleRate);

    /** Computes the envelopes and hits of a piece of numSamples samples (cut to 0..512)
        that starts at the given song position in quarter notes. A non-finite position,
        or a tempo that is not finite and positive, counts as not playing. */
    void renderBlock (bool playing, double positionQuarterNotes, double bpm, int numSamples);

    const Lane& lane (int index) const noexcept { return lanes[index]; }

    /** True when the lane with these settings acts on the track (its own or ALLA). */
    static bool addresses (const LaneSettings& settings, int target, int track) noexcept
    {
        return settings.target == target && (settings.track == track || settings.track == laneAllTracks);
    }

    /** True when any lane aims at the target, on any track. */
    bool anyLaneAims (int target) const noexcept
    {
        for (const auto& s : settings)
            if (s.target == target)
                return true;
        return false;
    }

    /** Writes, for the first numSamples samples of the current piece, the sum of
        envelope × depth over the lanes (in lane order) whose target is `target` and that
        address `track`. Returns false, writing nothing, when no such lane exists. */
    bool laneSum (int target, int track, float* destination, int numSamples) const noexcept;

    /** Samples in the last rendered piece. */
    int pieceSamples() const noexcept { return lastPieceSamples; }

    LaneSettings settings[laneCount];

private:
    void stop();
    void forgetSteps() noexcept;
    void renderOffLane (int index, int numSamples);
    void fillSilentOrLevel (int index, int numSamples);
    void scheduleRhythmLane (int index, double position, double beatsPerSample, int numSamples);
    void fillRhythmLanes (const int* indices, int count, int numSamples) noexcept;

    double sampleRate = 44100.0;
    double expectedPosition = 0.0;
    bool wasPlaying = false;
    int lastPieceSamples = 0;
    Lane lanes[laneCount];

    // Per lane: how many leading envelope samples are known to be zero, so a silent lane
    // is not written again; and the decay its coefficient was last computed from.
    int zeroEnvelopeSamples[laneCount] {};
    float coefficientDecay[laneCount] {};
    bool coefficientKnown[laneCount] {};

    // Per rhythm lane: the samples of the current piece at which its envelope restarts at 1
    // (ascending, each once), found before the envelopes are written side by side.
    int restartCount[laneCount] {};
    int restartAt[laneCount][maxPieceSamples] {};
    float spareEnvelope[maxPieceSamples] {};
};

} // namespace vemla
