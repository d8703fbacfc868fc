/*
 * Exercises how HostRack loads, replaces and unloads plug-ins in numbered slots. Each slot has an
 * instrument position and an effect position, and the last argument of loadPluginIntoSlot chooses
 * which one. A load returns an empty string on success and a message otherwise, and changeCounter
 * only moves for the changes the tests expect to count. onHostThread runs a call on a second
 * thread while this thread keeps serving queued messages. The last two tests use it to race
 * prepare against message-thread work.
 */
#include <gtest/gtest.h>

#include "RackTestSupport.h"
#include "language/Translation.h"
#include "rack/PluginWindow.h"
#include "support/HangWatch.h"

#include <atomic>
#include <cmath>
#include <thread>

// The shared code is built without modal loops, so the test drives the queue itself.
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

using namespace vemla;
using namespace vemla::rackTest;

namespace
{
    // An empty state block, passed to every load in this file.
    juce::MemoryBlock noState;

    /** Runs `work` on a thread of its own, as a host prepares from its own thread, while
        this (the message) thread keeps doing `meanwhile` and serving posted messages. */
    template <typename Work, typename Meanwhile>
    void onHostThread (Work&& work, Meanwhile&& meanwhile)
    {
        std::atomic<bool> done { false };
        // done is set only after work returns, so the loop below cannot stop while the host thread
        // is still inside work.
        std::thread host ([&] { work(); done.store (true); });

        // The do-while runs meanwhile at least once, even when work finishes before the first
        // check.
        do
        {
            meanwhile();
            // Passing true makes this return at once when nothing is queued, so the loop keeps
            // polling instead of blocking while the host thread may still need messages served.
            juce::dispatchNextMessageOnSystemQueue (true);
        }
        while (! done.load());

        // done only proves work returned, so the thread is still joined before its captured locals
        // go out of scope.
        host.join();
    }
}

TEST (HostRackLoading, LoadsIntoAnEmptySlotAndCountsTheChange)
{
    TemporaryHome home;
    HostRack rack;
    rack.prepare (48000.0);

    EXPECT_EQ (rack.loadPluginIntoSlot (2, describe (synthBundle()), noState, false), "");
    // The first successful load takes the counter from 0 to 1.
    EXPECT_EQ (rack.changeCounter.load(), 1u);
    EXPECT_EQ (rack.getInstrumentName (2), "Vemla Fixture Synth");
    EXPECT_EQ (rack.getEffectName (2), "");
    // Slot buffers are stereo at 512 samples, and the plug-in is prepared at the rack's 48 kHz.
    // The instrument position listens to every one of its plug-in's parameters.
    EXPECT_EQ (rack.getSlot (2, false).buffer.getNumChannels(), 2);
    EXPECT_EQ (rack.getSlot (2, false).buffer.getNumSamples(), 512);
    EXPECT_EQ (rack.getSlot (2, false).instance->getSampleRate(), 48000.0);
    EXPECT_EQ (rack.getSlot (2, false).listenedParameters.size(), rack.getSlot (2, false).instance->getParameters().size());
}

TEST (HostRackLoading, LoadingIntoALoadedSlotReplacesEverythingOfTheOldPlugin)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
    // Map fields are parameter index, low, high and last sent value, here with -1 as the last sent
    // value.
    rack.setMacro (0, 1, { 3, 0.2f, 0.8f, -1.0f });
    rack.randomiseParameters (0, false, 0.25f);
    rack.showPluginWindow (0, false);
    ASSERT_NE (rack.getSlot (0, false).window, nullptr);

    EXPECT_EQ (rack.loadPluginIntoSlot (0, describe (monoEffectBundle()), noState, false), "");

    const auto& slot = rack.getSlot (0, false);
    EXPECT_EQ (rack.getInstrumentName (0), "Vemla Fixture Mono Effect");
    EXPECT_EQ (slot.window, nullptr);
    EXPECT_EQ (slot.undoState, nullptr);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (rack.getMacro (0, k).parameterIndex, -1);
    // Only the two loads count. The macro map, the randomise and the window call above leave
    // changeCounter alone.
    EXPECT_EQ (rack.changeCounter.load(), 2u);
}

