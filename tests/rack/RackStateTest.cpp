/*
 * Checks how HostRack writes its slots to a RACK ValueTree and reads them back, and how loads feed
 * the favourites file. saveState writes one SLOT child per loaded position, holding lane, fx, the
 * description as XML, the plug-in state and four macro maps. restoreState empties the rack and
 * rebuilds it, skipping entries it cannot use. A saveState request from another thread is served
 * on the message thread, or answered from the last tree written when that thread cannot pump.
 * Favourites keep up to twelve entries per list, newest first, and unreadable files read as empty
 * and are rewritten at the next load.
 */
#include <gtest/gtest.h>

#include "RackTestSupport.h"
#include "rack/Favourites.h"

#include <atomic>
#include <thread>

#include <sys/stat.h>

using namespace vemla;
using namespace vemla::rackTest;

namespace
{
    // An empty state block, so each plug-in starts from its defaults.
    juce::MemoryBlock noState;

    // Builds a SLOT child the way saveState lays one out, omitting state when empty, so restore
    // tests can feed hand-made and malformed entries.
    juce::ValueTree slotTree (int lane, int fx, const juce::PluginDescription& description,
                              const juce::String& state = {})
    {
        juce::ValueTree child ("SLOT");
        child.setProperty ("lane", lane, nullptr);
        child.setProperty ("fx", fx, nullptr);
        child.setProperty ("desc", description.createXml()->toString(), nullptr);
        if (state.isNotEmpty())
            child.setProperty ("state", state, nullptr);
        return child;
    }

    // Names of the stored favourites in stored order. effects selects the effect list instead of
    // the instrument list.
    juce::StringArray favouriteNames (bool effects)
    {
        juce::StringArray names;
        for (auto* d : loadFavourites (effects))
            names.add (d->name);
        return names;
    }
}

// Lane 3's effect alone is saved. The RACK node has no properties and one SLOT, fx is "1" for the
// effect position, and each unmapped macro reads "-1 0 1": no parameter and the full 0..1 window.
TEST (RackState, AnEffectOnlyRackWritesOneUnmappedSlot)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (3, describe (effectBundle()), noState, true), "");

    const auto tree = rack.saveState();
    EXPECT_EQ (tree.getType().toString(), "RACK");
    EXPECT_EQ (tree.getNumProperties(), 0);
    ASSERT_EQ (tree.getNumChildren(), 1);

    const auto slot = tree.getChild (0);
    EXPECT_EQ (slot.getType().toString(), "SLOT");
    EXPECT_EQ (slot.getProperty ("lane").toString(), "3");
    EXPECT_EQ (slot.getProperty ("fx").toString(), "1");
    for (auto* key : { "m0", "m1", "m2", "m3" })
        EXPECT_EQ (slot.getProperty (key).toString(), "-1 0 1") << key;

    EXPECT_TRUE (slot.getProperty ("desc").toString().startsWith ("<?xml"));
    // The dot matches the size-dot-data form of JUCE's base-64 encoding of a MemoryBlock, the form
    // the malformed states below imitate.
    EXPECT_TRUE (slot.getProperty ("state").toString().containsChar ('.'));

    // Property order is checked as well, so the written layout stays fixed.
    const juce::Identifier order[] = { "lane", "fx", "desc", "state", "m0", "m1", "m2", "m3" };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (slot.getPropertyName (i), order[i]);
}

