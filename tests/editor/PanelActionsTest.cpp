/*
 * Calls the panel actions, the functions behind the editor's buttons, straight on a processor:
 * seed, kit, lane and track dice, and pin and unpin. It also tests the timer's report of a knob
 * learn with the fixture plug-in in the rack. HostLog listens on the processor and records begin,
 * changed and end for one parameter, so the tests can check that a change reaches the host as one
 * gesture. The PanelFixture tests run ticks through the test access. They check that a finished
 * learn replaces the status, while loads, mapping and removal keep their own report.
 */
#include "EditorTestSupport.h"
#include "PanelTestAccess.h"
#include "editor/MenuIds.h"
#include "editor/PanelActions.h"
#include "editor/PanelTicker.h"
#include "editor/Palette.h"
#include "language/LanguageFlagsGuard.h"
#include "language/TestEnvironment.h"
#include "processor/KitTable.h"
#include "processor/ParameterIds.h"
#include "processor/VemlaProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace vemla;
namespace actions = vemla::panelActions;

namespace
{
    /** Records the host-side notifications of one parameter in the order they arrive. */
    struct HostLog : juce::AudioProcessorListener
    {
        // Only notifications for this index are kept.
        explicit HostLog (int index) : watched (index) {}

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            if (index == watched) events.add ("changed");
        }
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            if (index == watched) events.add ("begin");
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            if (index == watched) events.add ("end");
        }
        // Processor-wide changes are not part of the log.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        int watched;
        juce::StringArray events;
    };

    /** The fixture instrument the build makes for the rack's tests. */
    juce::PluginDescription fixtureSynth()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, VEMLA_FIXTURE_SYNTH_BUNDLE);
        // An empty description comes back when nothing is found in the bundle, and the loads
        // asserted below then fail.
        return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
    }

    int parameterIndex (VemlaProcessor& processor, const char* id)
    {
        // The host-facing index of the parameter with this id, used to filter HostLog's
        // notifications.
        return processor.parameterState().getParameter (id)->getParameterIndex();
    }

    float plainValue (VemlaProcessor& processor, const char* id)
    {
        // The plain value, not the normalized one: the seed reads in 1 to 9999 and the kit as its
        // number.
        return processor.parameterState().getRawParameterValue (id)->load();
    }
}

TEST (PanelActions, SeedDiceNeverGivesZeroAndTellsTheHostAsOneGesture)
{
    VemlaProcessor processor;
    HostLog log (parameterIndex (processor, ParameterIds::seed));
    processor.addListener (&log);
    // A fixed seed, so the 300 draws are the same on each run.
    juce::Random random (4711);

    for (int i = 0; i < 300; ++i)
    {
        log.events.clear();
        actions::diceSeed (processor.parameterState(), random);
        const float seed = plainValue (processor, ParameterIds::seed);
        // The seed must be a whole number from 1 to 9999, so zero is never drawn.
        ASSERT_GE (seed, 1.0f);
        ASSERT_LE (seed, 9999.0f);
        ASSERT_EQ (seed, std::floor (seed));
        // The same seed twice in a row changes nothing the host needs to hear about.
        const auto expected = log.events.size() == 3 ? "begin changed end" : "begin end";
        // Whichever length was seen, the order must be begin first and end last, with at most one
        // change between.
        EXPECT_EQ (log.events.joinIntoString (" "), expected);
    }
    processor.removeListener (&log);
}

TEST (PanelActions, KitDiceAlwaysPicksASpecificKitAndNamesIt)
{
    VemlaProcessor processor;
    HostLog log (parameterIndex (processor, ParameterIds::kit));
    processor.addListener (&log);
    juce::Random random (17);

    std::set<int> seen;
    for (int i = 0; i < 120; ++i)
    {
        const auto status = actions::diceKit (processor, random);
        // Kit numbers 1 to kitCount map to kitTable[kit - 1], so kit 1 is table index 0.
        const int kit = (int) plainValue (processor, ParameterIds::kit);
        ASSERT_GE (kit, 1) << "never AUTO";
        ASSERT_LE (kit, kitCount);
        EXPECT_EQ (status, "Kit: " + juce::String::fromUTF8 (kitTable[kit - 1].name));
        EXPECT_EQ (processor.getCurrentKitName(), juce::String::fromUTF8 (kitTable[kit - 1].name)) << "sounds reloaded";
        seen.insert (kit);
    }
    // More than 30 distinct kits in 120 draws shows the dice spreads over the table.
    EXPECT_GT (seen.size(), 30u);
    EXPECT_TRUE (log.events.contains ("begin"));
    // The last notification must close a gesture.
    EXPECT_EQ (log.events[log.events.size() - 1], "end");
    processor.removeListener (&log);
}

TEST (PanelActions, LaneDiceNamesTheLaneCountingFromOne)
{
    VemlaProcessor processor;
    // Lanes count from 0 in code and from 1 in the text: lane 2 gives "Bana 3" and lane 0 gives
    // "Bana 1".
    EXPECT_EQ (actions::diceLane (processor, 2), "Bana 3 slumpad.");
    EXPECT_EQ (actions::diceLane (processor, 0), "Bana 1 slumpad.");

    // From here on English is chosen, so lane 7 reads "Lane 8".
    const test::EnglishChosen english;
    EXPECT_EQ (actions::diceLane (processor, 7), "Lane 8 randomized.");
}

