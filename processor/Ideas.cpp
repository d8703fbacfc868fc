/*
 * Rolls and stores musical ideas as plain parameter values. randomiseLane and newLanes draw lane
 * settings from weighted tables and write them through setParameterById, so each change reaches
 * the host as a user gesture. captureIdeaParameters and applyIdeaParameters move an IdeaRecord out
 * of and back into the parameter tree. IdeaHistory keeps the records the editor steps through,
 * with current naming the one in force.
 */
#include "processor/Ideas.h"

#include "language/Translation.h"

#include <cmath>

namespace vemla
{

namespace
{
    // Lane target, track and rate choice indices as the parameter layout orders them.
    enum LaneTarget { av, filter, ton, ekoKast, kross, hacka, stutter, m1, m2, m3, m4, roteraNasta };
    // These enum values are written as plain choice values, so their numbering must match the
    // choice order of the lane target, track and rate parameters.
    enum Track { kick, hat, click, perc, bas, stab, alla };
    enum LaneRate { r1_32, r1_16, r1_8, r1_4, r1_16T, r1_8T, r3_16, r5_16, femDel };

    struct Weighted
    {
        int value;
        int weight;
    };

    // Walks the pairs, taking each weight off a draw in 0..total-1. For targetWeights (total 96),
    // a draw of 40 passes ekoKast (22 left) and filter (4 left) and lands on stutter. A zero total
    // draws 0 and falls through to the first pair.
    template <size_t N>
    int weightedPick (const Weighted (&pairs)[N], juce::Random& random)
    {
        int total = 0;
        for (auto& p : pairs)
            total += p.weight;

        auto r = random.nextInt (juce::jmax (total, 1));
        for (auto& p : pairs)
        {
            if (p.weight > r)
                return p.value;
            r -= p.weight;
        }
        return pairs[0].value;
    }

    constexpr Weighted targetWeights[] = {
        { ekoKast, 18 }, { filter, 18 }, { stutter, 12 }, { ton, 10 }, { kross, 10 }, { hacka, 10 },
        { m1, 6 }, { m2, 3 }, { m3, 2 }, { m4, 2 }, { roteraNasta, 5 }
    };

    constexpr Weighted filterTracks[]  = { { hat, 3 }, { stab, 3 }, { bas, 3 }, { perc, 2 }, { alla, 1 } };
    constexpr Weighted tonTracks[]     = { { perc, 5 }, { stab, 3 }, { bas, 2 }, { click, 2 }, { hat, 1 } };
    constexpr Weighted ekoTracks[]     = { { stab, 5 }, { perc, 4 }, { click, 4 }, { hat, 2 }, { bas, 1 } };
    constexpr Weighted krossTracks[]   = { { perc, 3 }, { click, 3 }, { hat, 2 }, { stab, 2 }, { alla, 1 } };
    constexpr Weighted hackaTracks[]   = { { stab, 3 }, { bas, 3 }, { hat, 2 }, { alla, 2 } };
    constexpr Weighted stutterTracks[] = { { perc, 4 }, { hat, 3 }, { click, 3 }, { stab, 2 }, { bas, 1 } };
    constexpr Weighted macroTracks[]   = { { bas, 4 }, { stab, 3 }, { perc, 2 }, { hat, 1 } };

    constexpr Weighted rateWeights[] = {
        { r1_16, 40 }, { r1_8, 15 }, { r1_16T, 12 }, { r3_16, 10 }, { r5_16, 8 }, { r1_32, 8 }, { r1_8T, 5 }, { femDel, 4 }
    };

    // 16 is listed three times, so it comes up in 3 of 10 draws.
    constexpr int stepChoices[] = { 5, 7, 8, 9, 11, 12, 13, 16, 16, 16 };

    // Targets without a table of their own (av, m1..m4 and roteraNasta) share the macro table.
    int pickTrack (int target, juce::Random& random)
    {
        switch (target)
        {
            case filter:  return weightedPick (filterTracks, random);
            case ton:     return weightedPick (tonTracks, random);
            case ekoKast: return weightedPick (ekoTracks, random);
            case kross:   return weightedPick (krossTracks, random);
            case hacka:   return weightedPick (hackaTracks, random);
            case stutter: return weightedPick (stutterTracks, random);
            default:      return weightedPick (macroTracks, random);
        }
    }

    // Lane 0 with field mal gives b1mal, because ids count lanes from 1.
    juce::String laneId (int lane, const char* field)
    {
        return "b" + juce::String (lane + 1) + field;
    }
}

const juce::StringArray& ideaParameterIds()
{
    // Built once: six effect ids, then eko0..eko5, then eight fields for each of eight lanes, 6 +
    // 6 + 64 = 76.
    static const juce::StringArray ids = []
    {
        juce::StringArray list { "kross", "skev", "ekoTid", "ekoFb", "ekoTon", "ekoNiv" };
        for (int t = 0; t < 6; ++t)
            list.add ("eko" + juce::String (t));
        for (int lane = 0; lane < 8; ++lane)
            for (auto* field : { "mal", "spar", "steg", "slag", "rot", "takt", "djup", "decay" })
                list.add (laneId (lane, field));
        return list;
    }();
    return ids;
}

void setParameterById (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float plainValue)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;

