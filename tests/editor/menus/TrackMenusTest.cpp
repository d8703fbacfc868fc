/*
 * Tests the track menus' result handling without opening menus: each test builds the model a menu
 * would be shown from with soundMenuModel or effectMenuModel, or fills one in by hand, then passes
 * a menu ID to handleSoundMenuResult, handleEffectMenuResult or handleMacroMenuResult. The
 * handlers act on the model they are given, so a favourite, suggestion or sample is taken from the
 * list that was shown, and an index past that list does nothing. Results are read from the rack,
 * the processor's track sounds, the statuses list and the refreshes count. An ID of 0 stands for a
 * dismissed menu, and the macro tests also call showMacroMenu to arm learns.
 */
#include "editor/MenuIds.h"
#include "processor/TrackSoundSource.h"
#include "rack/Favourites.h"

#include "editor/menus/MenuTestSupport.h"
#include "editor/menus/ChooserDriver.h"
#include "editor/menus/MenuWalk.h"

using namespace vemla;
using namespace vemla::menuTest;
using namespace vemla::rackTest;

namespace
{
    // Counts how many of the track's HostRack::numMacros macros have a mapping.
    int mappedCount (HostRack& rack, int track)
    {
        int n = 0;
        for (int k = 0; k < HostRack::numMacros; ++k)
            n += rack.getMacro (track, k).isMapped() ? 1 : 0;
        return n;
    }

    // The plug-in's normalised parameter values, in parameter order, for before and after
    // comparisons.
    juce::Array<float> parameterValues (juce::AudioProcessor& plugin)
    {
        juce::Array<float> values;
        for (auto* p : plugin.getParameters())
            values.add (p->getValue());
        return values;
    }

    // A size mismatch stops here; otherwise each value must match within 1e-6, and the failure
    // names the index.
    void expectValuesNear (const juce::Array<float>& actual, const juce::Array<float>& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());
        for (int i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << i;
    }

    /** The number in front of a "<n> rattar ..." report, -1 when the text has another form. */
    int leadingCount (const juce::String& status, const juce::String& tail)
    {
        // Takes the text before the first space: a status of 6 followed by the tail gives 6, while
        // an empty or non-digit lead, or a different ending, gives -1.
        const auto number = status.upToFirstOccurrenceOf (" ", false, false);
        if (! number.containsOnly ("0123456789") || number.isEmpty() || ! status.endsWith (tail))
            return -1;
        return number.getIntValue();
    }
}

//==============================================================================
// Plug-in items shared by the sound menu and the FX menu.

TEST_F (MenuTest, AFavouriteLoadsIntoThePositionOfItsMenuAndOnlyTheInstrumentIsMapped)
{
    // Starts the favourites over from an empty list before the fixture synth and effect are
    // remembered.
    saveFavourites ({}, false);
    rememberFavourite (describe (synthBundle()), false);
    rememberFavourite (describe (effectBundle()), true);

    // BAS, sound menu: the instrument position, M1–M4 mapped automatically.
    const auto sound = menus.soundMenuModel (4);
    // The sound menu lists just one favourite, the instrument, even though two were remembered.
    ASSERT_EQ (sound.plugins.favourites.size(), 1);
    // firstFavourite picks the first favourite of the model shown.
    menus.handleSoundMenuResult (4, sound, menuIds::firstFavourite);

    EXPECT_EQ (rack().getInstrumentName (4), "Vemla Fixture Synth");
    EXPECT_GT (mappedCount (rack(), 4), 0);
    EXPECT_EQ (lastStatus(), "Vemla Fixture Synth laddad.");
    // refreshes counts the strip refreshes the menus asked for.
    EXPECT_EQ (refreshes, 1);

    // KICK has an unmapped instrument; the FX menu's favourite goes after it and maps nothing.
    load (synthBundle(), 0, false);
    const auto effect = menus.effectMenuModel (0);
    ASSERT_EQ (effect.plugins.favourites.size(), 1);
    menus.handleEffectMenuResult (0, effect, menuIds::firstFavourite);

    EXPECT_EQ (rack().getEffectName (0), "Vemla Fixture Effect");
    EXPECT_EQ (mappedCount (rack(), 0), 0);
    EXPECT_EQ (lastStatus(), "Vemla Fixture Effect laddad.");
    EXPECT_EQ (refreshes, 2);
}

