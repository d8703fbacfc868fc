/*
 * Tests the menu builders and the export-file helpers without any processor or dialog. Menus are
 * flattened with MenuWalk's helpers; in the expected lines a leading number is the item id, "#"
 * marks a header, ">" a submenu, "-" a separator, "[x]" a ticked item and "(grey)" a disabled one.
 * Text is Swedish unless EnglishShown sets the language flags. soundModel feeds every sound-menu
 * test the same six-name sample list, so sample ids can be traced by index.
 */
#include "editor/MenuIds.h"
#include "editor/MidiFileMenus.h"
#include "editor/PluginMenus.h"
#include "editor/SoundMenu.h"
#include "editor/MacroMenu.h"
#include "language/Translation.h"
#include "voices/AcidPatchTable.h"
#include "voices/SampleBank.h"

#include "editor/menus/MenuWalk.h"

#include <gtest/gtest.h>

#include <set>

using namespace vemla;
using namespace vemla::menuTest;

namespace
{
    // Literals hold escaped UTF-8, so they are decoded before being compared with menu text.
    juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

    juce::StringArray lines (std::initializer_list<const char*> texts)
    {
        juce::StringArray out;
        for (auto* t : texts)
            out.add (utf8 (t));
        return out;
    }

    // walk reaches submenu items too, since ticked acid rows live inside a submenu.
    std::set<int> tickedIds (const juce::PopupMenu& menu)
    {
        std::set<int> ids;
        for (const auto& item : walk (menu))
            if (item.ticked)
                ids.insert (item.id);
        return ids;
    }

    /** A short sample list: two kicks out of order with a hat between, a loop, a name of
        no category and a bass. */
    juce::StringArray scriptedSamples()
    {
        // Sample ids are firstSample plus the list index, giving 1000 to 1005; K02_Hard_Kick at
        // index 2 becomes 1002.
        return { "K01_Deep_Kick", "H01_Closed", "K02_Hard_Kick", "Lp01_Groove", "Z01_Odd", "B03_Acid_Soft" };
    }

    SoundMenuModel soundModel (const juce::String& source)
    {
        SoundMenuModel model;
        model.track = 0;
        model.kitName = utf8 ("J\xc3\xa4rnverket");
        model.soundSource = source;
        model.sampleNames = scriptedSamples();
        return model;
    }

    juce::PluginDescription plugin (const juce::String& name)
    {
        juce::PluginDescription d;
        d.name = name;
        d.fileOrIdentifier = "/plugins/" + name + ".vst3";
        d.pluginFormatName = "VST3";
        return d;
    }

    /** English shown while it lives. */
    struct EnglishShown
    {
        // Sets both flags while it lives and resets both to false when it goes.
        EnglishShown()  { languageChosenFlag = true;  englishLanguageFlag() = true; }
        ~EnglishShown() { languageChosenFlag = false; englishLanguageFlag() = false; }
    };
}

//==============================================================================
TEST (SoundMenu, WithoutAPlugInTheMenuOffersTheTracksSoundsAndPlugInsInOrder)
{
    // An empty source means the kit's own sound, which is why that item is ticked.
    const auto menu = buildSoundMenu (soundModel ({}));

    EXPECT_EQ (topLevelLines (menu), lines ({
        "# KICK  \xc2\xb7  kit J\xc3\xa4rnverket",
        "10 Fr\xc3\xa5n kitet [x]",
        "11 VEMLAs synt",
        "> Gamla VEMLA-synten",
        "12 Slumpa ett nytt ljud av samma sort",
        "-",
        "> Kickar",
        "> Hats och cymbaler",
        "> Clap och snare (grey)",
        "> Perc (grey)",
        "> Bas",
        "> Stabs och ackord (grey)",
        "> Leads (grey)",
        "> Texturer (grey)",
        "> R\xc3\xb6ster (grey)",
        "> FX (grey)",
        "> Smedja (grey)",
        "-",
        "> Favoriter (grey)",
        "> BRASKLUND (grey)",
        "1 Ladda VST3/AU...",
    }));
    // Ids must be unique across every level, so one chosen id always means one item.
    EXPECT_TRUE (idsAreUnique (menu));

    // One row per acid patch, with ids running consecutively from firstAcidRow.
    const auto rows = itemsIn (menu, "Gamla VEMLA-synten");
    ASSERT_EQ ((int) rows.size(), kNumAcidPatches);
    for (int row = 0; row < kNumAcidPatches; ++row)
    {
        EXPECT_EQ (rows[(size_t) row].id, menuIds::firstAcidRow + row);
        EXPECT_EQ (rows[(size_t) row].text, utf8 (acidPatchTable[row].name));
        EXPECT_TRUE (rows[(size_t) row].enabled);
    }
}

