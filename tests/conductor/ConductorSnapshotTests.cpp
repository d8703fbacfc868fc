#include "conductor/Conductor.h"
#include "conductor/StepString.h"

#include <gtest/gtest.h>

#include "PatternCompare.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#if defined (__linux__)
 #include <unistd.h>
#endif

using namespace vemla;

namespace
{
    constexpr int lastBar = 3000;

    /** Bars 0..last, each generated in order from the song start without snapshots. */
    std::vector<BarPattern> regeneratedFromStart (const ConductorSettings& settings, int last)
    {
        auto conductor = std::make_unique<Conductor>();
        conductor->setSettings (settings);
        std::vector<BarPattern> bars;
        bars.reserve ((size_t) last + 1);

        for (int b = 0; b <= last; ++b)
            bars.push_back (conductor->barPattern (b));

        return bars;
    }

    struct Song
    {
        std::string name;
        ConductorSettings settings;
    };

    /** Songs that exercise every kind of state a snapshot must carry: cycles and their plans,
        style migrations, key wandering, pins, locks, the learned style, mutes.
    */
    std::vector<Song> songs (const PinnedBar* pins, const StyleRecord* learned)
    {
        std::vector<Song> list;

        for (int seed : { 1, 126, 4711, 9999 })
        {
            ConductorSettings s;
            s.seed = seed;
            s.songBars = 64;     // many endless cycles within the bars compared
            s.phraseBars = 4;
            s.kaos = 0.9f;
            list.push_back ({ "endless lively seed " + std::to_string (seed), s });
        }

        ConductorSettings calm;
        calm.seed = 77;
        calm.kaos = 0.05f;
        calm.phraseBars = 32;
        calm.songBars = 512;
        list.push_back ({ "calm long phrases", calm });

        ConductorSettings looping;
        looping.seed = 3141;
        looping.evighet = 0;
        looping.songBars = 192;
        list.push_back ({ "first pass looping", looping });

        ConductorSettings fixedStyle;
        fixedStyle.seed = 2024;
        fixedStyle.style = 5;
        fixedStyle.energyAuto = 0;
        fixedStyle.energy = 0.8f;
        fixedStyle.locks[Track::perc] = 1;
        list.push_back ({ "fixed style, fixed energy, a lock", fixedStyle });

        ConductorSettings pinned;
        pinned.seed = 555;
        pinned.songBars = 64;
        pinned.pins = pins;
        pinned.pinCount = 2;
        pinned.pinSerial = 1;
        list.push_back ({ "pinned", pinned });

        ConductorSettings learnedSong;
        learnedSong.seed = 808;
        learnedSong.style = 16;
        learnedSong.learnedStyle = learned;
        learnedSong.learnedSerial = 3;
        learnedSong.phraseBars = 8;
        list.push_back ({ "learned style", learnedSong });

        return list;
    }

    /** A fixed walk through the song: far jumps both ways, short steps, plain playing. */
    std::vector<int> jumpTargets (std::uint64_t seed, int last)
    {
        std::vector<int> targets;
        std::uint64_t x = seed * 2654435761u + 1;
        auto next = [&x] (int n) { x = x * 6364136223846793005ull + 1442695040888963407ull; return (int) ((x >> 33) % (std::uint64_t) n); };

        int bar = 0;

        for (int i = 0; i < 80; ++i)
        {
            switch (next (4))
            {
                case 0:  bar = next (last + 1); break;                               // anywhere
                case 1:  bar = std::max (0, std::min (last, bar - 1 - next (40))); break; // a little back
                case 2:  bar = std::min (last, bar + 2 + next (40)); break;           // a little ahead
                default:
                    for (int k = 0; k < 3 && bar < last; ++k)                        // playing on
                        targets.push_back (bar++);
                    break;
            }

            targets.push_back (bar);
        }

        // Grid bars and their neighbours, where a snapshot is taken or just missed.
        const int s = GeneratorSnapshots::firstSpacing;
        for (int b : { s, s - 1, s + 1, 8 * s, 8 * s - 1, 8 * s + 1, 64 * s, 64 * s + 1, 128 * s, 128 * s - 1, 0, last, last - 1 })
            targets.push_back (b);

        return targets;
    }

    PinnedBar makePin (int bar, const char* const (&loops)[trackCount])
    {
        PinnedBar pin;
        pin.bar = bar;
        for (int t = 0; t < trackCount; ++t)
            pin.tracks[t] = parseStepString (loops[t]);
        return pin;
    }
}