TEST_F (MenuTest, TheFavouriteChosenIsTheOneTheMenuShowed)
{
    saveFavourites ({}, false);
    rememberFavourite (describe (synthBundle()), false);
    // The model is taken before the favourites change, so it holds the list the menu showed.
    const auto shown = menus.soundMenuModel (1);

    // Another instance puts a different favourite on top while the menu is open.
    rememberFavourite (describe (effectBundle()), false);
    // The handler uses the list in the model shown, so the synth loads even though another
    // favourite is now on top.
    menus.handleSoundMenuResult (1, shown, menuIds::firstFavourite);
    EXPECT_EQ (rack().getInstrumentName (1), "Vemla Fixture Synth");

    // An index beyond the list shown does nothing and says nothing.
    statuses.clear();
    refreshes = 0;
    // The model shown holds one favourite, so firstFavourite + 1 points past it.
    menus.handleSoundMenuResult (2, shown, menuIds::firstFavourite + 1);
    EXPECT_EQ (rack().getInstrumentName (2), "");
    EXPECT_TRUE (statuses.isEmpty());
    EXPECT_EQ (refreshes, 0);
}

TEST_F (MenuTest, AFavouriteThatCannotStartReportsTheRacksError)
{
    auto missing = describe (synthBundle());
    // The description points at a bundle path that does not exist, so the plug-in cannot start.
    missing.fileOrIdentifier = home.root.getChildFile ("Gone.vst3").getFullPathName();

    SoundMenuModel shown;
    shown.plugins.favourites.add (missing);
    menus.handleSoundMenuResult (3, shown, menuIds::firstFavourite);

    EXPECT_EQ (rack().getInstrumentName (3), "");
    EXPECT_EQ (lastStatus(), "Kunde inte starta pluginet.");
    // A failed load still asks for one refresh.
    EXPECT_EQ (refreshes, 1);
}

TEST_F (MenuTest, ASuggestionLoadsTheBundlePathTheMenuShowed)
{
    const auto bundles = home.root.getChildFile (".vst3");
    ASSERT_TRUE (bundles.getChildFile ("Torvik Eko.vst3").createDirectory());
    // Reading with true finds the bundle in the home's .vst3 folder; reading with false gives no
    // suggestions.
    const auto read = PluginChoices::read (rack(), true);
    EXPECT_EQ (read.suggestions, juce::StringArray (bundles.getChildFile ("Torvik Eko.vst3").getFullPathName()));
    EXPECT_TRUE (PluginChoices::read (rack(), false).suggestions.isEmpty());

    SoundMenuModel shown;
    // The model's own suggestion list is used, not the one read from disk.
    shown.plugins.suggestions = { synthBundle() };
    menus.handleSoundMenuResult (4, shown, menuIds::firstSuggestion);
    EXPECT_EQ (rack().getInstrumentName (4), "Vemla Fixture Synth");
    EXPECT_TRUE (lastStatus().startsWith ("Vemla Fixture Synth spelar nu BAS. ")) << lastStatus();

    statuses.clear();
    // firstSuggestion + 1 lies past the one-entry list, so track 5 stays empty and nothing is
    // reported.
    menus.handleSoundMenuResult (5, shown, menuIds::firstSuggestion + 1);
    EXPECT_EQ (rack().getInstrumentName (5), "");
    EXPECT_TRUE (statuses.isEmpty());
}

TEST_F (MenuTest, NudgeAndWildReportHowManyKnobsMoved)
{
    load (synthBundle(), 0, false);
    const auto shown = menus.soundMenuModel (0);
    // Snapshot of the instrument's values before any nudge or randomise.
    const auto before = parameterValues (instrument (0));

    // Five continuous knobs always move; the two switches only sometimes.
    struct Case { int id; const char* tail; };
    for (const auto& c : { Case { menuIds::nudgeKnobs, " rattar knuffade. \xc3\x85ngra finns i menyn." },
                           Case { menuIds::randomiseKnobs, " rattar slumpade. \xc3\x85ngra finns i menyn." } })
    {
        // Reset per case: moving knobs must not refresh the strips.
        refreshes = 0;
        menus.handleSoundMenuResult (0, shown, c.id);
        const int n = leadingCount (lastStatus(), utf8 (c.tail));
        EXPECT_GE (n, 5) << lastStatus();
        EXPECT_LE (n, 7) << lastStatus();
        EXPECT_EQ (refreshes, 0);
    }

    EXPECT_NE (parameterValues (instrument (0)), before);
    // After the knobs moved, a newly built model offers undo.
    EXPECT_TRUE (menus.soundMenuModel (0).canUndo);
}

