#pragma once

#include "conductor/ConductorSettings.h"
#include "conductor/PatternRecords.h"
#include "conductor/SectionPlan.h"
#include "conductor/SeedHash.h"
#include "conductor/StyleTable.h"

#include <cstdint>

namespace vemla
{

/** Turns the song plan into music one bar at a time. It always generates the bar after the
    one it generated last, carrying the six loops forward and changing them a little at every
    phrase start, so bar n is the result of n steps of evolution from the style's base loops,
    each decided by streams opened from the seed and the bar index. Going back, or skipping
    ahead, takes a reset and regeneration from bar 0 (the Conductor does that).

    Nothing here allocates: every record is fixed-size.
*/
class BarGenerator
{
public:
    BarGenerator() noexcept;

    //==============================================================================
    /** Replaces the settings in force; plan-shaping changes take effect at the next plan and reset. */
    void setSettings (const ConductorSettings& newSettings) noexcept { settings = newSettings; }
    const ConductorSettings& getSettings() const noexcept { return settings; }

    /** Lays out the first pass of the song from the current settings. */
    void planFirstPass() noexcept;

    /** Prepares for bar 0 of a newly planned song: the style's base loops, two opening changes. */
    void reset() noexcept;

    /** Generates bar (current bar + 1) into the current pattern. */
    void generateNext() noexcept;

    /** Moves the evolving state on to bar (current bar + 1) without the fields that only a
        listener of that bar reads (track flags, shown macros, delay, swing, density): the
        cheap step of a catch-up that does not stop at that bar. The next generateNext or
        finishBar completes the pattern.
    */
    void skipNext() noexcept;

    //==============================================================================
    static constexpr int fingerprintSlots = 16;

    /** Everything that carries over from one bar to the next, so generation can go on from a
        stored bar exactly as if it had run there from the song start. It holds only for the
        settings in force when it was taken.
    */
    struct Snapshot
    {
        BarPattern pattern;
        int cycleIndex = 0;
        const StyleRecord* styleInForce = nullptr;
        const StyleRecord* trackStyles[trackCount] {};
        int baseFromPin[trackCount] {};
        float macroValues[trackCount][macroCount] {};
        float macroBases[trackCount][macroCount] {};
        std::uint64_t fingerprints[fingerprintSlots] {};
        int fingerprintCount = 0;
        int pinCursor = 0;

        int bar() const noexcept { return pattern.bar; }
    };

    /** Stores the state after the last generated bar, which must be a finished one. */
    void saveSnapshot (Snapshot& snapshot) const noexcept;

    /** Continues from a stored bar; the settings must be those the snapshot was taken under
        and the first-pass plan made from them.
    */
    void restoreSnapshot (const Snapshot& snapshot) noexcept;

    //==============================================================================
    /** The last generated bar (bar -1 after a reset). */
    const BarPattern& current() const noexcept { return pattern; }
    int currentBar() const noexcept { return pattern.bar; }

    /** The plan of the cycle the generator stands in: the first pass for cycle 0, else the
        endless cycle's own plan.
    */
    const SectionPlan& currentPlan() const noexcept { return cycleIndex == 0 ? firstPassPlan : cyclePlan; }
    const SectionPlan& getFirstPassPlan() const noexcept { return firstPassPlan; }
    int getCycleIndex() const noexcept { return cycleIndex; }

    /** How many bars this generator has generated since it was made (for tests and measurements). */
    std::int64_t generatedBarCount() const noexcept { return barsGenerated; }

    /** Length in bars of the plan the last generated bar lies in, at least 1. */
    int lastCycleLength() const noexcept { return pattern.cycleLength > 1 ? pattern.cycleLength : 1; }

    //==============================================================================
    /** Brings a style into force: the bar's style, the style record and the 24 macro bases.
        The loops and the current macro values stay as they are.
    */
    void setStyle (int styleIndex) noexcept;

    /** Style and key wandering at the start of an endless cycle. */
    void applyCycleChanges (int cycle) noexcept;

    /** A 64-bit fingerprint of the current hits (loop lengths, hit steps and their pitches). */
    std::uint64_t fingerprint() const noexcept;

    /** One weighted, seeded change to one track, with a pull back toward the track's base
        loop that grows the further the track has strayed.
    */
    void mutate (StreamState& stream, float amount, bool melodicAllowed, bool skipPullBack) noexcept;

    /** Removes weak hits of HAT, CLICK and PERC until the bar's density fits its energy. */
    void thinToDensity (float energy, StreamState& stream) noexcept;

    /** The base loop a track is pulled back toward. */
    const TrackPattern& basePattern (int track) const noexcept { return basePatterns[track]; }

    /** The current value of one sound macro, before the per-bar wobble. */
    float macroValue (int track, int macro) const noexcept { return macroValues[track][macro]; }
    float macroBase (int track, int macro) const noexcept { return macroBases[track][macro]; }

private:
    bool isLocked (int track) const noexcept { return settings.locks[track] != 0; }
    int styleSettingInForce() const noexcept;
    void advanceState() noexcept;
    void finishBar() noexcept;
    void placeBar (int bar) noexcept;
    void migrateStyle (int positionInPlan, int phrase) noexcept;
    void applyPins (int bar) noexcept;
    void startPhrase (int bar, int phrase) noexcept;
    void setTrackFlags() noexcept;
    void driftMacros (int bar) noexcept;
    void showMacros (int bar) noexcept;
    void pullBack (TrackPattern& current, const TrackPattern& base, StreamState& stream) noexcept;

    ConductorSettings settings;
    BarPattern pattern;

    SectionPlan firstPassPlan, cyclePlan;
    int cycleIndex = 0;

    const StyleRecord* styleInForce = &styleTable[0];
    const StyleRecord* trackStyles[trackCount];
    TrackPattern basePatterns[trackCount] {};

    // Where each base loop came from: the pin it was taken from, or its track's style.
    static constexpr int noPin = -1;
    int baseFromPin[trackCount] { noPin, noPin, noPin, noPin, noPin, noPin };

    float macroValues[trackCount][macroCount] {};
    float macroBases[trackCount][macroCount] {};

    std::uint64_t fingerprints[fingerprintSlots] {};
    int fingerprintCount = 0;

    int pinCursor = 0;
    std::int64_t barsGenerated = 0;
};

} // namespace vemla