TEST (HostRackLoading, AFailedLoadKeepsThePluginItsMapsAndItsWindow)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (1, describe (synthBundle()), noState, false), "");
    rack.setMacro (1, 2, { 4, 0.1f, 0.9f, -1.0f });
    rack.showPluginWindow (1, false);
    auto* window = rack.getSlot (1, false).window.get();
    const auto counter = rack.changeCounter.load();

    auto missing = describe (synthBundle());
    missing.fileOrIdentifier = home.root.getChildFile ("Gone.vst3").getFullPathName();
    auto foreign = missing;
    foreign.pluginFormatName = "AudioUnit";

    // A missing bundle gives the rack's own message in the default language. The English form is
    // checked in the language test below.
    EXPECT_EQ (rack.loadPluginIntoSlot (1, missing, noState, false), "Kunde inte starta pluginet.");
    // A description naming another format is refused with a different message.
    EXPECT_EQ (rack.loadPluginIntoSlot (1, foreign, noState, false), "No compatible plug-in format exists for this plug-in");
    // Slots 6 and -1 lie outside the rack and are refused with "?".
    EXPECT_EQ (rack.loadPluginIntoSlot (6, describe (synthBundle()), noState, false), "?");
    EXPECT_EQ (rack.loadPluginIntoSlot (-1, describe (synthBundle()), noState, false), "?");

    EXPECT_EQ (rack.getInstrumentName (1), "Vemla Fixture Synth");
    EXPECT_EQ (rack.getMacro (1, 2).parameterIndex, 4);
    EXPECT_EQ (rack.getSlot (1, false).window.get(), window);
    // None of the four failures touched the loaded plug-in, its maps, its window or the counter.
    EXPECT_EQ (rack.changeCounter.load(), counter);
}

TEST (HostRackLoading, TheRacksOwnMessagesFollowTheLanguageShown)
{
    TemporaryHome home;
    HostRack rack;
    // The global language flags are saved here and put back at the end, so later tests still see
    // the default-language messages.
    const bool wasChosen = languageChosenFlag, wasEnglish = englishLanguageFlag();
    languageChosenFlag = true;
    englishLanguageFlag() = true;

    EXPECT_EQ (rack.loadInstrumentFromFile (0, home.root.getChildFile ("None.vst3").getFullPathName()), "No plugin found in the file.");
    auto missing = describe (synthBundle());
    missing.fileOrIdentifier = home.root.getChildFile ("None.vst3").getFullPathName();
    EXPECT_EQ (rack.loadPluginIntoSlot (0, missing, noState, false), "Could not start the plugin.");

    languageChosenFlag = wasChosen;
    englishLanguageFlag() = wasEnglish;
}

TEST (HostRackLoading, OnlyExistingVst3BundlesAreOpened)
{
    TemporaryHome home;
    HostRack rack;

    const auto library = home.root.getChildFile ("not-a-plugin.so");
    library.replaceWithText ("x");

    auto description = describe (synthBundle());
    // A non-.vst3 file, a relative path and an empty path are each refused before anything is
    // loaded.
    for (auto path : { library.getFullPathName(), juce::String ("relative/Thing.vst3"), juce::String() })
    {
        description.fileOrIdentifier = path;
        EXPECT_EQ (rack.loadPluginIntoSlot (0, description, noState, false), "Kunde inte starta pluginet.") << path;
    }

    // All three refusals leave slot 0 empty.
    EXPECT_EQ (rack.getInstrumentName (0), "");
}

TEST (HostRackLoading, UnloadEmptiesTheSlotAndAlwaysCounts)
{
    TemporaryHome home;
    HostRack rack;
    // Unloading an empty but valid slot still counts once, while the out-of-range slot 7 counts
    // nothing.
    rack.unloadSlot (3, true);
    EXPECT_EQ (rack.changeCounter.load(), 1u);
    rack.unloadSlot (7, true);
    EXPECT_EQ (rack.changeCounter.load(), 1u);

    ASSERT_EQ (rack.loadPluginIntoSlot (3, describe (effectBundle()), noState, true), "");
    rack.showPluginWindow (3, true);
    rack.unloadSlot (3, true);

    const auto& slot = rack.getSlot (3, true);
    EXPECT_EQ (slot.instance, nullptr);
    EXPECT_EQ (slot.window, nullptr);
    EXPECT_EQ (rack.getEffectName (3), "");
    // The description survives the unload, so the slot still records what was last in it.
    EXPECT_EQ (slot.description.name, "Vemla Fixture Effect");
    // The count is the first unload, the load and this unload: 3.
    EXPECT_EQ (rack.changeCounter.load(), 3u);
}

