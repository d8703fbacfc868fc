/*
 * Checks the idea tools against the real parameter layout, hosted on a processor that does nothing
 * else. A listener counts the gesture and change callbacks a host would receive. The tests cover
 * how setParameterById snaps, clamps and ignores unknown IDs or non-finite values, the limits
 * randomiseLane and newLanes keep to, capturing and applying an idea's parameters, and how
 * IdeaHistory steps, truncates and caps its list.
 */
#include "processor/Ideas.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>
#include <set>

using namespace vemla;

namespace
{
    /** The instrument's real parameters on a processor that does nothing else. */
    class ParameterHost : public juce::AudioProcessor
    {
    public:
        // The tree state is built with no undo manager.
        ParameterHost() : parameters (*this, nullptr, "VEMLA", createVemlaParameterLayout()) {}

        const juce::String getName() const override                   { return "ideas test"; }
        void prepareToPlay (double, int) override                     {}
        void releaseResources() override                              {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override                  { return 0.0; }
        bool acceptsMidi() const override                             { return false; }
        bool producesMidi() const override                            { return false; }
        juce::AudioProcessorEditor* createEditor() override           { return nullptr; }
        bool hasEditor() const override                               { return false; }
        int getNumPrograms() override                                 { return 1; }
        int getCurrentProgram() override                              { return 0; }
        void setCurrentProgram (int) override                         {}
        const juce::String getProgramName (int) override              { return {}; }
        void changeProgramName (int, const juce::String&) override    {}
        void getStateInformation (juce::MemoryBlock&) override        {}
        void setStateInformation (const void*, int) override          {}

        // Returns the parameter's plain value, not its normalised one.
        float value (const juce::String& id)  { return plainParameterValue (parameters, id); }

        juce::AudioProcessorValueTreeState parameters;
    };

    /** Counts the change gestures and value changes a host would see. */
    struct HostListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override   { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override   { ++ends; }

        int changes = 0, begins = 0, ends = 0;
    };

    // Lane numbers start at 1 in IDs. For example, lane 7 with "steg" gives "b8steg".
    juce::String laneField (int lane, const char* field)  { return "b" + juce::String (lane + 1) + field; }