// setMacro takes parameter index, low, high and lastSent. The saved map "2 0.15 0.85" drops
// lastSent, so the restored M1 reports -1 instead of the 0.3 it was given.
TEST (RackState, AnInstrumentWithMapsAndAnEffectComeBackWithTheirStates)
{
    TemporaryHome home;
    juce::ValueTree saved;
    float cutoff = 0, depth = 0;
    {
        HostRack rack;
        ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
        ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (effectBundle()), noState, true), "");
        rack.setMacro (0, 0, { 2, 0.15f, 0.85f, 0.3f });
        rack.setMacro (0, 2, { 12, 0.0f, 0.45f, -1.0f });
        parameter (*rack.getSlot (0, false).instance, "Filter Cutoff")->setValueNotifyingHost (0.125f);
        parameter (*rack.getSlot (0, true).instance, "Depth")->setValueNotifyingHost (0.75f);
        cutoff = 0.125f;
        depth = 0.75f;
        saved = rack.saveState();
        EXPECT_EQ (saved.getChild (0).getProperty ("m0").toString(), "2 0.15 0.85");
        EXPECT_EQ (saved.getChild (0).getProperty ("m2").toString(), "12 0 0.45");
    }

    HostRack rack;
    rack.restoreState (saved);

    ASSERT_EQ (rack.getInstrumentName (0), "Vemla Fixture Synth");
    ASSERT_EQ (rack.getEffectName (0), "Vemla Fixture Effect");
    EXPECT_NEAR (parameter (*rack.getSlot (0, false).instance, "Filter Cutoff")->getValue(), cutoff, 1e-6f);
    EXPECT_NEAR (parameter (*rack.getSlot (0, true).instance, "Depth")->getValue(), depth, 1e-6f);

    const auto m1 = rack.getMacro (0, 0);
    EXPECT_EQ (m1.parameterIndex, 2);
    EXPECT_NEAR (m1.low, 0.15f, 1e-6f);
    EXPECT_NEAR (m1.high, 0.85f, 1e-6f);
    EXPECT_EQ (m1.lastSent, -1.0f);
    EXPECT_EQ (rack.getMacro (0, 2).parameterIndex, 12);
    EXPECT_EQ (rack.getMacro (0, 1).parameterIndex, -1);
    EXPECT_EQ (rack.getMacro (0, 3).parameterIndex, -1);
    // Maps were set only on the instrument, so every effect macro stays unmapped after the
    // restore.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (rack.getSlot (0, true).macros[k].parameterIndex, -1);

    // Restoring unloads first and counts every unload and load.
    EXPECT_EQ (rack.changeCounter.load(), 12u + 2u);
}

// The host thread blocks in saveState while the test pumps the message loop in 10 ms steps for up
// to five seconds, letting the request be served there.
TEST (RackState, TheTreeIsBuiltOnTheMessageThreadWhenAskedFromAnother)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (1, describe (synthBundle()), noState, false), "");

    juce::ValueTree fromOtherThread;
    std::atomic<bool> answered { false };
    std::thread host ([&]
    {
        fromOtherThread = rack.saveState();
        answered = true;
    });

    const auto until = juce::Time::getMillisecondCounter() + 5000;
    while (! answered && juce::Time::getMillisecondCounter() < until)
        runMessageLoopFor (10);

    host.join();
    ASSERT_EQ (fromOtherThread.getNumChildren(), 1);
    EXPECT_EQ (fromOtherThread.getChild (0).getProperty ("lane").toString(), "1");
}

// The rack is on the heap so it can be destroyed while its cross-thread request still sits in the
// queue.
TEST (RackState, ARequestTheMessageThreadCannotServeGetsTheLastTreeWritten)
{
    TemporaryHome home;
    auto rack = std::make_unique<HostRack>();
    ASSERT_EQ (rack->loadPluginIntoSlot (2, describe (effectBundle()), noState, true), "");
    ASSERT_EQ (rack->loadPluginIntoSlot (3, describe (synthBundle()), noState, false), "");
    rack->setMacro (3, 1, { 2, 0.25f, 0.75f, -1.0f });

    // The message thread is busy (here: waiting for the host thread) and never pumps.
    juce::ValueTree fromOtherThread;
    // join without pumping: the host thread must return by itself with the cached tree rather than
    // wait for the message thread.
    std::thread host ([&] { fromOtherThread = rack->saveState(); });
    host.join();

    // The rack as the message thread last changed it: plug-ins and maps, none lost.
    ASSERT_EQ (fromOtherThread.getNumChildren(), 2);
    // Lane 3 comes before lane 2, the reverse of the order they were loaded in.
    EXPECT_EQ (fromOtherThread.getChild (0).getProperty ("lane").toString(), "3");
    EXPECT_EQ (fromOtherThread.getChild (0).getProperty ("m1").toString(), "2 0.25 0.75");
    EXPECT_EQ (fromOtherThread.getChild (1).getProperty ("lane").toString(), "2");

    // The request still waiting in the queue finds the rack gone and does nothing.
    rack.reset();
    runMessageLoopFor (50);
}

