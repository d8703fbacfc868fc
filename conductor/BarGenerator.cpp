/*
 * Builds the song one bar after another from the seed, so that every decision can be repeated
 * exactly. advanceState moves the shared state on by one bar: it places the bar in its cycle and
 * section, migrates tracks toward a wandering style, applies pins, mutates at phrase starts, ends
 * mutes and drifts the macros. finishBar then derives what a listener reads: track flags, shown
 * macros, stab delay, swing and density. Each random decision draws from a stream opened from the
 * seed, a purpose constant and a bar, cycle or index. Snapshots copy the carried state, and base
 * loops are rebuilt from their style or pin.
 */
#include "conductor/BarGenerator.h"

#include "conductor/PatternMutations.h"
#include "conductor/StepString.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vemla
{

namespace
{
    // Stream purposes: each decision opens its own stream from (seed, purpose, position).
    constexpr std::uint64_t phraseStartPurpose = 119;
    constexpr std::uint64_t macroDriftPurpose = 58;
    constexpr std::uint64_t cycleChangePurpose = 22295;
    constexpr std::uint64_t openingChangePurpose = 0x5EED;
    constexpr std::uint64_t fingerprintStart = 40503;

    // applyPins reads at most this many pins, whatever pinCount says.
    constexpr int maxPins = 32;

    /** The order in which tracks switch to a new style, one per phrase. */
    constexpr int migrationOrder[6] = { Track::kick, Track::perc, Track::click,
                                        Track::hat, Track::stab, Track::bas };

    // The tracks a phrase start may mute, picked by a seeded draw.
    constexpr int mutableTracks[4] = { Track::hat, Track::click, Track::perc, Track::stab };
    // Transposition moves of 5 or 7 either way, which applyCycleChanges then wraps into -5..6.
    constexpr int keySteps[4] = { 5, -5, 7, -7 };

    /** Wobble periods in bars of the four macros of each track. */
    constexpr int wobblePeriods[trackCount][macroCount] = {
        { 7, 23, 29, 31 },  // KICK
        { 11, 13, 37, 41 }, // HAT
        { 13, 17, 43, 47 }, // CLICK
        { 17, 19, 53, 59 }, // PERC
        { 19, 7, 61, 67 },  // BAS
        { 23, 11, 71, 73 }, // STAB
    };

    /** An integer as a hash input, sign-widened. */
    constexpr std::uint64_t wide (int value) noexcept
    {
        // The value is widened as a signed 64-bit value first, so -1 becomes 2^64-1 rather than
        // 2^32-1.
        return static_cast<std::uint64_t> (static_cast<std::int64_t> (value));
    }

    /** sin(2 pi r / p) for every period p up to the longest wobble and every r below p,
        computed once in double and rounded to float, so a bar's value is the same however
        far into the song it lies, and generating a bar costs no sine calls.
    */
    struct BarSineTable
    {
        // Matches the longest period in wobblePeriods (73).
        static constexpr int longestPeriod = 73;
        // The row index is the period itself, so row 0 stays unused and row p fills only its first
        // p entries.
        float values[longestPeriod + 1][longestPeriod] {};

        BarSineTable() noexcept
        {
            constexpr double twoPi = 6.283185307179586476925286766559;

            for (int period = 1; period <= longestPeriod; ++period)
                for (int r = 0; r < period; ++r)
                    values[period][r] = static_cast<float> (std::sin (twoPi * static_cast<double> (r)
                                                                      / static_cast<double> (period)));
        }
    };

    // Built once during static initialisation and shared by every generator.
    const BarSineTable barSines;

    // The bar must be non-negative and the period between 1 and 73. For example, bar 100 with
    // period 11 reads r = 1, that is sin(2 pi / 11).
    float sineOfBar (int bar, int period) noexcept
    {
        return barSines.values[period][bar % period];
    }
}

BarGenerator::BarGenerator() noexcept
{
    // reset later replaces these pointers with the style in force.
    for (auto& style : trackStyles)
        style = &styleTable[0];
}

//==============================================================================
void BarGenerator::planFirstPass() noexcept
{
    planSections (settings, 0, firstPassPlan);
}

int BarGenerator::styleSettingInForce() const noexcept
{
    const int setting = settings.style;

    // The learned index counts only while a learned record is supplied. Otherwise the learned
    // index falls to the row wrap below.
    if (setting == learnedStyleIndex && settings.learnedStyle != nullptr)
        return learnedStyleIndex;

    if (setting >= 0)
        return setting % styleRowCount;

    // A negative setting means automatic: the seed picks the style.
    return automaticStyleFor (settings.seed);
}

void BarGenerator::setStyle (int styleIndex) noexcept
{
    pattern.style = styleIndex;
    styleInForce = &styleRecordFor (styleIndex, settings.learnedStyle);
    const StyleRecord& style = *styleInForce;

    // Every macro starts at 0.5, and only the seven macros below take values from the style.
    for (auto& track : macroBases)
        for (auto& base : track)
            base = 0.5f;

    macroBases[Track::kick][3] = style.drive;
    macroBases[Track::hat][1] = style.hatTone;
    // For example, drive 0.6 gives a CLICK base of 0.3 + 0.3 = 0.6.
    macroBases[Track::click][3] = 0.3f + 0.5f * style.drive;
    macroBases[Track::bas][1] = style.bassResonance;
    macroBases[Track::bas][2] = style.drive;
    macroBases[Track::stab][1] = style.stabEcho;
    macroBases[Track::stab][2] = style.stabEcho;
}

void BarGenerator::reset() noexcept
{
    pattern = BarPattern {};
    cycleIndex = 0;
    fingerprintCount = 0;
    pinCursor = 0;
    std::fill (std::begin (fingerprints), std::end (fingerprints), 0u);

    setStyle (styleSettingInForce());

    for (int t = 0; t < trackCount; ++t)
    {
        trackStyles[t] = styleInForce;
        baseFromPin[t] = noPin;
        basePatterns[t] = parseStepString (styleInForce->patterns[t]);
        pattern.tracks[t] = basePatterns[t];
    }

    // The drift starts from the style's bases, not from values left over from an earlier song.
    std::copy (&macroBases[0][0], &macroBases[0][0] + trackCount * macroCount, &macroValues[0][0]);

    // Two opening changes, on streams at positions 0 and 1, with no pull-back. They give bar 0 a
    // variation of the base loops.
    for (std::uint64_t k = 0; k < 2; ++k)
    {
        auto stream = seedStream (seedWord (settings.seed), openingChangePurpose, k);
        mutate (stream, 0.4f, true, true);
    }

    // At -1, the first generateNext produces bar 0. barsGenerated is deliberately not cleared.
    pattern.bar = -1;
}

//==============================================================================
void BarGenerator::generateNext() noexcept
{
    advanceState();
    finishBar();
}

void BarGenerator::skipNext() noexcept
{
    advanceState();
}

void BarGenerator::advanceState() noexcept
{
    const int bar = pattern.bar + 1;
    const int phrase = phraseLengthOf (settings);

    // The order matters. placeBar may set nextStyle at a cycle start, so it runs before migration.
    // Pins run after migration so a pin on the same bar wins. Phrase mutations then act on top of
    // both.
    placeBar (bar);
    migrateStyle (bar - pattern.cycleStart, phrase);
    applyPins (bar);

    // Bar 0 is skipped because reset already made its opening changes. Phrases count from the song
    // start, while migration counts from the cycle start.
    if (bar > 0 && bar % phrase == 0)
        startPhrase (bar, phrase);

    // This runs after startPhrase, so a mute it just set, for example at bar 16 with muteUntil 24,
    // survives. The mute is cleared at bar 24 unless a new one begins there.
    if (bar >= pattern.muteUntil)
        pattern.mutedTrack = -1;

    // This uses the energy that placeBar just set.
    driftMacros (bar);
    pattern.bar = bar;
    ++barsGenerated;
}

void BarGenerator::finishBar() noexcept
{
    const int bar = pattern.bar;

    setTrackFlags();
    showMacros (bar);

    if (pattern.sectionType == SectionType::drop)
        pattern.macro[Track::stab][1] = std::max (pattern.macro[Track::stab][1], 0.8f);

    // The delay runs from 0 to the style's looseness over an 11-bar period.
    pattern.stabDelay = (0.5f * sineOfBar (bar, 11) + 0.5f) * styleInForce->looseness;
    // Negative sine values clamp to zero, so the swing is added during about half of each 13-bar
    // period and peaks at 0.12.
    pattern.swingAdd = std::max (sineOfBar (bar, 13), 0.0f) * 0.12f;
    pattern.density = densityOf (pattern.tracks);
}

//==============================================================================
void BarGenerator::saveSnapshot (Snapshot& snapshot) const noexcept
{
    // basePatterns are not stored. restoreSnapshot rebuilds them from trackStyles and baseFromPin.
    snapshot.pattern = pattern;
    snapshot.cycleIndex = cycleIndex;
    snapshot.styleInForce = styleInForce;
    std::copy (std::begin (trackStyles), std::end (trackStyles), snapshot.trackStyles);
    std::copy (std::begin (baseFromPin), std::end (baseFromPin), snapshot.baseFromPin);
    std::copy (&macroValues[0][0], &macroValues[0][0] + trackCount * macroCount, &snapshot.macroValues[0][0]);
    std::copy (&macroBases[0][0], &macroBases[0][0] + trackCount * macroCount, &snapshot.macroBases[0][0]);
    std::copy (std::begin (fingerprints), std::end (fingerprints), snapshot.fingerprints);
    snapshot.fingerprintCount = fingerprintCount;
    snapshot.pinCursor = pinCursor;
}

void BarGenerator::restoreSnapshot (const Snapshot& snapshot) noexcept
{
    pattern = snapshot.pattern;
    styleInForce = snapshot.styleInForce;
    std::copy (std::begin (snapshot.trackStyles), std::end (snapshot.trackStyles), trackStyles);
    std::copy (std::begin (snapshot.baseFromPin), std::end (snapshot.baseFromPin), baseFromPin);

    // A base loop is made again from where it came from, which the settings still hold.
    for (int t = 0; t < trackCount; ++t)
        basePatterns[t] = baseFromPin[t] == noPin ? parseStepString (trackStyles[t]->patterns[t])
                                                  : withSafeStepCount (settings.pins[baseFromPin[t]].tracks[t]);
    std::copy (&snapshot.macroValues[0][0], &snapshot.macroValues[0][0] + trackCount * macroCount, &macroValues[0][0]);
    std::copy (&snapshot.macroBases[0][0], &snapshot.macroBases[0][0] + trackCount * macroCount, &macroBases[0][0]);
    std::copy (std::begin (snapshot.fingerprints), std::end (snapshot.fingerprints), fingerprints);
    fingerprintCount = snapshot.fingerprintCount;
    pinCursor = snapshot.pinCursor;

    // An endless cycle's plan follows from the settings and the cycle alone.
    if (snapshot.cycleIndex != 0)
        planSections (settings, snapshot.cycleIndex, cyclePlan);

    // The index is set after planning, so currentPlan never points at a stale cyclePlan.
    cycleIndex = snapshot.cycleIndex;
}

void BarGenerator::placeBar (int bar) noexcept
{
    const CyclePosition where = locateCycle (bar, firstPassPlan, settings);

    // This runs once per endless cycle, on its first bar, whether that bar is generated or
    // skipped. Cycle 0 uses the first-pass plan and never wanders.
    if (where.cycle != 0 && where.cycle != cycleIndex)
    {
        planSections (settings, where.cycle, cyclePlan);
        applyCycleChanges (where.cycle);
    }

    cycleIndex = where.cycle;

    // Sections are found by position within the cycle, not by song bar.
    const SectionPosition inPlan = locateSection (currentPlan(), bar - where.cycleStart);

    pattern.sectionType = inPlan.type;
    pattern.cycle = where.cycle;
    pattern.cycleStart = where.cycleStart;
    pattern.cycleLength = where.planLength;
    pattern.energy = sectionEnergy (inPlan.type, inPlan.progress, settings);
}

void BarGenerator::migrateStyle (int positionInPlan, int phrase) noexcept
{
    // Migration starts only at phrase boundaries measured from the cycle start, for example at
    // positions 0, 8, 16 and so on up to 40 for 8-bar phrases.
    if (pattern.nextStyle < 0 || positionInPlan % phrase != 0)
        return;

    const int step = positionInPlan / phrase;

    // Steps 0 to 5 move one track each, in migrationOrder. A locked track gets the new base loop
    // but keeps its current loop.
    if (step <= 5)
    {
        const int track = migrationOrder[step];
        trackStyles[track] = &styleRecordFor (pattern.nextStyle, settings.learnedStyle);
        baseFromPin[track] = noPin;
        basePatterns[track] = parseStepString (trackStyles[track]->patterns[track]);

        if (! isLocked (track))
            pattern.tracks[track] = basePatterns[track];
    }

    // The macro bases switch at the third phrase, partway through the track migration.
    if (step == 2)
        setStyle (pattern.nextStyle);

    if (step >= 5)
        pattern.nextStyle = -1;
}

void BarGenerator::applyPins (int bar) noexcept
{
    // If pins is null, no pin is read, whatever pinCount is.
    const int count = settings.pins != nullptr ? std::clamp (settings.pinCount, 0, maxPins) : 0;

    // Pins must be sorted. Any pin with a bar at or before this one is consumed once, and a pin
    // whose bar has already passed is skipped without being applied. Two pins on the same bar are
    // both applied in order, so the later one wins.
    while (pinCursor < count && settings.pins[pinCursor].bar <= bar)
    {
        const PinnedBar& pin = settings.pins[pinCursor];

        // A pin overrides locks: the user asked for exactly these loops.
        if (pin.bar == bar)
        {
            for (int t = 0; t < trackCount; ++t)
            {
                baseFromPin[t] = pinCursor;
                basePatterns[t] = withSafeStepCount (pin.tracks[t]);
                pattern.tracks[t] = basePatterns[t];
            }
        }

        ++pinCursor;
    }
}

void BarGenerator::startPhrase (int bar, int phrase) noexcept
{
    auto stream = seedStream (seedWord (settings.seed), wide (bar), phraseStartPurpose);
    const float kaos = settings.kaos;

    // Up to three changes. With kaos 0.9, a draw below 0.9 adds one change and a second draw below
    // 0.9 adds another. At kaos 0.55 or below there is always one change.
    int changes = 1;

    if (kaos > 0.55f)
    {
        const float u = drawUnit (stream);

        if (kaos > u)
            changes = 2;

        if (kaos > 0.85f)
        {
            const float v = drawUnit (stream);

            if (kaos > v)
                ++changes;
        }
    }

    // Phrases 3, 7, 11 and so on are melodic, and only their first change may alter pitch.
    const bool melodicPhrase = (bar / phrase) % 4 == 3;

    for (int i = 0; i < changes; ++i)
        mutate (stream, kaos, melodicPhrase && i == 0, false);

    thinToDensity (pattern.energy, stream);

    // Avoid repeating a recent phrase: nudge the bar until its fingerprint is new.
    auto print = fingerprint();
    // The fingerprints form a ring of the last 16 phrases. After three extra mutations, the
    // fingerprint is stored even if it still repeats.
    const int stored = std::min (fingerprintCount, fingerprintSlots);

    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (std::find (fingerprints, fingerprints + stored, print) == fingerprints + stored)
            break;

        mutate (stream, std::max (kaos, 0.5f), false, true);
        print = fingerprint();
    }

    fingerprints[fingerprintCount % fingerprintSlots] = print;
    ++fingerprintCount;

    const float u = drawUnit (stream);

    // For example, kaos 0.35 and muteChance 0.2 give a chance of 0.85 * 0.2 = 0.17.
    if ((kaos + 0.5f) * styleInForce->muteChance > u)
    {
        const int track = mutableTracks[drawBits (stream, 3)];

        // A locked track is never muted, but the draws have already been taken.
        if (! isLocked (track))
        {
            pattern.mutedTrack = track;
            pattern.muteUntil = bar + phrase;
        }
    }
}