TEST (SoundMenu, TicksExactlyTheTracksOwnSoundSource)
{
    struct Case { const char* source; std::set<int> ticked; };
    // The number after "vemla:" picks the acid row, and the number after it plays no part in the
    // tick; "vemla:" with no row ticks nothing, and a sample name ticks its own list index.
    const Case cases[] = {
        { "",              { menuIds::fromKit } },
        { "synt",          { menuIds::ownSynth } },
        { "vemla:3:417",   { menuIds::firstAcidRow + 3 } },
        { "vemla:0:7",     { menuIds::firstAcidRow } },
        { "K02_Hard_Kick", { menuIds::firstSample + 2 } },
        { "Synt",          {} },   // compared exactly, case and all
        { "vemla:",        {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (tickedIds (buildSoundMenu (soundModel (c.source))), c.ticked) << c.source;
}

TEST (SoundMenu, SamplesAreSortedIntoTheirCategoriesInListOrder)
{
    // Samples appear in list order within their category, so 1000 precedes 1002 although 1001 sits
    // between them in the list. The shown name drops the code prefix and turns underscores into
    // spaces.
    const auto menu = buildSoundMenu (soundModel ({}));

    struct Expected { const char* category; std::vector<int> ids; std::vector<const char*> texts; };
    const Expected expected[] = {
        { "Kickar", { 1000, 1002 }, { "Deep Kick", "Hard Kick" } },
        { "Hats och cymbaler", { 1001 }, { "Closed" } },
        { "Bas", { 1005 }, { "Acid Soft" } },
        { "Clap och snare", {}, {} },
    };

    for (const auto& e : expected)
    {
        const auto items = itemsIn (menu, e.category);
        ASSERT_EQ (items.size(), e.ids.size()) << e.category;
        for (size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].id, e.ids[i]) << e.category;
            EXPECT_EQ (items[i].text, e.texts[i]) << e.category;
        }
    }

    // The loop and the name without a category are offered nowhere.
    EXPECT_EQ (findItem (menu, 1003).id, 0);
    EXPECT_EQ (findItem (menu, 1004).id, 0);
}

TEST (SoundMenu, TheBanksWholeListLandsInElevenCategoriesInItsOwnOrder)
{
    // Uses the real bank, which holds more than 100 names.
    const auto& names = SampleBank::instance().getSampleNames();
    ASSERT_GT (names.size(), 100);

    auto model = soundModel ({});
    model.sampleNames = names;
    const auto menu = buildSoundMenu (model);
    EXPECT_TRUE (idsAreUnique (menu));

    int offered = 0;
    for (const auto& category : soundCategories)
    {
        const auto items = itemsIn (menu, utf8 (category.title));
        for (size_t i = 0; i < items.size(); ++i)
        {
            const int index = items[i].id - menuIds::firstSample;
            // The index is checked before names[index] is read.
            ASSERT_TRUE (juce::isPositiveAndBelow (index, names.size()));
            EXPECT_EQ (soundCategoryKey (names[index]), category.key);
            EXPECT_EQ (items[i].text, sampleDisplayName (names[index]));
            if (i > 0)
                EXPECT_GT (items[i].id, items[i - 1].id) << category.title;
        }
        offered += (int) items.size();
    }

    int withCategory = 0;
    for (auto& name : names)
        for (const auto& category : soundCategories)
            withCategory += soundCategoryKey (name) == category.key ? 1 : 0;

    // Every name with a matching category is offered exactly once, so no name is dropped or
    // offered twice.
    EXPECT_EQ (offered, withCategory);
}

TEST (SoundMenu, WithAnInstrumentNothingIsTickedAndThePlugInsActionsFollow)
{
    // Even with source "synt", a loaded instrument leaves nothing ticked.
    for (const bool canUndo : { false, true })
    {
        auto model = soundModel ("synt");
        model.instrumentLoaded = true;
        model.instrumentName = "Mono Synth";
        model.canUndo = canUndo;
        const auto menu = buildSoundMenu (model);

        EXPECT_TRUE (tickedIds (menu).empty());
        EXPECT_TRUE (idsAreUnique (menu));

        auto top = topLevelLines (menu);
        // Drops every line up to and including the load item, leaving only the plug-in actions.
        top.removeRange (0, top.indexOf ("1 Ladda VST3/AU...") + 1);
        EXPECT_EQ (top, lines ({
            "-",
            "20 Knuffa pluggens rattar lite",
            "21 Slumpa pluggens rattar vilt",
            canUndo ? "22 \xc3\x85ngra slumpen" : "22 \xc3\x85ngra slumpen (grey)",
            "23 Koppla M1\xe2\x80\x93M4 automatiskt",
            "2 Ta bort pluggen Mono Synth",
        })) << canUndo;
    }
}

//==============================================================================
TEST (PluginMenus, FavouritesAndSuggestionsAreListedByNameWithTheirIds)
{
    PluginChoices choices;
    for (int i = 0; i < 12; ++i)
        choices.favourites.add (plugin ("Fav " + juce::String (i)));
    // Only "/" separates folders, so a dot inside a folder name or a backslash inside a file name
    // stays in the shown name, while ".vst3" is dropped.
    choices.suggestions = { "/home/u/.vst3/Torvik Eko.vst3", "/usr/lib/vst3/odd.name/Torvik Rum.vst3",
                            "/home/u/.vst3/back\\slash.vst3" };

    juce::PopupMenu menu;
    addPluginSubmenus (menu, choices);

    EXPECT_EQ (topLevelLines (menu), lines ({ "> Favoriter", "> BRASKLUND" }));

    const auto favourites = itemsIn (menu, "Favoriter");
    // All 12 favourites are listed, with ids running from firstFavourite.
    ASSERT_EQ (favourites.size(), 12u);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (favourites[(size_t) i].id, menuIds::firstFavourite + i);
        EXPECT_EQ (favourites[(size_t) i].text, "Fav " + juce::String (i));
    }

    // Names lose their folder the way this system writes paths; a "\" is part of a name here.
    const auto suggestions = itemsIn (menu, "BRASKLUND");
    ASSERT_EQ (suggestions.size(), 3u);
    const char* shown[] = { "Torvik Eko", "Torvik Rum", "back\\slash" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (suggestions[(size_t) i].id, menuIds::firstSuggestion + i);
        EXPECT_EQ (suggestions[(size_t) i].text, shown[i]);
    }
}