// Each kind of bad entry is paired with a lane whose result shows what happened. Lanes 1 to 3 end
// up empty. Lane 4 loads both plug-ins despite their unusable states. Lane 5 keeps the synth from
// its first entry, so the later effect description for the same position does not replace it.
TEST (RackState, BadSlotsAreSkippedAndTheRestIsRestored)
{
    TemporaryHome home;
    const auto synth = describe (synthBundle());
    const auto effect = describe (effectBundle());

    // A copy of the synth description pointed at a plain text file that is no plug-in bundle.
    auto notABundle = synth;
    const auto library = home.root.getChildFile ("evil.so");
    library.replaceWithText ("x");
    notABundle.fileOrIdentifier = library.getFullPathName();

    auto missing = synth;
    missing.fileOrIdentifier = home.root.getChildFile ("Gone.vst3").getFullPathName();

    juce::ValueTree rack ("RACK");
    rack.appendChild (slotTree (9, 0, synth), nullptr);                           // no such track
    rack.appendChild (juce::ValueTree ("SLOT").setProperty ("fx", 0, nullptr), nullptr); // no lane
    rack.appendChild (slotTree (1, 0, notABundle), nullptr);
    rack.appendChild (slotTree (2, 0, missing), nullptr);

    auto doctype = slotTree (3, 0, synth);
    // A DOCTYPE declaration placed ahead of the description XML. Lane 3 staying empty shows such a
    // description is refused.
    doctype.setProperty ("desc", "<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]>" + synth.createXml()->toString (juce::XmlElement::TextFormat().withoutHeader()), nullptr);
    rack.appendChild (doctype, nullptr);

    auto deep = slotTree (3, 0, synth);
    // 5000 nested elements as the description, also refused, since lane 3 stays empty.
    deep.setProperty ("desc", juce::String::repeatedString ("<a>", 5000) + juce::String::repeatedString ("</a>", 5000), nullptr);
    rack.appendChild (deep, nullptr);

    rack.appendChild (slotTree (4, 0, synth, "999999999999.AAAA"), nullptr);       // oversized state
    rack.appendChild (slotTree (4, 1, effect, "-12.AAAA"), nullptr);               // malformed state

    auto oddMaps = slotTree (5, 0, synth);
    // Four malformed maps: a nan bound, bounds outside 0..1, a missing high bound, and tokens that
    // are not numbers.
    oddMaps.setProperty ("m0", "2 nan 0.5", nullptr);
    oddMaps.setProperty ("m1", "3 -4 9", nullptr);
    oddMaps.setProperty ("m2", "4 0.1", nullptr);
    oddMaps.setProperty ("m3", "x y z", nullptr);
    rack.appendChild (oddMaps, nullptr);

    rack.appendChild (slotTree (5, 0, effect), nullptr);                          // second copy of a position
    rack.appendChild (slotTree (0, 1, effect), nullptr);

    HostRack restored;
    restored.restoreState (rack);

    EXPECT_EQ (restored.getInstrumentName (1), "");
    EXPECT_EQ (restored.getInstrumentName (2), "");
    EXPECT_EQ (restored.getInstrumentName (3), "");
    EXPECT_EQ (restored.getInstrumentName (4), "Vemla Fixture Synth");   // with its own defaults
    EXPECT_EQ (restored.getEffectName (4), "Vemla Fixture Effect");
    EXPECT_EQ (restored.getInstrumentName (5), "Vemla Fixture Synth");
    EXPECT_EQ (restored.getEffectName (0), "Vemla Fixture Effect");

    // The nan in m0 discards that map, and m2, with only two numbers, is discarded too.
    EXPECT_EQ (restored.getMacro (5, 0).parameterIndex, -1);
    const auto m1 = restored.getMacro (5, 1);
    EXPECT_EQ (m1.parameterIndex, 3);
    // The out-of-range bounds -4 and 9 are clamped to 0 and 1.
    EXPECT_EQ (m1.low, 0.0f);
    EXPECT_EQ (m1.high, 1.0f);
    EXPECT_EQ (restored.getMacro (5, 2).parameterIndex, -1);
    EXPECT_EQ (restored.getMacro (5, 3).parameterIndex, 0);   // tokens that are not numbers read as 0
}