TEST_F (MenuTest, UndoRestoresOnceAndReportsEachTime)
{
    load (effectBundle(), 2, true);
    auto& effect = *rack().getSlot (2, true).instance;
    const auto before = parameterValues (effect);

    const auto shown = menus.effectMenuModel (2);
    menus.handleEffectMenuResult (2, shown, menuIds::randomiseKnobs);
    // Undo right after randomising puts every value back within 1e-6 of the snapshot.
    menus.handleEffectMenuResult (2, shown, menuIds::undoRandomise);
    expectValuesNear (parameterValues (effect), before);
    EXPECT_EQ (lastStatus(), utf8 ("Slumpen \xc3\xa5ngrad."));

    // The user turns a knob; a second undo has nothing left to give back.
    auto* depth = parameter (effect, "Depth");
    // The user's change after the undo must survive a second undo, which still reports the same
    // text.
    depth->setValueNotifyingHost (0.9f);
    statuses.clear();
    menus.handleEffectMenuResult (2, shown, menuIds::undoRandomise);
    EXPECT_NEAR (depth->getValue(), 0.9f, 1.0e-6f);
    EXPECT_EQ (statuses, juce::StringArray (utf8 ("Slumpen \xc3\xa5ngrad.")));

    // Opened again, the menu greys the undo out.
    EXPECT_FALSE (menuTest::findItem (buildEffectMenu (menus.effectMenuModel (2)), menuIds::undoRandomise).enabled);
}

TEST_F (MenuTest, AutoMapReportsWhatItFoundAndWhenNothingIsLeft)
{
    load (synthBundle(), 4, false);
    const auto shown = menus.soundMenuModel (4);

    // The first auto-map maps at least one knob and the report gives that exact count.
    menus.handleSoundMenuResult (4, shown, menuIds::autoMapMacros);
    const int n = mappedCount (rack(), 4);
    EXPECT_GE (n, 1);
    EXPECT_EQ (lastStatus(), juce::String (n) + utf8 (" rattar kopplade till M1\xe2\x80\x93M4."));
    EXPECT_EQ (refreshes, 1);

    // Every knob with a known name is taken now.
    menus.handleSoundMenuResult (4, shown, menuIds::autoMapMacros);
    EXPECT_EQ (lastStatus(), utf8 ("Hittade inga lediga rattar med k\xc3\xa4nda namn. Koppla sj\xc3\xa4lv med M1\xe2\x80\x93M4."));
    // The second try maps nothing more and leaves the first result as it was.
    EXPECT_EQ (mappedCount (rack(), 4), n);
}

//==============================================================================
// Plug-in files.

TEST_F (MenuTest, LoadingAnInstrumentFileMapsItAndSaysSo)
{
    // false puts the file in the instrument position, where its knobs are mapped automatically.
    menus.loadPluginFile (4, false, juce::File (synthBundle()));

    const int n = mappedCount (rack(), 4);
    ASSERT_GE (n, 1);
    EXPECT_EQ (lastStatus(), "Vemla Fixture Synth spelar nu BAS. " + juce::String (n)
                                 + utf8 (" rattar kopplade till M1\xe2\x80\x93M4 automatiskt: dirigenten och banorna r\xc3\xb6r dem."));
    EXPECT_EQ (refreshes, 1);
}