    auto& range = parameter->getNormalisableRange();
    // Clamped into the range before snapping, so an out-of-range value lands on the nearest end.
    auto legal = range.snapToLegalValue (juce::jlimit (range.start, range.end, plainValue));

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (legal));
    parameter->endChangeGesture();
}

float plainParameterValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    if (auto* value = parameters.getRawParameterValue (id))
        return value->load();
    return 0.0f;
}

void randomiseLane (juce::AudioProcessorValueTreeState& parameters, int lane, juce::Random& random)
{
    if (lane < 0 || lane >= 8)
        return;

    // Draws in a fixed order, one per line.
    auto target = weightedPick (targetWeights, random);
    auto track = pickTrack (target, random);
    auto steps = stepChoices[random.nextInt (10)];
    // At most half the steps: 16 steps give nextInt (8) + 1, so 1..8 hits, and 5 steps give 1..2.
    auto hits = random.nextInt (juce::jmax (steps / 2, 1)) + 1;
    auto rate = weightedPick (rateWeights, random);

    // Depth lies in 0.35..0.9, and for filter and ton it is negated when the flip draw falls below
    // 0.35.
    auto depth = 0.35f + 0.55f * random.nextFloat();
    if (target == filter || target == ton)
    {
        // This draw happens only for filter and ton, so every later draw shifts with the target.
        // Reordering any draw changes what a given random state yields.
        auto flip = random.nextFloat();
        if (flip < 0.35f)
            depth = -depth;
    }

    // Rotation lies in 0..steps-1 and decay in 0.1..0.6.
    auto rotation = random.nextInt (steps);
    auto decay = 0.1f + 0.5f * random.nextFloat();

    setParameterById (parameters, laneId (lane, "mal"), (float) target);
    setParameterById (parameters, laneId (lane, "spar"), (float) track);
    setParameterById (parameters, laneId (lane, "steg"), (float) steps);
    setParameterById (parameters, laneId (lane, "slag"), (float) hits);
    setParameterById (parameters, laneId (lane, "rot"), (float) rotation);
    setParameterById (parameters, laneId (lane, "takt"), (float) rate);
    setParameterById (parameters, laneId (lane, "djup"), depth);
    setParameterById (parameters, laneId (lane, "decay"), decay);
}

juce::String newLanes (juce::AudioProcessorValueTreeState& parameters, juce::Random& random)
{
    // Three to five lanes, always the first ones; the others get target 0, av.
    auto active = 3 + random.nextInt (3);

    for (int lane = 0; lane < 8; ++lane)
    {
        if (lane < active)
            randomiseLane (parameters, lane, random);
        else
            setParameterById (parameters, laneId (lane, "mal"), 0.0f);
    }

    return tr ("Nya banor: ") + juce::String (active) + tr (" igång.");
}

IdeaRecord captureIdeaParameters (juce::AudioProcessorValueTreeState& parameters)
{
    IdeaRecord idea;
    idea.seed = (int) plainParameterValue (parameters, "seed");
    idea.stil = (int) plainParameterValue (parameters, "stil");
    idea.kit = (int) plainParameterValue (parameters, "kit");
    idea.rot = (int) plainParameterValue (parameters, "rot");
    idea.svang = plainParameterValue (parameters, "svang");

    // Ids the tree lacks are skipped, so params can hold fewer than 76 pairs.
    for (auto& id : ideaParameterIds())
        if (auto* value = parameters.getRawParameterValue (id))
            idea.params.emplace_back (id, value->load());

    return idea;
}

void applyIdeaParameters (juce::AudioProcessorValueTreeState& parameters, const IdeaRecord& idea)
{
    setParameterById (parameters, "seed", (float) idea.seed);
    setParameterById (parameters, "stil", (float) idea.stil);
    setParameterById (parameters, "kit", (float) idea.kit);
    setParameterById (parameters, "rot", (float) idea.rot);
    setParameterById (parameters, "svang", idea.svang);

    // Each value goes through setParameterById, so unknown ids are ignored and values are snapped
    // again to the current ranges.
    for (auto& [id, value] : idea.params)
        setParameterById (parameters, id, value);
}

// Adding after stepping back drops everything after current: with 5 ideas at current 2, ideas 3
// and 4 go and the new one becomes index 3. Past 64 the oldest is removed, and current always ends
// on the newest.
void IdeaHistory::add (IdeaRecord&& idea)
{
    if (current >= 0 && current + 1 < size())
        ideas.erase (ideas.begin() + current + 1, ideas.end());

    ideas.push_back (std::move (idea));

    if (size() > maxIdeas)
        ideas.erase (ideas.begin());

    current = size() - 1;
}

int IdeaHistory::indexAfterStep (int step) const noexcept
{
    auto n = size();
    if (n == 0)
        return -1;
    // Adding n before and again after the % keeps the result non-negative: with 4 ideas at current
    // 0, a step of -1 gives 3.
    return ((n + current + step) % n + n) % n;
}

bool IdeaHistory::moveTo (int index) noexcept
{
    // Refuses indices out of range and the index already in force, so false means nothing changed.
    if (index < 0 || index >= size() || index == current)
        return false;
    current = index;
    return true;
}

} // namespace vemla