// A default, invalid ValueTree unloads what was loaded instead of being ignored.
TEST (RackState, AnInvalidTreeEmptiesTheRack)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
    rack.restoreState ({});
    EXPECT_EQ (rack.getInstrumentName (0), "");
}

//==============================================================================
TEST (Favourites, LiveInTheApplicationDataFolder)
{
    TemporaryHome home;
    // The file sits under .config in the home folder.
    EXPECT_EQ (favouritesFile(), home.root.getChildFile (".config/Torvik/VEMLA/favoriter.xml"));
}

// Three loads of the synth leave one entry. The effect loaded into an instrument position (last
// argument false) joins the instrument list, so the list follows the position, not the plug-in.
TEST (Favourites, EveryLoadPutsThePluginOnTopOfItsOwnListOnce)
{
    TemporaryHome home;
    HostRack rack;

    for (int i = 0; i < 3; ++i)
        ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (effectBundle()), noState, true), "");
    ASSERT_EQ (rack.loadPluginIntoSlot (1, describe (monoEffectBundle()), noState, true), "");
    ASSERT_EQ (rack.loadPluginIntoSlot (1, describe (effectBundle()), noState, false), "");

    EXPECT_EQ (favouriteNames (false), juce::StringArray ({ "Vemla Fixture Effect", "Vemla Fixture Synth" }));
    EXPECT_EQ (favouriteNames (true), juce::StringArray ({ "Vemla Fixture Mono Effect", "Vemla Fixture Effect" }));

    const auto xml = juce::parseXML (favouritesFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VEMLAFAVORITER");
    // One child element per list under the VEMLAFAVORITER root.
    EXPECT_EQ (xml->getNumChildElements(), 2);
}

// Thirteen distinct names push "Synth 0" out and put the newest at index 0. Entries are told apart
// by name and file together, so a second "Synth 12" with another file adds an entry and drops the
// oldest to stay at twelve.
TEST (Favourites, TheThirteenthPushesTheOldestOutAndNamesTellEntriesApart)
{
    TemporaryHome home;
    auto description = describe (synthBundle());

    for (int i = 0; i < 13; ++i)
    {
        description.name = "Synth " + juce::String (i);
        rememberFavourite (description, false);
    }

    const auto names = favouriteNames (false);
    ASSERT_EQ (names.size(), 12);
    EXPECT_EQ (names[0], "Synth 12");
    EXPECT_EQ (names[11], "Synth 1");
    EXPECT_TRUE (favouriteNames (true).isEmpty());

    // Same name, other file: also two entries.
    description.fileOrIdentifier = description.fileOrIdentifier + "x";
    rememberFavourite (description, false);
    EXPECT_EQ (favouriteNames (false).size(), 12);
    EXPECT_EQ (favouriteNames (false)[0], "Synth 12");
    EXPECT_EQ (favouriteNames (false)[1], "Synth 12");
}

