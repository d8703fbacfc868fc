#include "processor/LoopAnalysis.h"

#include "conductor/PatternRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace vemla
{
namespace
{
constexpr double fittingError = 0.1; // a loop length that explains the track this well is taken

bool isOpenHatNote (int note) { return note == 46; }

/** How badly a loop of `length` steps explains the track: fold the song onto the loop, take
    at every loop step what the track does most of the time, and count the song steps that
    disagree with it, as a share of the track's hits. Only bars the track plays in count.
    -1 when the song is too short to tell: a loop must be heard at least twice, except the
    bar and the two-bar loop, which stand for a song of one or two bars.
*/
double foldErrorOf (const TrackGrid& grid, int length)
{
    std::array<int, vemla::maxSteps> heard {}, hits {};
    std::int64_t countedSteps = 0;

    for (std::int64_t s = 0; s < grid.steps(); ++s)
    {
        if (! grid.counts (s))
            continue;

        const auto p = (size_t) (s % length);
        ++heard[p];
        hits[p] += grid.hit[(size_t) s];
        ++countedSteps;
    }

    const bool barOrTwoBars = length == stepsPerBar || length == 2 * stepsPerBar;

    if (grid.hitCount == 0 || countedSteps < length || (countedSteps < 2 * length && ! barOrTwoBars))
        return -1.0;

    int disagreeing = 0;

    for (int p = 0; p < length; ++p)
        disagreeing += std::min (hits[(size_t) p], heard[(size_t) p] - hits[(size_t) p]);

    return (double) disagreeing / grid.hitCount;
}

template <typename T>
T medianOf (std::vector<T> values)
{
    if (values.empty())
        return T {};

    const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}

// The step-string character of a bass or perc interval; intervals without one take the nearest.
char intervalCharacter (int semitone)
{
    static constexpr std::pair<int, char> characters[] {
        { 0, 'x' }, { 3, '3' }, { 7, '5' }, { 10, '7' }, { 12, 'o' }, { -2, 'b' }
    };

    char best = 'x';
    int bestDistance = 1000;

    for (const auto& [interval, character] : characters)
    {
        const int distance = std::abs (interval - semitone);

        if (distance < bestDistance || (distance == bestDistance && std::abs (interval) < std::abs (semitone)))
        {
            best = character;
            bestDistance = distance;
        }
    }

    return best;
}

// A semitone distance folded into the range a step string can write: -2..12.
int foldedInterval (int semitones)
{
    while (semitones < -2)
        semitones += 12;

    while (semitones > 12)
        semitones -= 12;

    return semitones;
}

bool isMelodic (int track) { return track == Track::bas || track == Track::perc; }

} // namespace

TrackGrid::TrackGrid (std::int64_t steps)
    : hit ((size_t) steps), velocity ((size_t) steps), note ((size_t) steps, -1),
      lateness ((size_t) steps), open ((size_t) steps), barPlays ((size_t) (steps / stepsPerBar))
{}

bool TrackGrid::counts (std::int64_t s) const
{
    return barPlays[(size_t) (s / stepsPerBar)] != 0;
}

std::vector<TrackGrid> trackGridsOf (const std::vector<HeardNote>& notes, int bars)
{
    const std::int64_t steps = (std::int64_t) bars * stepsPerBar;
    std::vector<TrackGrid> grids;

    for (int t = 0; t < trackCount; ++t)
        grids.emplace_back (steps);

    for (const auto& n : notes)
    {
        auto& grid = grids[(size_t) n.track];
        const auto s = (size_t) n.step;

        if (grid.hit[s] == 0)
        {
            grid.hit[s] = 1;
            grid.lateness[s] = n.lateness;
            ++grid.hitCount;
        }

        grid.velocity[s] = (std::uint8_t) std::max ((int) grid.velocity[s], n.velocity);
        grid.note[s] = grid.note[s] < 0 ? n.note : std::min (grid.note[s], n.note);
        grid.open[s] |= (n.track == Track::hat && isOpenHatNote (n.note)) ? 1 : 0;
        grid.barPlays[s / stepsPerBar] = 1;
    }

    return grids;
}

int loopLengthOf (const TrackGrid& grid)
{
    const double barError = foldErrorOf (grid, stepsPerBar);

    if (barError <= fittingError)
        return stepsPerBar;

    int best = stepsPerBar;
    double bestError = barError < 0.0 ? 1.0e9 : barError;

    for (int length = 3; length <= vemla::maxSteps; ++length)
    {
        const double error = foldErrorOf (grid, length);

        if (error < 0.0)
            continue;

        if (error <= fittingError)
            return length;

        if (error < bestError - 0.05)
        {
            best = length;
            bestError = error;
        }
    }

    return best;
}

juce::String shortestRepeat (const juce::String& pattern)
{
    const int length = pattern.length();

    auto repeatsEvery = [&pattern, length] (int period)
    {
        for (int i = period; i < length; ++i)
            if (pattern[i] != pattern[i - period])
                return false;

        return true;
    };

    if (length == stepsPerBar)
        return pattern;

    if (length == 2 * stepsPerBar)
        return repeatsEvery (stepsPerBar) ? pattern.substring (0, stepsPerBar) : pattern;

    for (int period = 3; period < length; ++period)
        if (length % period == 0 && repeatsEvery (period))
            return pattern.substring (0, period);

    return pattern;
}

float roundedToHundredths (double value)
{
    return (float) (std::round (value * 100.0) / 100.0);
}

LearnedTrack learnTrack (const TrackGrid& grid, int track, float swingShift)
{
    LearnedTrack learned;

    if (grid.hitCount == 0)
    {
        learned.pattern = juce::String::repeatedString (".", stepsPerBar);
        return learned;
    }

    const int length = loopLengthOf (grid);

    // The note the track's intervals count from: its most frequent note, the lowest on a tie.
    int referenceNote = 0;

    if (isMelodic (track))
    {
        std::map<int, int> noteCounts;

        for (std::int64_t s = 0; s < grid.steps(); ++s)
            if (grid.hit[(size_t) s] != 0)
                ++noteCounts[grid.note[(size_t) s]];

        int bestCount = 0;

        for (const auto& [note, count] : noteCounts)
            if (count > bestCount)
            {
                referenceNote = note;
                bestCount = count;
            }
    }

    std::vector<int> occurrences ((size_t) length), hits ((size_t) length), opens ((size_t) length);
    std::vector<std::vector<int>> velocities ((size_t) length), intervals ((size_t) length);
    std::vector<std::vector<float>> latenesses ((size_t) length);

    for (std::int64_t s = 0; s < grid.steps(); ++s)
    {
        if (! grid.counts (s))
            continue;

        const auto p = (size_t) (s % length);
        ++occurrences[p];

        if (grid.hit[(size_t) s] == 0)
            continue;

        ++hits[p];
        opens[p] += grid.open[(size_t) s];
        velocities[p].push_back (grid.velocity[(size_t) s]);
        latenesses[p].push_back (grid.lateness[(size_t) s] - ((s & 1) != 0 ? swingShift : 0.0f));

        if (isMelodic (track))
        {
            const int interval = foldedInterval (grid.note[(size_t) s] - referenceNote);
            intervals[p].push_back (interval);
            learned.intervals.push_back (interval);
        }
    }

    // The base loop holds the steps the track plays at least half the time; a track that plays
    // but never that regularly keeps at least its most frequent step.
    std::vector<double> shares ((size_t) length);
    std::vector<bool> inBase ((size_t) length);
    double variability = 0.0;
    int positionsHeard = 0;
    int baseHits = 0, evenHits = 0;

    for (int p = 0; p < length; ++p)
    {
        const auto i = (size_t) p;
        shares[i] = occurrences[i] > 0 ? (double) hits[i] / occurrences[i] : 0.0;
        inBase[i] = shares[i] >= 0.5;

        if (occurrences[i] > 0)
        {
            variability += 2.0 * std::min (shares[i], 1.0 - shares[i]);
            ++positionsHeard;
        }
    }

    if (std::find (inBase.begin(), inBase.end(), true) == inBase.end())
        inBase[(size_t) std::distance (shares.begin(), std::max_element (shares.begin(), shares.end()))] = true;

    juce::String pattern, mask;

    for (int p = 0; p < length; ++p)
    {
        const auto i = (size_t) p;

        if (! inBase[i])
        {
            pattern << '.';
            continue;
        }

        ++baseHits;
        evenHits += (p % 2 == 0) ? 1 : 0;

        const int velocity = medianOf (velocities[i]);
        const float lateness = medianOf (latenesses[i]);
        const int interval = isMelodic (track) ? medianOf (intervals[i]) : 0;
        const char intervalChar = intervalCharacter (interval);

        if (track == Track::hat && opens[i] * 2 >= hits[i])
            pattern << 'O';
        else if (isMelodic (track) && intervalChar != 'x')
            pattern << intervalChar;
        else if (velocity >= 112)
            pattern << 'X';
        else if (velocity < 80)
            pattern << 'g';
        else if (lateness >= 0.1f && track != Track::stab) // STAB is delayed by the conductor anyway
            pattern << 'l';
        else
            pattern << 'x';
    }

    // Where hits may be added: every step the track was heard on; when that leaves fewer than
    // two free steps, also every step of the parity most of its hits have.
    if (track != Track::kick)
    {
        int free = 0;

        for (int p = 0; p < length; ++p)
        {
            const bool heard = hits[(size_t) p] > 0;
            mask << (heard ? 'x' : '.');
            free += heard && ! inBase[(size_t) p] ? 1 : 0;
        }

        if (free < 2)
        {
            const int parity = evenHits * 2 >= baseHits ? 0 : 1;
            juce::String widened;

            for (int p = 0; p < length; ++p)
                widened << (mask[p] == 'x' || p % 2 == parity ? 'x' : '.');

            mask = widened;
        }
    }

    // Written at the length of its repeat, with the mask folded onto that length.
    pattern = shortestRepeat (pattern);

    if (mask.length() > pattern.length())
    {
        juce::String folded;

        for (int p = 0; p < pattern.length(); ++p)
        {
            bool allowed = false;

            for (int q = p; q < mask.length(); q += pattern.length())
                allowed = allowed || mask[q] == 'x';

            folded << (allowed ? 'x' : '.');
        }

        mask = folded;
    }

    learned.pattern = pattern;
    learned.mask = mask;

    if (track != Track::kick)
    {
        const double meanVariability = positionsHeard > 0 ? variability / positionsHeard : 0.0;
        learned.weight = std::clamp (roundedToHundredths (0.5 + 3.0 * meanVariability), 0.5f, 3.5f);
    }

    return learned;
}

// 0 when it cannot be told. KICK never swings, and STAB carries the conductor's own per-bar
// delay: neither tells.
float swingShiftOf (const std::vector<HeardNote>& notes)
{
    std::vector<float> even, odd;

    for (const auto& n : notes)
        if (n.track != Track::kick && n.track != Track::stab)
            ((n.step & 1) != 0 ? odd : even).push_back (n.lateness);

    if (odd.empty())
        return 0.0f;

    return std::clamp (medianOf (odd) - (even.empty() ? 0.0f : medianOf (even)), 0.0f, 0.25f);
}

float loosenessOf (const std::vector<HeardNote>& notes, float swingShift)
{
    std::vector<float> late;

    for (const auto& n : notes)
        if (n.track != Track::kick)
            late.push_back (std::max (0.0f, n.lateness - ((n.step & 1) != 0 ? swingShift : 0.0f)));

    if (late.empty())
        return 0.05f;

    const auto rank = late.begin() + (std::ptrdiff_t) ((late.size() * 9) / 10);
    std::nth_element (late.begin(), rank, late.end());
    return std::clamp (roundedToHundredths (*rank), 0.05f, 0.45f);
}

void fillIntervals (const std::vector<int>& heard, std::int8_t (&pool)[8])
{
    std::map<int, int> counts;

    for (int interval : heard)
        if (interval != 0)
            ++counts[std::clamp (interval, -12, 12)];

    std::vector<std::pair<int, int>> ranked (counts.begin(), counts.end());
    std::stable_sort (ranked.begin(), ranked.end(),
                      [] (const auto& a, const auto& b) { return a.second > b.second; });

    std::fill (std::begin (pool), std::end (pool), (std::int8_t) 0);

    if (ranked.empty())
    {
        pool[4] = 12; // a motionless line may still jump an octave
        return;
    }

    for (size_t i = 0; i < ranked.size() && i < 5; ++i)
        pool[3 + i] = (std::int8_t) ranked[i].first;
}
}