TEST (EffectMenu, WithoutAnEffectOnlyTheWaysToLoadOneAreOffered)
{
    EffectMenuModel model;
    // A default model has no plug-ins to choose from, so both plug-in submenus are greyed.
    const auto menu = buildEffectMenu (model);

    EXPECT_EQ (topLevelLines (menu), lines ({
        "# EFFEKT P\xc3\x85 KICK",
        "> Favoriter (grey)",
        "> BRASKLUND (grey)",
        "1 Ladda effekt (VST3/AU)...",
    }));
}

TEST (EffectMenu, WithAnEffectItsNameWindowDiceUndoAndRemovalFollow)
{
    for (const bool canUndo : { false, true })
    {
        EffectMenuModel model;
        model.track = 5;
        model.effectLoaded = true;
        model.effectName = "Tape Delay";
        model.canUndo = canUndo;
        // One favourite is enough to enable that submenu, while the empty suggestions stay grey.
        model.plugins.favourites.add (plugin ("Spring Reverb"));
        const auto menu = buildEffectMenu (model);

        EXPECT_EQ (topLevelLines (menu), lines ({
            "# EFFEKT P\xc3\x85 STAB  \xc2\xb7  Tape Delay",
            "> Favoriter",
            "> BRASKLUND (grey)",
            "1 Ladda effekt (VST3/AU)...",
            "-",
            "5 VISA",
            "20 Knuffa rattarna lite",
            "21 Slumpa rattarna vilt",
            canUndo ? "22 \xc3\x85ngra slumpen" : "22 \xc3\x85ngra slumpen (grey)",
            "2 Ta bort effekten",
        }));
        EXPECT_TRUE (tickedIds (menu).empty());
        EXPECT_TRUE (idsAreUnique (menu));
    }
}

TEST (MacroMenu, NamesTheMappedParameterAndOffersRelearnAndRemove)
{
    EXPECT_EQ (topLevelLines (buildMacroMenu ("Filter Cutoff")), lines ({
        "# Filter Cutoff",
        "1 Koppla om (L\xc3\x84R)",
        "2 Ta bort koppling",
    }));
    // Index 2 is shown as M3, so macros are numbered from one.
    EXPECT_EQ (macroLearnStatus (2, "Mono Synth"),
               utf8 ("L\xc3\x84R M3: vrid nu en ratt i Mono Synth (VISA \xc3\xb6ppnar f\xc3\xb6nstret)."));
}