TEST (PanelActions, PinAndUnpinAreServedAtTheNextBlock)
{
    VemlaProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    EXPECT_EQ (actions::pinPlayingBar (processor), juce::String::fromUTF8 ("Fäst! Från nästa takt kretsar allt kring detta."));
    // The action only queues the pin, so the count stays 0 until the next processBlock serves it.
    EXPECT_EQ (processor.pinCount(), 0) << "the audio thread pins";
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.pinCount(), 1);

    EXPECT_EQ (actions::removeLatestPin (processor), juce::String::fromUTF8 ("Senaste fästet borttaget."));
    // Unpin is queued the same way and served by the next block.
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.pinCount(), 0);
}

TEST (PanelActions, TrackDiceWithoutAPlugInChangesTheSample)
{
    VemlaProcessor processor;
    // Loads the track sounds so each track has a label to compare against.
    processor.reloadTrackSounds();

    for (int track = 0; track < 6; ++track)
    {
        const auto before = processor.getTrackSoundLabel (track);
        const auto result = actions::diceTrack (processor, track);
        // With no plug-in on the track, the dice changes the sample: the label differs, and the
        // status is the track name, a colon and the new label.
        EXPECT_TRUE (result.soundChanged);
        EXPECT_NE (processor.getTrackSoundLabel (track), before) << track;
        EXPECT_EQ (result.status, juce::String (trackName (track)) + ": " + processor.getTrackSoundLabel (track));
    }
    // Index 6 is past the last track and gives an empty status.
    EXPECT_EQ (actions::diceTrack (processor, 6).status, "") << "no such track";
}

TEST (PanelActions, TrackDiceWithAnInstrumentPlugInNudgesItsKnobsAndKeepsTheSound)
{
    const test::TemporaryHome home;
    VemlaProcessor processor;
    ASSERT_EQ (processor.rack().loadPluginIntoSlot (1, fixtureSynth(), {}, false), "");
    processor.setTrackSound (1, "synt");
    auto& plugin = *processor.rack().getSlot (1, false).instance;

    // Normalized values of every parameter before the dice, used to count moves and measure each
    // change.
    std::vector<float> before;
    for (auto* p : plugin.getParameters())
        before.push_back (p->getValue());

    const auto result = actions::diceTrack (processor, 1);
    EXPECT_FALSE (result.soundChanged);
    EXPECT_EQ (processor.getTrackSoundSource (1), "synt") << "the sound choice stays";
    // The nudge is recorded, so the rack offers undo for it.
    EXPECT_TRUE (processor.rack().canUndoRandomise (1, false));

    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
    {
        const float now = plugin.getParameters()[(int) i]->getValue();
        if (now != before[i])
            ++moved;
        // Discrete parameters may jump a whole step, so only continuous ones are held to 0.25 of
        // their normalized range, with 1e-6 of slack for float rounding.
        if (! plugin.getParameters()[(int) i]->isDiscrete())
        {
            EXPECT_LE (std::abs (now - before[i]), 0.25f + 1.0e-6f) << "a nudge, not a wild throw";
        }
    }
    EXPECT_GT (moved, 0);
    EXPECT_TRUE (result.status.startsWith (processor.rack().getInstrumentName (1) + ": ")) << result.status;
    // The report ends with the Swedish count sentence because English is not chosen here.
    EXPECT_TRUE (result.status.endsWith (juce::String::fromUTF8 (" rattar knuffade. Ångra finns i menyn."))) << result.status;
    processor.rack().unloadSlot (1, false);
}