void BarGenerator::setTrackFlags() noexcept
{
    const float e = pattern.energy;
    const int section = pattern.sectionType;

    // A drop silences KICK and BAS whatever the energy. STAB is always on, and PERC also plays in
    // tension at low energy.
    pattern.enabled[Track::kick] = section != SectionType::drop && e > 0.12f;
    pattern.enabled[Track::hat] = e > 0.28f;
    pattern.enabled[Track::click] = e > 0.2f;
    pattern.enabled[Track::perc] = e > 0.55f || section == SectionType::tension;
    pattern.enabled[Track::bas] = section != SectionType::drop && e > 0.36f;
    pattern.enabled[Track::stab] = 1;

    // The range check also covers the -1 "no mute" value.
    if (pattern.mutedTrack >= 0 && pattern.mutedTrack < trackCount)
        pattern.enabled[pattern.mutedTrack] = 0;
}

void BarGenerator::driftMacros (int bar) noexcept
{
    auto stream = seedStream (seedWord (settings.seed), wide (bar), macroDriftPurpose);
    // For example, kaos 0.35 gives random steps of up to ±0.01875 per bar.
    const float step = (settings.kaos + 0.4f) * 0.025f;

    for (int t = 0; t < trackCount; ++t)
    {
        // A locked track takes no draws, so locking one track changes the draws of the tracks
        // after it.
        if (isLocked (t))
            continue;

        for (int k = 0; k < macroCount; ++k)
        {
            float& value = macroValues[t][k];
            const float u = drawUnit (stream);
            // Worked example: value 0.5, u 0.75, kaos 0.35 gives 0.509375. With energy 0.8 as the
            // target for macro 0, the next line adds 0.08 * 0.290625 to reach about 0.5326.
            float x = value + (2.0f * u - 1.0f) * step;
            const float target = k == 0 ? pattern.energy : macroBases[t][k];
            const float rate = k == 0 ? 0.08f : 0.03f;
            x = x + (target - x) * rate;
            value = std::clamp (x, 0.0f, 1.0f);
        }
    }
}