TEST (ConductorSnapshots, BarsAfterJumpsEqualBarsRegeneratedFromTheStart)
{
    const char* const early[trackCount] = { "x...x...x...x...", "..x...x...x...x.", "x..", "x.x.x", "b.b.b.b.", "X" };
    const char* const late[trackCount] = { "x..x..x.x..x..x.", "xxxxxxxxxxxxxxxx", "..x.", "x....", "b...b...", "X..." };
    const PinnedBar pins[2] = { makePin (40, early), makePin (700, late) };

    StyleRecord learned = styleTable[10];
    learned.patterns[Track::hat] = "x.x.x.x.x.x.";

    std::uint64_t walk = 1;

    for (const auto& song : songs (pins, &learned))
    {
        const auto reference = regeneratedFromStart (song.settings, lastBar);

        // A small set thins out several times within the compared bars.
        for (int capacity : { 4, 8, GeneratorSnapshots::defaultCapacity })
        {
            auto conductor = std::make_unique<Conductor>();
            conductor->prepare (capacity);
            conductor->setSettings (song.settings);

            for (int bar : jumpTargets (walk++, lastBar))
                ASSERT_TRUE (sameBar (conductor->barPattern (bar), reference[(size_t) bar]))
                    << song.name << ", capacity " << capacity << ", bar " << bar;
        }
    }
}

TEST (ConductorSnapshots, ASettingChangedMidSongMakesJumpsRegenerateWithTheNewValue)
{
    ConductorSettings calm;
    calm.seed = 4242;
    calm.kaos = 0.1f;
    calm.songBars = 64;
    ConductorSettings wild = calm;
    wild.kaos = 0.95f;
    wild.locks[Track::stab] = 1;

    const auto calmBars = regeneratedFromStart (calm, 1200);
    const auto wildBars = regeneratedFromStart (wild, 1200);

    auto conductor = std::make_unique<Conductor>();
    conductor->prepare (8);
    conductor->setSettings (calm);

    for (int b = 0; b <= 900; ++b)
        ASSERT_TRUE (sameBar (conductor->barPattern (b), calmBars[(size_t) b])) << b;

    // Playing on, the bar grows from the calm history; a jump anywhere regenerates all wild.
    conductor->setSettings (wild);
    const BarPattern mixed = conductor->barPattern (901);
    EXPECT_FALSE (sameBar (mixed, calmBars[901]));
    EXPECT_FALSE (sameBar (mixed, wildBars[901]));

    for (int bar : { 905, 300, 1200, 17, 899, 900, 1100, 1101, 1102, 640 })
        ASSERT_TRUE (sameBar (conductor->barPattern (bar), wildBars[(size_t) bar])) << bar;

    // And back to the calm value: the snapshots made under the wild one are not used.
    conductor->setSettings (calm);
    for (int bar : { 1000, 12, 1150, 640 })
        ASSERT_TRUE (sameBar (conductor->barPattern (bar), calmBars[(size_t) bar])) << bar;
}

TEST (ConductorSnapshots, AJumpDeepIntoASongRegeneratesOnlyAFewBars)
{
    ConductorSettings settings;
    settings.seed = 99;
    settings.kaos = 0.9f;
    settings.phraseBars = 4;

    auto conductor = std::make_unique<Conductor>();
    conductor->prepare();
    conductor->setSettings (settings);
    const BarPattern deep = conductor->barPattern (1000000); // the first visit makes the whole way

    // The default set thins to one snapshot every 128 bars for a song of a million bars.
    for (int bar : { 999999, 3, 500000, 1000000, 765432, 1000, 999000, 999871 })
    {
        const auto before = conductor->generatedBarCount();
        const auto& pattern = conductor->barPattern (bar);
        EXPECT_EQ (pattern.bar, bar);
        EXPECT_LE (conductor->generatedBarCount() - before, 128) << bar;
    }

    EXPECT_TRUE (sameBar (conductor->barPattern (1000000), deep));

    auto direct = std::make_unique<Conductor>();
    direct->setSettings (settings);
    EXPECT_TRUE (sameBar (direct->barPattern (765432), conductor->barPattern (765432)));
}

namespace
{
    /** The process's resident memory in bytes, or -1 where it cannot be read. */
    long long residentBytes()
    {
       #if defined (__linux__)
        if (auto* statm = std::fopen ("/proc/self/statm", "r"))
        {
            long long size = 0, resident = -1;
            const bool read = std::fscanf (statm, "%lld %lld", &size, &resident) == 2;
            std::fclose (statm);
            if (read)
                return resident * (long long) sysconf (_SC_PAGESIZE);
        }
       #endif
        return -1;
    }
}

// Room for thousands of snapshots is set aside, but a song keeps in memory only what it uses.
TEST (ConductorSnapshots, PreparingTouchesOnlyTheRoomTheSongUses)
{
    if (residentBytes() < 0)
        GTEST_SKIP() << "resident memory is not readable here";

    const auto before = residentBytes();
    auto conductor = std::make_unique<Conductor>();
    conductor->prepare();
    conductor->setSettings (ConductorSettings {});
    conductor->barPattern (1600); // a hundred snapshots
    const auto grown = residentBytes() - before;

    const auto wholeSet = (long long) GeneratorSnapshots::defaultCapacity * (long long) sizeof (BarGenerator::Snapshot);
    EXPECT_LT (grown, wholeSet / 8) << "the whole set would be " << wholeSet << " bytes";
}