TEST_F (MenuTest, LoadingAnEffectFileSaysWhereItSits)
{
    // true puts the effect after track 0's sound, and the report names that track.
    menus.loadPluginFile (0, true, juce::File (effectBundle()));

    EXPECT_EQ (rack().getEffectName (0), "Vemla Fixture Effect");
    EXPECT_EQ (lastStatus(), "Vemla Fixture Effect ligger nu efter KICK. FX-menyn: VISA, knuffa eller slumpa rattarna.");
    EXPECT_EQ (refreshes, 1);
}

TEST_F (MenuTest, AFileWithoutAPlugInReportsTheRacksError)
{
    const auto empty = home.root.getChildFile ("Nothing.vst3");
    ASSERT_TRUE (empty.createDirectory());

    // The same error is reported for either position, and each attempt asks for one refresh.
    for (const bool position : { false, true })
    {
        menus.loadPluginFile (1, position, empty);
        EXPECT_EQ (lastStatus(), "Hittade inget plugin i filen.");
    }

    EXPECT_EQ (rack().getInstrumentName (1), "");
    EXPECT_EQ (rack().getEffectName (1), "");
    EXPECT_EQ (refreshes, 2);
}

//==============================================================================
// The sound menu's own items.

TEST_F (MenuTest, KitAndSynthChoicesRemoveThePlugInAndSayNothing)
{
    struct Case { int id; const char* source; };
    // Either choice removes the plug-in; the own synth sets the source to synt, while the kit
    // choice leaves it empty.
    for (const auto& c : { Case { menuIds::ownSynth, "synt" }, Case { menuIds::fromKit, "" } })
    {
        load (synthBundle(), 0, false);
        // Reset per case, so each case accounts for exactly one refresh.
        refreshes = 0;
        menus.handleSoundMenuResult (0, menus.soundMenuModel (0), c.id);

        EXPECT_EQ (rack().getInstrumentName (0), "") << c.id;
        EXPECT_EQ (processor.getTrackSoundSource (0), c.source);
        EXPECT_EQ (refreshes, 1);
    }

    EXPECT_TRUE (statuses.isEmpty());
}

TEST_F (MenuTest, RemovingThePlugInLeavesTheStatusLine)
{
    load (synthBundle(), 3, false);
    load (effectBundle(), 3, true);

    // Removing through the sound menu affects only the instrument; the effect stays until the FX
    // menu removes it.
    menus.handleSoundMenuResult (3, menus.soundMenuModel (3), menuIds::removePlugin);
    EXPECT_EQ (rack().getInstrumentName (3), "");
    EXPECT_EQ (rack().getEffectName (3), "Vemla Fixture Effect");

    menus.handleEffectMenuResult (3, menus.effectMenuModel (3), menuIds::removePlugin);
    EXPECT_EQ (rack().getEffectName (3), "");

    EXPECT_TRUE (statuses.isEmpty());
    EXPECT_EQ (refreshes, 2);
}

TEST_F (MenuTest, AnAcidRowGivesAFreshSeedFrom1To999)
{
    load (synthBundle(), 4, false);
    const auto shown = menus.soundMenuModel (4);

    std::set<juce::String> sources;
    // firstAcidRow + 3 sets a source of the form vemla:3:<seed>; 40 runs give the random seed room
    // to differ.
    for (int i = 0; i < 40; ++i)
    {
        menus.handleSoundMenuResult (4, shown, menuIds::firstAcidRow + 3);
        const auto source = processor.getTrackSoundSource (4);
        const auto pieces = juce::StringArray::fromTokens (source, ":", {});

        ASSERT_EQ (pieces.size(), 3) << source;
        EXPECT_EQ (pieces[0], "vemla");
        EXPECT_EQ (pieces[1], "3");
        EXPECT_TRUE (pieces[2].containsOnly ("0123456789")) << source;
        EXPECT_TRUE (pieces[2].getIntValue() >= 1 && pieces[2].getIntValue() <= 999) << source;
        sources.insert (source);
    }

    // At least two distinct seeds must have appeared across the 40 runs.
    EXPECT_GT (sources.size(), 1u);
    // Choosing an acid row also removes the plug-in from the instrument position.
    EXPECT_EQ (rack().getInstrumentName (4), "");
    EXPECT_EQ (lastStatus(), "BAS: " + processor.getTrackSoundLabel (4) + utf8 (". T\xc3\xa4rningen ger nya varianter."));
}