//==============================================================================
TEST (MidiExportMenu, BarCountsShowTheirMinutesAtTheTempoRoundedHalvesToEven)
{
    struct Case { double bpm; int minutes[6]; };
    // Minutes are bars times four beats over the tempo, rounded half to even: at 130 bpm, 1024
    // bars give 31.5, which becomes 32; at 102.4 bpm, 64 bars give 2.5, which becomes 2; at 126
    // bpm, 1024 bars give 32.51, which becomes 33.
    const Case cases[] = {
        { 126.0, { 2, 4, 8, 16, 33, 65 } },
        { 128.0, { 2, 4, 8, 16, 32, 64 } },
        { 130.0, { 2, 4, 8, 16, 32, 63 } },
        { 120.0, { 2, 4, 9, 17, 34, 68 } },
        { 102.4, { 2, 5, 10, 20, 40, 80 } },   // 64 bars are 2.5 minutes exactly
    };

    for (const auto& c : cases)
    {
        const auto menu = buildBarCountMenu (c.bpm);
        juce::StringArray expected { utf8 ("# Hur m\xc3\xa5nga takter?") };
        // Items 1 to 6 follow the header, each with its bar count from exportBarCounts.
        for (int i = 0; i < 6; ++i)
            expected.add (juce::String (i + 1) + " " + juce::String (exportBarCounts[i]) + " takter (~"
                          + juce::String (c.minutes[i]) + " min)");

        EXPECT_EQ (topLevelLines (menu), expected) << c.bpm;
    }
}

TEST (MidiExportMenu, MenuIdsGiveTheirBarCountsAndOthersNothing)
{
    // Ids 1 to 6 map to bar counts in order; 0, 7 and -1 all give 0.
    const int expected[] = { 0, 64, 128, 256, 512, 1024, 2048, 0 };
    for (int id = 0; id <= 7; ++id)
        EXPECT_EQ (exportBarsForMenuId (id), expected[id]) << id;
    EXPECT_EQ (exportBarsForMenuId (-1), 0);
}

TEST (MidiExportMenu, ShownInEnglishWhenEnglishIsChosen)
{
    const EnglishShown english;
    // Index 1 is the first item after the header.
    EXPECT_EQ (topLevelLines (buildBarCountMenu (128.0))[1], "1 64 bars (~2 min)");
    EXPECT_EQ (topLevelLines (buildSoundMenu (soundModel ({})))[1], "10 From the kit [x]");
}

TEST (MidiExportFile, TheProposedNameCarriesSeedAndBars)
{
    EXPECT_EQ (proposedExportFileName (4711, 64), "VEMLA_seed4711_64takter.mid");
    EXPECT_EQ (proposedExportFileName (126, 512), "VEMLA_seed126_512takter.mid");
}

TEST (MidiExportFile, TheFileAlwaysEndsInMid)
{
    const juce::File folder ("/tmp/vemla-export");
    struct Case { const char* chosen; const char* saved; };
    // A missing extension gains .mid, another extension is replaced, ".midi" becomes ".mid", and
    // ".MID" is kept as it is.
    const Case cases[] = {
        { "Set 1", "Set 1.mid" },
        { "set.txt", "set.mid" },
        { "SET.MID", "SET.MID" },
        { "loop.midi", "loop.mid" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (withMidiExtension (folder.getChildFile (c.chosen)).getFileName(), juce::String (c.saved)) << c.chosen;
}

TEST (MidiExportFile, AsksBeforeReplacingAFileTheDialogNeverNamed)
{
    juce::TemporaryFile temporary;
    // The temporary file's path serves as a fresh folder, which is deleted at the end.
    const auto folder = temporary.getFile();
    ASSERT_TRUE (folder.createDirectory());

    ASSERT_TRUE (folder.getChildFile ("taken.mid").replaceWithText ("mine"));
    ASSERT_TRUE (folder.getChildFile ("named.mid").replaceWithText ("mine"));

    struct Case { const char* chosen; const char* target; bool ask; };
    // The dialog's own overwrite warning covers only the name it was given; a name changed by the
    // added extension that lands on an existing file must be asked about separately.
    const Case cases[] = {
        { "taken", "taken.mid", true },         // ".mid" added leads to another, existing file
        { "taken.txt", "taken.mid", true },     // substituted: the same
        { "named.mid", "named.mid", false },    // the dialog itself asked about this name
        { "fresh", "fresh.mid", false },        // nothing to replace
    };

    for (const auto& c : cases)
    {
        const auto target = exportTargetFor (folder.getChildFile (c.chosen));
        EXPECT_EQ (target.file, folder.getChildFile (c.target)) << c.chosen;
        EXPECT_EQ (target.askBeforeReplacing, c.ask) << c.chosen;
    }

    // An empty choice gives an empty target file.
    EXPECT_EQ (exportTargetFor ({}).file, juce::File());
    folder.deleteRecursively();
}