//==============================================================================
// The timer's report of a finished knob learn, with a real plug-in in the rack.
namespace vemla
{
using test::PanelFixture;

TEST_F (PanelFixture, AFinishedKnobLearnIsReportedButAPlugInLoadKeepsItsOwnText)
{
    VemlaPanelTestAccess access (*panel);
    // A first tick runs before the load, so the load is a change the next tick sees.
    access.runTimerTick();

    auto& rack = processor->rack();
    ASSERT_EQ (rack.loadPluginIntoSlot (0, fixtureSynth(), {}, false), "");
    panel->setStatus ("Laddad.");   // what the effect menu reports after a load
    // The load changes the rack but is not a learn, so the tick leaves the status alone.
    access.runTimerTick();
    EXPECT_EQ (panel->getStatus(), "Laddad.") << "a load moves the counter but is no learn";

    // Arms a learn on slot 0 for macro 1; waiting alone does not change the status.
    rack.beginLearn (0, 1);
    access.runTimerTick();
    EXPECT_EQ (panel->getStatus(), "Laddad.");

    auto* knob = rack.getSlot (0, false).instance->getParameters()[0];
    // Moves the knob at least 0.33 from where it was: up to 0.83 from below 0.5, down to 0.17
    // otherwise.
    knob->setValueNotifyingHost (knob->getValue() < 0.5f ? 0.83f : 0.17f);
    // A negative learnMacro means no learn is waiting any more.
    ASSERT_LT (rack.getSlot (0, false).learnMacro.load(), 0) << "the plug-in's knob completed the learn";
    access.runTimerTick();
    // Only the next tick turns the finished learn into the status report.
    EXPECT_EQ (panel->getStatus(), "Kopplad! Dirigenten styr nu den ratten.");

    rack.unloadSlot (0, false);
}

TEST_F (PanelFixture, RackChangesWhileALearnWaitsKeepTheirOwnReports)
{
    VemlaPanelTestAccess access (*panel);
    auto& rack = processor->rack();
    auto& menus = access.trackMenus();
    // Puts the fixture on slot 1, the track beside the learning one, for rows that act on a loaded
    // plug-in.
    const auto loadOnHat = [&] { ASSERT_EQ (rack.loadPluginIntoSlot (1, fixtureSynth(), {}, false), ""); };

    struct Row
    {
        const char* what;
        std::function<void()> before;   // on the track beside the learning one
        std::function<void()> act;
    };
    const Row rows[] =
    {
        { "an instrument loaded from its file", [] {},
          [&] { menus.loadPluginFile (1, false, juce::File (VEMLA_FIXTURE_SYNTH_BUNDLE)); } },
        { "M1-M4 mapped by name", loadOnHat,
          [&] { menus.handlePluginMenuResult (1, false, {}, menuIds::autoMapMacros); } },
        { "a plug-in removed, which reports nothing", loadOnHat,
          [&] { menus.handleSoundMenuResult (1, menus.soundMenuModel (1), menuIds::removePlugin); } },
    };

    ASSERT_EQ (rack.loadPluginIntoSlot (0, fixtureSynth(), {}, false), "");
    rack.beginLearn (0, 1);

    for (const auto& row : rows)
    {
        // Row setup first and then a tick, so that tick has already seen those changes before the
        // act.
        row.before();
        access.runTimerTick();
        // A known status, so a report from the act, or the lack of one, can be told apart.
        panel->setStatus ("Tidigare.");

        const auto counter = rack.changeCounter.load();
        row.act();
        // The act must change the rack's counter, so the next tick sees a rack change it could
        // take for a learn.
        ASSERT_NE (rack.changeCounter.load(), counter) << row.what;
        const auto report = panel->getStatus();

        access.runTimerTick();
        // The tick must keep whatever the act reported, and the learn on slot 0 must still wait at
        // macro 1.
        EXPECT_EQ (panel->getStatus(), report) << row.what;
        EXPECT_EQ (rack.getSlot (0, false).learnMacro.load(), 1) << row.what << ": the learn still waits";
        // Slot 1 is emptied so the next row starts the same way.
        rack.unloadSlot (1, false);
    }

    rack.unloadSlot (0, false);
}

TEST_F (PanelFixture, RemovingTheLearningPlugInEndsItsLearnAndItsButtonStopsBlinking)
{
    VemlaPanelTestAccess access (*panel);
    auto& rack = processor->rack();
    auto& menus = access.trackMenus();

    // Runs 16 ticks and counts those where macro button 2 of track 0 shows either accent colour; a
    // waiting button blinks between the two, so it shows one of them on every tick.
    const auto learningColoursOverSixteenTicks = [&]
    {
        int learning = 0;
        for (int i = 0; i < 16; ++i)
        {
            access.runTimerTick();
            const auto colour = access.macroButton (0, 2).findColour (juce::TextButton::buttonColourId);
            learning += (colour == palette::accent || colour == palette::accentDark) ? 1 : 0;
        }
        return learning;
    };

    ASSERT_EQ (rack.loadPluginIntoSlot (0, fixtureSynth(), {}, false), "");
    access.runTimerTick();
    menus.showMacroMenu (0, 2, access.macroButton (0, 2));   // a free map: arms its learn
    ASSERT_EQ (rack.getSlot (0, false).learnMacro.load(), 2);
    EXPECT_EQ (learningColoursOverSixteenTicks(), 16) << "the waiting button blinks";

    // Removing the plug-in through the sound menu must clear the learn to -1.
    menus.handleSoundMenuResult (0, menus.soundMenuModel (0), menuIds::removePlugin);
    EXPECT_EQ (rack.getSlot (0, false).learnMacro.load(), -1);
    EXPECT_EQ (learningColoursOverSixteenTicks(), 0);
    // No learn report appears, since nothing was learned.
    EXPECT_NE (panel->getStatus(), "Kopplad! Dirigenten styr nu den ratten.");

    // The next plug-in on the track does not inherit the learn either.
    ASSERT_EQ (rack.loadPluginIntoSlot (0, fixtureSynth(), {}, false), "");
    EXPECT_EQ (learningColoursOverSixteenTicks(), 0);
    // The tick readings no longer flag a pending learn.
    EXPECT_FALSE (TickReadings::take (*processor).learnPending);
    rack.unloadSlot (0, false);
}
}