TEST_F (MenuTest, ASampleIsTheEntryOfTheListTheMenuWasBuiltFrom)
{
    SoundMenuModel shown;
    shown.sampleNames = { "H01_Closed_Hat", "K03_Tight_Kick" };

    // firstSample + 1 picks the second name of the model's sample list.
    menus.handleSoundMenuResult (0, shown, menuIds::firstSample + 1);
    EXPECT_EQ (processor.getTrackSoundSource (0), "K03_Tight_Kick");
    EXPECT_EQ (lastStatus(), "KICK: " + processor.getTrackSoundLabel (0));
    EXPECT_EQ (refreshes, 1);

    // Beyond the copied list nothing happens, whatever the bank holds.
    statuses.clear();
    // firstSample + 2 lies past the two names shown, so the sound, the statuses and the refresh
    // count stay as they were.
    menus.handleSoundMenuResult (0, shown, menuIds::firstSample + 2);
    EXPECT_EQ (processor.getTrackSoundSource (0), "K03_Tight_Kick");
    EXPECT_TRUE (statuses.isEmpty());
    EXPECT_EQ (refreshes, 1);
}

TEST_F (MenuTest, AnotherSoundOfTheSameKindIsReported)
{
    // Starting from the own synth, a random sound of the same kind is chosen and reported with the
    // track's label.
    processor.setTrackSound (1, "synt");
    menus.handleSoundMenuResult (1, menus.soundMenuModel (1), menuIds::randomSound);
    EXPECT_EQ (lastStatus(), "HAT: " + processor.getTrackSoundLabel (1));
    EXPECT_EQ (refreshes, 1);
}

TEST_F (MenuTest, DismissingEitherMenuChangesNothing)
{
    load (synthBundle(), 0, false);
    processor.setTrackSound (0, "synt");

    menus.handleSoundMenuResult (0, menus.soundMenuModel (0), 0);
    menus.handleEffectMenuResult (0, menus.effectMenuModel (0), 0);
    // 99 is treated like a dismissal, as are the two zeros above.
    menus.handleSoundMenuResult (0, menus.soundMenuModel (0), 99);

    EXPECT_EQ (rack().getInstrumentName (0), "Vemla Fixture Synth");
    EXPECT_EQ (processor.getTrackSoundSource (0), "synt");
    EXPECT_TRUE (statuses.isEmpty());
    EXPECT_EQ (refreshes, 0);
    // No chooser was opened by any of the three results.
    EXPECT_EQ (chooser, nullptr);
}

//==============================================================================
// M1–M4.

TEST_F (MenuTest, AClickOnAFreeMacroArmsALearnThatASecondClickMoves)
{
    load (synthBundle(), 4, false);
    juce::TextButton button;

    // A click on a free macro arms a learn with that macro's index, reports it and asks for one
    // refresh.
    menus.showMacroMenu (4, 0, button);
    EXPECT_EQ (rack().getSlot (4, false).learnMacro.load(), 0);
    EXPECT_EQ (lastStatus(), utf8 ("L\xc3\x84R M1: vrid nu en ratt i Vemla Fixture Synth (VISA \xc3\xb6ppnar f\xc3\xb6nstret)."));
    EXPECT_EQ (refreshes, 1);

    // A second click on another macro moves the learn to index 2 and leaves M1 unmapped.
    menus.showMacroMenu (4, 2, button);
    EXPECT_EQ (rack().getSlot (4, false).learnMacro.load(), 2);
    EXPECT_FALSE (rack().getMacro (4, 0).isMapped());

    // The user turns Resonance in the plug-in's window.
    parameter (instrument (4), "Resonance")->setValueNotifyingHost (0.6f);
    // Turning the knob completes the learn: macro 2 maps to that parameter and the learn index
    // goes back to -1.
    EXPECT_EQ (rack().getMacro (4, 2).parameterIndex, parameterIndex (instrument (4), "Resonance"));
    EXPECT_EQ (rack().getSlot (4, false).learnMacro.load(), -1);
    EXPECT_EQ (rack().getMacroParameterName (4, 2), "Resonance");
}