TEST (HostRackLoading, OnlyTheInstrumentPositionListensToItsPlugin)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (4, describe (synthBundle()), noState, true), "");
    // The effect position registers no parameter listeners.
    EXPECT_TRUE (rack.getSlot (4, true).listenedParameters.isEmpty());

    ASSERT_EQ (rack.loadPluginIntoSlot (4, describe (synthBundle()), noState, false), "");
    EXPECT_FALSE (rack.getSlot (4, false).listenedParameters.isEmpty());
    rack.unloadSlot (4, false);
    // Unloading removes the instrument position's listeners along with the plug-in.
    EXPECT_TRUE (rack.getSlot (4, false).listenedParameters.isEmpty());
}

TEST (HostRackLoading, LoadsFromAPluginFileIntoEitherPosition)
{
    TemporaryHome home;
    HostRack rack;

    EXPECT_EQ (rack.loadEffectFromFile (0, effectBundle()), "");
    EXPECT_EQ (rack.getEffectName (0), "Vemla Fixture Effect");

    // A file with only an effect class loads that class even as an instrument.
    EXPECT_EQ (rack.loadInstrumentFromFile (0, effectBundle()), "");
    EXPECT_EQ (rack.getInstrumentName (0), "Vemla Fixture Effect");

    EXPECT_EQ (rack.loadInstrumentFromFile (1, synthBundle()), "");
    EXPECT_EQ (rack.getInstrumentName (1), "Vemla Fixture Synth");

    const auto notPlugin = home.root.getChildFile ("text.txt");
    notPlugin.replaceWithText ("hello");
    // A text file and a missing bundle both give the default-language form of "No plugin found in
    // the file.", and slot 2 stays empty.
    EXPECT_EQ (rack.loadInstrumentFromFile (2, notPlugin.getFullPathName()), "Hittade inget plugin i filen.");
    EXPECT_EQ (rack.loadEffectFromFile (2, home.root.getChildFile ("Missing.vst3").getFullPathName()), "Hittade inget plugin i filen.");
    EXPECT_EQ (rack.getInstrumentName (2), "");
}

TEST (HostRackLoading, SuggestionsListEachInstalledNameOnceInListOrder)
{
    TemporaryHome home;
    const auto first = home.root.getChildFile ("a");
    const auto second = home.root.getChildFile ("b");
    first.getChildFile ("Beta.vst3").createDirectory();
    second.getChildFile ("Alpha.vst3").createDirectory();
    second.getChildFile ("Beta.vst3").createDirectory();

    // Names are resolved in list order, and for each name the first folder holding its bundle
    // wins. Alpha is found only in second, Beta comes from first although second has it too, and
    // Gamma is found nowhere, so it is left out. The repeated folder and the empty File add
    // nothing.
    const auto paths = HostRack::findPluginsInFolders ({ "Alpha", "Beta", "Gamma" }, { first, second, first, juce::File() });

    ASSERT_EQ (paths.size(), 2);
    EXPECT_EQ (paths[0], second.getChildFile ("Alpha.vst3").getFullPathName());
    EXPECT_EQ (paths[1], first.getChildFile ("Beta.vst3").getFullPathName());

    // Listing the same folder twice still yields one path for Beta.
    EXPECT_EQ (HostRack::findPluginsInFolders ({ "Beta" }, { first, first }).size(), 1);

    HostRack rack;
    // Under the temporary home, no suggestions are found for either position.
    EXPECT_TRUE (rack.findSuggestedPlugins (false).isEmpty());
    EXPECT_TRUE (rack.findSuggestedPlugins (true).isEmpty());
}

TEST (HostRackLoading, PrepareRepreparesLoadedPluginsAndForgetsOwedNoteOffs)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (5, describe (synthBundle()), noState, false), "");
    // Pretends seven note-offs are owed, so the reset can be seen.
    rack.getSlot (5, false).numPendingOffs = 7;

    rack.prepare (96000.0);

    EXPECT_EQ (rack.getSlot (5, false).instance->getSampleRate(), 96000.0);
    EXPECT_EQ (rack.getSlot (5, false).numPendingOffs, 0);
    // A new rate leaves the 512-sample slot buffer as it was.
    EXPECT_EQ (rack.getSlot (5, false).buffer.getNumSamples(), 512);
}

