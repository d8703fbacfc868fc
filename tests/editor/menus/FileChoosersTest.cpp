/*
 * Checks the settings of each file chooser, namely its title, start location, patterns and flags,
 * and then drives the real dialogs through OpenDialog to see what the menu actions do with each
 * answer. MenuTest supplies a processor in a temporary home, TrackMenus and MidiFileActions
 * sharing one chooser pointer, and a record of status reports and strip refreshes. Only one dialog
 * can be showing at a time.
 */
#include "editor/FileChoosers.h"
#include "processor/LearnTestSupport.h"

#include "editor/menus/ChooserDriver.h"
#include "editor/menus/MenuTestSupport.h"

using namespace vemla;
using namespace vemla::menuTest;

namespace
{
    using Flags = juce::FileBrowserComponent;
}

//==============================================================================
TEST_F (MenuTest, ThePlugInChoosersPickFilesOrBundleFoldersFromThePlugInFolder)
{
    // The plug-in folder is .vst3 under the temporary home.
    const auto plugins = home.root.getChildFile (".vst3");

    // Without the plug-in folder they start at home; with it, there.
    EXPECT_EQ (pluginChooserSettings (0, false).initialLocation, home.root);
    // The folder is created only after the first check, so the start location switches from home
    // to the folder.
    ASSERT_TRUE (plugins.createDirectory());

    // track and position choose the chooser: position false targets the instrument and true
    // targets the effect, and the title names the track.
    struct Case { int track; bool position; const char* title; };
    const Case cases[] = {
        { 4, false, "V\xc3\xa4lj plugin f\xc3\xb6r BAS" },
        { 0, true, "V\xc3\xa4lj effekt f\xc3\xb6r KICK" },
    };

    for (const auto& c : cases)
    {
        const auto settings = pluginChooserSettings (c.track, c.position);
        EXPECT_EQ (settings.title, utf8 (c.title));
        EXPECT_EQ (settings.initialLocation, plugins);
        EXPECT_EQ (settings.patterns, "*.vst3");
        // Directories can be selected because plug-in bundles are folders.
        EXPECT_EQ (settings.flags, Flags::openMode | Flags::canSelectFiles | Flags::canSelectDirectories);
       #if JUCE_LINUX
        EXPECT_FALSE (settings.nativeDialog);
       #endif
    }
}

TEST_F (MenuTest, TheMidiChoosersProposeTheDesktopAndStartAtHome)
{
    // Seed 4711 and 64 bars give the proposed name; with no Desktop folder yet, it is proposed in
    // home.
    auto settings = midiExportChooserSettings (4711, 64);
    EXPECT_EQ (settings.title, "Spara MIDI");
    EXPECT_EQ (settings.initialLocation, home.root.getChildFile ("VEMLA_seed4711_64takter.mid"));
    EXPECT_EQ (settings.patterns, "*.mid");
    EXPECT_EQ (settings.flags, Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting);

    ASSERT_TRUE (home.root.getChildFile ("Desktop").createDirectory());
    EXPECT_EQ (midiExportChooserSettings (126, 512).initialLocation,
               home.root.getChildFile ("Desktop").getChildFile ("VEMLA_seed126_512takter.mid"));

    // The loops chooser may select several files at once.
    settings = midiLoopsChooserSettings();
    EXPECT_EQ (settings.title, utf8 ("V\xc3\xa4lj MIDI-loopar att l\xc3\xa4ra av"));
    EXPECT_EQ (settings.initialLocation, home.root);
    EXPECT_EQ (settings.patterns, "*.mid;*.midi");
    EXPECT_EQ (settings.flags, Flags::openMode | Flags::canSelectFiles | Flags::canSelectMultipleItems);
}

//==============================================================================
// The real dialogs (the framework's own where this system has no native one).