TEST_F (MenuTest, TracksLearnIndependently)
{
    load (synthBundle(), 0, false);
    load (synthBundle(), 4, false);
    juce::TextButton button;

    // Each track's instrument slot keeps its own learn, so arming track 4 leaves track 0 armed.
    menus.showMacroMenu (0, 0, button);
    menus.showMacroMenu (4, 0, button);
    EXPECT_EQ (rack().getSlot (0, false).learnMacro.load(), 0);
    EXPECT_EQ (rack().getSlot (4, false).learnMacro.load(), 0);
}

TEST_F (MenuTest, WithoutAnInstrumentTheMacroButtonsDoNothing)
{
    load (effectBundle(), 1, true);
    juce::TextButton button;

    // Track 1 has only an effect, so no macro button arms a learn, reports or refreshes.
    for (int k = 0; k < 4; ++k)
        menus.showMacroMenu (1, k, button);

    EXPECT_EQ (rack().getSlot (1, false).learnMacro.load(), -1);
    EXPECT_TRUE (statuses.isEmpty());
    EXPECT_EQ (refreshes, 0);
}

TEST_F (MenuTest, TheMappedMacrosMenuRelearnsOrRemovesWithoutAReport)
{
    load (synthBundle(), 2, false);
    const int cutoff = parameterIndex (instrument (2), "Filter Cutoff");

    struct Case { int id; bool mapped; int learning; };
    const Case cases[] = {
        { menuIds::relearnMacro, false, 1 },
        { menuIds::removeMacro, false, -1 },
        { 0, true, -1 },              // dismissed: only the strips are refreshed
    };

    for (const auto& c : cases)
    {
        // Every case starts from macro 1 mapped to Filter Cutoff over 0.2 to 0.8 with no learn
        // armed.
        rack().setMacro (2, 1, { cutoff, 0.2f, 0.8f, 0.5f });
        rack().cancelLearn (2);
        refreshes = 0;

        menus.handleMacroMenuResult (2, 1, c.id);

        EXPECT_EQ (rack().getMacro (2, 1).isMapped(), c.mapped) << c.id;
        EXPECT_EQ (rack().getSlot (2, false).learnMacro.load(), c.learning) << c.id;
        EXPECT_EQ (refreshes, 1) << c.id;
        // A freed macro goes back to the full 0 to 1 range, with lastSent at -1.
        if (! c.mapped)
        {
            const auto map = rack().getMacro (2, 1);
            EXPECT_EQ (map.low, 0.0f);
            EXPECT_EQ (map.high, 1.0f);
            EXPECT_EQ (map.lastSent, -1.0f);
        }
    }

    EXPECT_TRUE (statuses.isEmpty());
}

//==============================================================================
// Items that open something.

TEST_F (MenuTest, LoadItemsOpenTheChooserOfTheirPosition)
{
    // loadFile opens the chooser for the menu's track and position; track 0's title names KICK.
    menus.handleSoundMenuResult (0, menus.soundMenuModel (0), menuIds::loadFile);
    auto dialog = OpenDialog::find();
    ASSERT_NE (dialog.box, nullptr);
    EXPECT_EQ (dialog.box->getName(), utf8 ("V\xc3\xa4lj plugin f\xc3\xb6r KICK"));

    // The effect menu's loadFile opens the effect chooser, titled for track 2.
    menus.handleEffectMenuResult (2, menus.effectMenuModel (2), menuIds::loadFile);
    dialog = OpenDialog::find();
    ASSERT_NE (dialog.box, nullptr);
    EXPECT_EQ (dialog.box->getName(), utf8 ("V\xc3\xa4lj effekt f\xc3\xb6r CLICK"));
    // Cancelling closes the chooser without a status.
    dialog.click ("Cancel");

    EXPECT_TRUE (statuses.isEmpty());
}

TEST_F (MenuTest, ShowInTheFxMenuOpensTheEffectsWindow)
{
    load (effectBundle(), 0, true);
    // showWindow opens the effect's window; it is closed afterwards so that it does not outlive
    // the test.
    menus.handleEffectMenuResult (0, menus.effectMenuModel (0), menuIds::showWindow);

    EXPECT_NE (rack().getSlot (0, true).window, nullptr);
    rack().closePluginWindow (0, true);
}