TEST (Favourites, ADamagedFileGivesEmptyListsAndIsReplacedAtTheNextLoad)
{
    // Damaged contents: empty, not XML, a PLUGIN entry with only a name, a DOCTYPE, 20000 unclosed
    // elements, and a body of 2 << 20 = 2,097,152 characters.
    const juce::String damaged[] = {
        "",
        "garbage <<<",
        "<VEMLAFAVORITER><INSTRUMENT><PLUGIN name=\"x\"/></INSTRUMENT></VEMLAFAVORITER>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><VEMLAFAVORITER/>",
        juce::String::repeatedString ("<a>", 20000),
        "<VEMLAFAVORITER>" + juce::String::repeatedString ("x", 2 << 20) + "</VEMLAFAVORITER>",
    };

    for (auto& text : damaged)
    {
        // A fresh home for each text, so one damaged file cannot affect the next case.
        TemporaryHome home;
        favouritesFile().getParentDirectory().createDirectory();
        favouritesFile().replaceWithText (text);

        EXPECT_TRUE (favouriteNames (false).isEmpty());
        EXPECT_TRUE (favouriteNames (true).isEmpty());

        HostRack rack;
        ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
        EXPECT_EQ (favouriteNames (false), juce::StringArray ({ "Vemla Fixture Synth" }));
    }
}

// Forty entries are written, but only the first twelve are read, in file order, so "Fx 0" stays on
// top.
TEST (Favourites, AtMostTwelveEntriesAreReadFromALongFile)
{
    TemporaryHome home;
    auto description = describe (synthBundle());
    juce::XmlElement root ("VEMLAFAVORITER");
    auto* list = root.createNewChildElement ("FX");
    for (int i = 0; i < 40; ++i)
    {
        description.name = "Fx " + juce::String (i);
        list->addChildElement (description.createXml().release());
    }
    favouritesFile().getParentDirectory().createDirectory();
    root.writeTo (favouritesFile());

    EXPECT_EQ (favouriteNames (true).size(), 12);
    EXPECT_EQ (favouriteNames (true)[0], "Fx 0");
}

// HOME is pointed at the root and restored at the end. favouritesFile then returns an empty File,
// loads still succeed, nothing is read, and no file appears at the root.
TEST (Favourites, NothingIsReadOrWrittenWithoutAnApplicationDataFolder)
{
    // A home at the filesystem root names no application-data folder.
    const juce::String oldHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    const juce::File atRoot ("/.config/Torvik/VEMLA/favoriter.xml");
    // Recorded first so the check compares with what was already there rather than requiring that
    // the file be absent.
    const bool existedBefore = atRoot.exists();
    setenv ("HOME", "/", 1);

    EXPECT_EQ (favouritesFile(), juce::File());
    {
        HostRack rack;
        EXPECT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
        EXPECT_TRUE (loadFavourites (false).isEmpty());
    }
    EXPECT_EQ (atRoot.exists(), existedBefore);

    setenv ("HOME", oldHome.toRawUTF8(), 1);
}

// In each case reading must neither block nor run forever. The list reads as empty, and the next
// load's write leaves a readable list holding just the synth.
TEST (Favourites, AnEndlessOrSilentFileInPlaceOfTheFavouritesIsNeverRead)
{
    // A device reports no size and never ends; a FIFO makes a reader wait for a writer.
    for (const bool fifo : { false, true })
    {
        SCOPED_TRACE (fifo ? "FIFO" : "/dev/zero");
        TemporaryHome home;
        const auto file = favouritesFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());

        if (fifo)
            ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        else
            ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, true));

        EXPECT_TRUE (favouriteNames (false).isEmpty());

        HostRack rack;
        ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
        EXPECT_EQ (favouriteNames (false), juce::StringArray ({ "Vemla Fixture Synth" }));
    }
}