// Hosted plug-ins prepare only while the message thread waits, so a prepare from the host's
// thread must not hold anything the message thread's rack work takes meanwhile.
TEST (HostRackLoading, APrepareFromTheHostsThreadNeverWaitsOnWhatTheMessageThreadHolds)
{
    TemporaryHome home;
    HostRack rack;
    rack.prepare (48000.0);
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
    ASSERT_EQ (rack.loadPluginIntoSlot (1, describe (effectBundle()), noState, true), "");

    std::atomic<bool> playing { true };
    std::atomic<int> nonFinite { 0 };
    // The audio thread keeps processing both slots through every prepare below, counting any
    // non-finite sample.
    std::thread audio ([&]
    {
        std::vector<float> l (256), r (256);
        while (playing.load())
        {
            std::fill (l.begin(), l.end(), 0.0f);
            std::fill (r.begin(), r.end(), 0.0f);
            // Non-zero macros keep the audio thread writing mapped parameters while prepares run.
            const float macros[4] = { 0.3f, 0.6f, 0.9f, 0.1f };
            rack.processInstrument (0, nullptr, 0, macros, l.data(), r.data(), 256);
            rack.processEffect (1, l.data(), r.data(), 256);
            for (size_t i = 0; i < l.size(); ++i)
                if (! std::isfinite (l[i]) || ! std::isfinite (r[i]))
                    ++nonFinite;
        }
    });

    for (int round = 0; round < 8; ++round)
    {
        // Alternating 96 kHz and 44.1 kHz makes every round a real change of rate.
        const double rate = round % 2 == 0 ? 96000.0 : 44100.0;
        test::HangWatch watch (round, 30);

        // What a project's restore does on the message thread meanwhile: maps and state.
        onHostThread ([&] { rack.prepare (rate); },
                      [&]
                      {
                          rack.setMacro (0, 1, { 2, 0.1f, 0.9f, -1.0f });
                          (void) rack.getMacro (0, 1);
                      });

        // After onHostThread returns, both positions must have been prepared at this round's rate.
        EXPECT_EQ (rack.getSlot (0, false).instance->getSampleRate(), rate);
        EXPECT_EQ (rack.getSlot (1, true).instance->getSampleRate(), rate);
    }

    playing.store (false);
    audio.join();
    // No prepare may let a non-finite sample through to the audio thread's output.
    EXPECT_EQ (nonFinite.load(), 0);
}

// A host that prepares at a new rate while the message thread is creating a plug-in: the
// plug-in ends up prepared at the new rate, whichever finishes first.
TEST (HostRackLoading, ALoadThatRacesAPrepareEndsAtThePreparedRate)
{
    TemporaryHome home;
    HostRack rack;
    const auto synth = describe (synthBundle());

    for (int round = 0; round < 40; ++round)
    {
        // Each round starts with slot 0 empty and the rack at 48 kHz, so the load begins at the
        // old rate.
        rack.unloadSlot (0, false);
        rack.prepare (48000.0);
        const double rate = round % 2 == 0 ? 96000.0 : 44100.0;
        test::HangWatch watch (round, 30);

        bool loaded = false;
        onHostThread ([&]
                      {
                          // The delay grows by 150 µs per round, up to 5850 µs in round 39. This
                          // lets the prepare land before, during or after the load.
                          std::this_thread::sleep_for (std::chrono::microseconds (150 * round));
                          rack.prepare (rate);
                      },
                      [&]
                      {
                          // meanwhile repeats until the prepare finishes, and std::exchange lets
                          // only its first call start the load.
                          if (! std::exchange (loaded, true))
                              EXPECT_EQ (rack.loadPluginIntoSlot (0, synth, noState, false), "");
                      });

        ASSERT_NE (rack.getSlot (0, false).instance, nullptr);
        // Whichever of load and prepare finished first, the plug-in ends at the new rate.
        EXPECT_EQ (rack.getSlot (0, false).instance->getSampleRate(), rate) << "round " << round;
    }
}