    IdeaRecord ideaWithSeed (int seed)
    {
        IdeaRecord idea;
        idea.seed = seed;
        return idea;
    }
}

TEST (Ideas, SettingAParameterSnapsItAndTellsTheHostInsideAGesture)
{
    struct Case { const char* id; float given; float expected; };
    const Case cases[] = {
        { "seed",   41.6f,   42.0f },     // integers to the nearest whole value
        { "seed",   0.0f,    1.0f },      // held to the range
        { "seed",   1.0e9f,  9999.0f },
        { "stil",   16.7f,   17.0f },     // choices by index
        { "rot",    -3.0f,   0.0f },
        { "kaos",   0.25f,   0.25f },
        { "kaos",   7.0f,    1.0f },
        { "b1djup", -2.0f,   -1.0f },
        { "tempo",  126.04f, 126.0f },    // steps of 0.1
        { "las2",   0.9f,    1.0f },
    };

    for (auto& c : cases)
    {
        // A new host and listener per case means exactly one begin and one end are expected for a
        // single set.
        ParameterHost host;
        HostListener listener;
        host.addListener (&listener);

        setParameterById (host.parameters, c.id, c.given);

        EXPECT_NEAR (host.value (c.id), c.expected, 1.0e-4f) << c.id << " set to " << c.given;
        EXPECT_EQ (listener.begins, 1) << c.id;
        EXPECT_EQ (listener.ends, 1) << c.id;
        host.removeListener (&listener);
    }
}

TEST (Ideas, UnknownIdsAndBrokenValuesChangeNothing)
{
    ParameterHost host;
    HostListener listener;
    host.addListener (&listener);

    setParameterById (host.parameters, "finnsInte", 1.0f);
    setParameterById (host.parameters, "kaos", std::numeric_limits<float>::quiet_NaN());
    setParameterById (host.parameters, "kaos", std::numeric_limits<float>::infinity());

    // kaos must still hold 0.35, its value on a new host, after the NaN and infinity.
    EXPECT_NEAR (host.value ("kaos"), 0.35f, 1.0e-6f);
    // None of the three calls may start a gesture or report a change.
    EXPECT_EQ (listener.begins + listener.changes, 0);
    host.removeListener (&listener);
}

TEST (Ideas, RandomLanesStayInsideTheirRules)
{
    ParameterHost host;
    juce::Random random (12345);
    const std::set<int> legalSteps { 5, 7, 8, 9, 11, 12, 13, 16 };
    std::set<int> targetsSeen;
    int negativeDepths = 0;

    // 2000 draws cycle through the eight lanes, 250 per lane.
    for (int draw = 0; draw < 2000; ++draw)
    {
        auto lane = draw % 8;
        randomiseLane (host.parameters, lane, random);

        auto target = (int) host.value (laneField (lane, "mal"));
        auto steps = (int) host.value (laneField (lane, "steg"));
        auto hits = (int) host.value (laneField (lane, "slag"));
        auto rotation = (int) host.value (laneField (lane, "rot"));
        auto depth = host.value (laneField (lane, "djup"));
        auto decay = host.value (laneField (lane, "decay"));
        targetsSeen.insert (target);

        ASSERT_NE (target, 0) << "the dice never switch a lane off";
        ASSERT_TRUE (legalSteps.count (steps)) << steps;
        ASSERT_GE (hits, 1);
        // Hits are capped at half the steps, rounded down. For example, 13 steps allow 1 to 6
        // hits.
        ASSERT_LE (hits, steps / 2);
        ASSERT_GE (rotation, 0);
        ASSERT_LT (rotation, steps);
        ASSERT_GE (std::abs (depth), 0.35f - 1.0e-6f);
        ASSERT_LT (std::abs (depth), 0.9f);
        ASSERT_GE (decay, 0.1f - 1.0e-6f);
        ASSERT_LT (decay, 0.6f);

        if (depth < 0.0f)
        {
            ++negativeDepths;
            ASSERT_TRUE (target == 1 || target == 2) << "only Filter and Ton lanes turn negative";
        }
    }

    // Eleven distinct non-zero targets must appear across the draws.
    EXPECT_EQ (targetsSeen.size(), 11u) << "every target but Av is drawn";
    EXPECT_GT (negativeDepths, 0);
}

TEST (Ideas, NewLanesWakeThreeToFiveLanesAndSilenceTheRest)
{
    ParameterHost host;
    juce::Random random (77);
    std::set<int> counts;

    for (int round = 0; round < 200; ++round)
    {
        // Mark the fields of the last lane so we can see they survive being switched off.
        setParameterById (host.parameters, laneField (7, "steg"), 23.0f);

        auto status = newLanes (host.parameters, random);

        int active = 0;
        // Active lanes must form a run from lane 1. Counting stops at the first lane whose target
        // is 0, and every later lane must also be 0.
        while (active < 8 && (int) host.value (laneField (active, "mal")) != 0)
            ++active;
        for (int lane = active; lane < 8; ++lane)
            ASSERT_EQ ((int) host.value (laneField (lane, "mal")), 0) << "lane " << lane + 1;

        ASSERT_GE (active, 3);
        ASSERT_LE (active, 5);
        ASSERT_EQ ((int) host.value (laneField (7, "steg")), 23) << "a silenced lane keeps its fields";
        ASSERT_EQ (status, "Nya banor: " + juce::String (active) + juce::String::fromUTF8 (" igång."));
        counts.insert (active);
    }

    // Over 200 rounds, each of 3, 4 and 5 active lanes must occur.
    EXPECT_EQ (counts.size(), 3u);
}

TEST (Ideas, ACapturedIdeaPutsTheSameSettingsBack)
{
    ParameterHost host;
    setParameterById (host.parameters, "seed", 4711.0f);
    setParameterById (host.parameters, "stil", 5.0f);
    setParameterById (host.parameters, "kit", 12.0f);
    setParameterById (host.parameters, "rot", 2.0f);
    setParameterById (host.parameters, "svang", 0.4f);
    setParameterById (host.parameters, "ekoNiv", 0.2f);
    setParameterById (host.parameters, "b3takt", 8.0f);
    setParameterById (host.parameters, "kaos", 0.9f);

    auto idea = captureIdeaParameters (host.parameters);
    // 76 values are captured, and seed is carried in its own field.
    ASSERT_EQ (idea.params.size(), 76u);
    EXPECT_EQ (idea.seed, 4711);

    ParameterHost other;
    applyIdeaParameters (other.parameters, idea);

    for (auto& id : ideaParameterIds())
        EXPECT_FLOAT_EQ (other.value (id), host.value (id)) << id;
    // seed, stil, kit, rot and svang are applied as well.
    for (auto* id : { "seed", "stil", "kit", "rot", "svang" })
        EXPECT_FLOAT_EQ (other.value (id), host.value (id)) << id;

    // kaos is left at a new host's 0.35 even though the source held 0.9.
    EXPECT_NEAR (other.value ("kaos"), 0.35f, 1.0e-6f) << "chaos is not part of an idea";
}

TEST (IdeaHistory, StepsWrapAtBothEnds)
{
    IdeaHistory history;
    // An empty history reports -1 for any step.
    EXPECT_EQ (history.indexAfterStep (1), -1);

    for (int i = 0; i < 3; ++i)
        history.add (ideaWithSeed (i));
    ASSERT_TRUE (history.moveTo (0));

    // Stepping wraps in both directions: back from index 0 lands on 2, and forward from 2 lands on
    // 0.
    EXPECT_EQ (history.indexAfterStep (-1), 2);
    EXPECT_EQ (history.indexAfterStep (1), 1);
    ASSERT_TRUE (history.moveTo (2));
    EXPECT_EQ (history.indexAfterStep (1), 0);

    IdeaHistory single;
    single.add (ideaWithSeed (9));
    EXPECT_EQ (single.indexAfterStep (1), 0);
    // Moving to the index already in force returns false.
    EXPECT_FALSE (single.moveTo (0)) << "the one idea is already in force";
}

TEST (IdeaHistory, AddingAfterSteppingBackDropsTheIdeasAhead)
{
    IdeaHistory history;
    for (int i = 1; i <= 5; ++i)
        history.add (ideaWithSeed (i));
    ASSERT_TRUE (history.moveTo (2));

    // Adding at index 2 of 5 drops the ideas with seeds 4 and 5 and appends the new one, leaving
    // four.
    history.add (ideaWithSeed (99));

    ASSERT_EQ (history.size(), 4);
    EXPECT_EQ (history.currentIndex(), 3);
    EXPECT_EQ (history[3].seed, 99);
    EXPECT_EQ (history[2].seed, 3);
}

TEST (IdeaHistory, TheSixtyFifthIdeaPushesOutTheOldest)
{
    IdeaHistory history;
    // The history holds at most 64 ideas, so adding the 65th drops seed 1 from the front.
    for (int i = 1; i <= 65; ++i)
        history.add (ideaWithSeed (i));

    EXPECT_EQ (history.size(), 64);
    EXPECT_EQ (history[0].seed, 2);
    EXPECT_EQ (history.currentIndex(), 63);
    EXPECT_EQ (history.currentIdea().seed, 65);
}