TEST_F (MenuTest, APlugInBundleFolderIsPickedInTheChooserAndLoaded)
{
    ASSERT_TRUE (home.root.getChildFile (".vst3").createDirectory());
    // Opens the instrument chooser for track 4.
    menus.choosePluginFile (4, false);

    const auto dialog = OpenDialog::find();
    ASSERT_NE (dialog.browser, nullptr);
    EXPECT_EQ (dialog.browser->getRoot(), home.root.getChildFile (".vst3"));

    const juce::File bundle (rackTest::synthBundle());
    ASSERT_TRUE (bundle.isDirectory());
    // The bundle is picked by moving the browser to its parent folder and typing its name, as a
    // user would.
    dialog.browser->setRoot (bundle.getParentDirectory());
    dialog.browser->setFileName (bundle.getFileName());
    dialog.click ("Open");

    // After Open, the dialog must be gone, the instrument loaded, and its status reported.
    EXPECT_TRUE (openWindows<juce::FileChooserDialogBox>().isEmpty());
    EXPECT_EQ (rack().getInstrumentName (4), "Vemla Fixture Synth");
    EXPECT_TRUE (lastStatus().startsWith ("Vemla Fixture Synth spelar nu BAS.")) << lastStatus();
}

// Cancel must load nothing, report nothing and refresh nothing.
TEST_F (MenuTest, ACancelledChooserLeavesRackAndStatusAlone)
{
    menus.choosePluginFile (0, true);
    OpenDialog::find().click ("Cancel");

    EXPECT_TRUE (openWindows<juce::FileChooserDialogBox>().isEmpty());
    EXPECT_EQ (rack().getEffectName (0), "");
    EXPECT_TRUE (statuses.isEmpty());
    EXPECT_EQ (refreshes, 0);
}

// OpenDialog::find succeeds only when exactly one box is showing, so finding the loops title
// proves the plug-in chooser was closed.
TEST_F (MenuTest, OpeningAChooserClosesTheOneOpenBefore)
{
    menus.choosePluginFile (0, false);
    midiFiles.chooseMidiLoops();

    const auto dialog = OpenDialog::find();
    ASSERT_NE (dialog.box, nullptr);
    EXPECT_EQ (dialog.box->getName(), utf8 ("V\xc3\xa4lj MIDI-loopar att l\xc3\xa4ra av"));
    dialog.click ("Cancel");
    EXPECT_TRUE (statuses.isEmpty());
}

TEST_F (MenuTest, TheSaveChooserProposesTheNamedFileAndSavesTheChosenBars)
{
    // The seed is set through its normalised value, so the proposal carries seed 4711.
    processor.parameterState().getParameter ("seed")->setValueNotifyingHost (
        processor.parameterState().getParameterRange ("seed").convertTo0to1 (4711.0f));

    midiFiles.chooseMidiExportFile (64);
    const auto dialog = OpenDialog::find();
    ASSERT_NE (dialog.browser, nullptr);
    EXPECT_EQ (dialog.browser->getRoot(), home.root);
    EXPECT_EQ (dialog.browser->getSelectedFile (0), home.root.getChildFile ("VEMLA_seed4711_64takter.mid"));

    // The name is typed without an extension; the saved file gains .mid.
    dialog.browser->setFileName ("Kvallens set");
    dialog.click ("Save");

    EXPECT_TRUE (home.root.getChildFile ("Kvallens set.mid").existsAsFile());
    EXPECT_EQ (lastStatus(), "Sparad: Kvallens set.mid");
}

TEST_F (MenuTest, LoopsPickedTogetherInTheChooserAreLearnedTogether)
{
    // Three loops of 2 bars each, with note 36 on steps 0, 4, 8 and 12.
    for (auto* name : { "a.mid", "b.mid", "c.mid" })
    {
        std::vector<learntest::Note> kicks;
        for (double step : { 0.0, 4.0, 8.0, 12.0 })
            kicks.push_back ({ step, 36 });
        learntest::writeLoop (home.root.getChildFile (name), { { "Kick", learntest::repeatBar (kicks, 2) } }, 2);
    }

    midiFiles.chooseMidiLoops();
    const auto dialog = OpenDialog::find();
    ASSERT_NE (dialog.browser, nullptr);
    EXPECT_EQ (dialog.browser->getRoot(), home.root);

    // Waits until all three files are listed, then selects them together.
    ASSERT_TRUE (dialog.selectAllListed (3));
    dialog.click ("Open");

    EXPECT_TRUE (lastStatus().contains ("ur 3 MIDI-filer")) << lastStatus();
    EXPECT_TRUE (processor.getLearnedStyleName().isNotEmpty());
}