void BarGenerator::showMacros (int bar) noexcept
{
    for (int t = 0; t < trackCount; ++t)
    {
        for (int k = 0; k < macroCount; ++k)
        {
            // A locked track's macros stand still, without the wobble.
            const float wobble = isLocked (t) ? 0.0f : 0.07f * sineOfBar (bar, wobblePeriods[t][k]);
            // Because the periods differ per track and macro, the combined wobble rarely repeats.
            pattern.macro[t][k] = std::clamp (macroValues[t][k] + wobble, 0.0f, 1.0f);
        }
    }
}

//==============================================================================
void BarGenerator::applyCycleChanges (int cycle) noexcept
{
    auto stream = seedStream (seedWord (settings.seed), wide (cycle), cycleChangePurpose);

    // Style wandering needs an automatic style, wandering switched on, and a table style in force
    // rather than the learned one.
    if (settings.style < 0 && settings.stilVandring != 0 && pattern.style < styleRowCount)
    {
        const float u = drawUnit (stream);

        if (0.7f > u)
        {
            // A neighbour that is out of range or equal to the current style is ignored. A valid
            // one is taken up by migrateStyle from the cycle's first bar.
            const int next = styleInForce->neighbours[drawBits (stream, 3)];

            if (next >= 0 && next < styleRowCount && next != pattern.style)
                pattern.nextStyle = next;
        }
    }

    if (settings.tonVandring != 0)
    {
        const float u = drawUnit (stream);

        if (0.6f > u)
        {
            // For example, transposition 4 + 7 = 11 wraps to -1. The wrap keeps the key within
            // -5..6.
            int key = pattern.transposition + keySteps[drawBits (stream, 3)];

            while (key > 6)
                key -= 12;

            while (key < -5)
                key += 12;

            pattern.transposition = key;
        }
    }
}

std::uint64_t BarGenerator::fingerprint() const noexcept
{
    std::uint64_t h = fingerprintStart;

    for (int t = 0; t < trackCount; ++t)
    {
        const TrackPattern& track = pattern.tracks[t];
        // Loop lengths and track indices are hashed even for tracks with no hits, so a change of
        // length alone changes the fingerprint.
        h = seedHash (h, wide (track.stepCount), wide (t));

        for (int i = 0; i < track.stepCount; ++i)
            if (track.steps[i].hit != 0)
                h = seedHash (h, wide (i), wide (track.steps[i].semitone + 64));
    }

    return h;
}

} // namespace vemla
