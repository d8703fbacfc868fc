/*
 * Tests the MIDI export and learn-from-files actions through the MenuTest fixture's midiFiles
 * object, checking the files written into a per-test folder and the status messages collected in
 * statuses. Export tests call saveMidiExport with a bar count and a target file, then read the
 * file back with barsIn to count its bars; an empty target stands for a cancelled save. When the
 * target, once .mid is added, names a file that already exists, a replace question opens as an
 * AlertWindow, so those tests pump the message loop and click its buttons. The learn tests write
 * loops with the learntest helpers and check the processor's learned style name and the report
 * line.
 */
#include "editor/FileChoosers.h"
#include "language/LanguageFlagsGuard.h"
#include "processor/LearnTestSupport.h"

#include "editor/menus/ChooserDriver.h"
#include "editor/menus/MenuTestSupport.h"

using namespace vemla;
using namespace vemla::menuTest;

namespace
{
    // barsIn divides note-off times by this, so a last note-off at 245760 ticks gives 245760 /
    // 3840 = 64 bars.
    constexpr int ticksPerBar = 4 * 960;

    /** The bar the last note-off of a MIDI file falls in, counted from 1; -1 when unreadable. */
    int barsIn (const juce::File& file)
    {
        juce::FileInputStream in (file);
        juce::MidiFile midi;
        // A file that cannot be opened or parsed gives -1, so a missing or broken export fails any
        // bar-count comparison.
        if (! in.openedOk() || ! midi.readFrom (in))
            return -1;

        // Keeps the latest note-off across all tracks; readFrom leaves timestamps in ticks because
        // they are never converted to seconds here.
        double last = 0.0;
        for (int t = 0; t < midi.getNumTracks(); ++t)
            for (auto* event : *midi.getTrack (t))
                if (event->message.isNoteOff())
                    last = juce::jmax (last, event->message.getTimeStamp());

        // Rounding up makes a note-off anywhere inside a bar count that bar: 245760 / 3840 is
        // exactly 64, while 245761 would give 65.
        return (int) std::ceil (last / ticksPerBar);
    }

    // Each test gets an exports folder under the fixture's temporary home, created in SetUp so the
    // saves have an existing place to go.
    struct ExportTest : public MenuTest
    {
        juce::File folder = home.root.getChildFile ("exports");
        void SetUp() override { folder.createDirectory(); }
    };

    // Four kicks per bar on steps 0, 4, 8 and 12, repeated over the given number of bars, as the
    // content of the test loops.
    learntest::Part fourOnTheFloor (int bars)
    {
        std::vector<learntest::Note> kicks;
        for (double step : { 0.0, 4.0, 8.0, 12.0 })
            kicks.push_back ({ step, 36 });
        return { "Kick", learntest::repeatBar (kicks, bars) };
    }
}

//==============================================================================
TEST_F (ExportTest, AnExportIsSavedWithMidAddedAndItsBarsReadBack)
{
    // The target has no extension, so the export is written as Set 1.mid and no file with the bare
    // name may appear.
    midiFiles.saveMidiExport (64, folder.getChildFile ("Set 1"));

    const auto saved = folder.getChildFile ("Set 1.mid");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Set 1").exists());
    EXPECT_EQ (barsIn (saved), 64);
    EXPECT_EQ (lastStatus(), "Sparad: Set 1.mid");

    // An upper-case .MID already counts as the extension, so nothing is appended and the file
    // keeps its exact name.
    midiFiles.saveMidiExport (128, folder.getChildFile ("SET.MID"));
    EXPECT_EQ (barsIn (folder.getChildFile ("SET.MID")), 128);
    EXPECT_EQ (lastStatus(), "Sparad: SET.MID");
}

TEST_F (ExportTest, AFailingTargetPutsTheExportsErrorInTheStatusLine)
{
    // Using a plain file as if it were a folder makes the write fail, because inside.mid cannot be
    // created under it.
    const auto plainFile = folder.getChildFile ("plain.txt");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));

    midiFiles.saveMidiExport (64, plainFile.getChildFile ("inside.mid"));

    // Exactly one status, and not a success report, so the error text itself reaches the status
    // line.
    EXPECT_EQ (statuses.size(), 1);
    EXPECT_TRUE (lastStatus().isNotEmpty());
    EXPECT_FALSE (lastStatus().startsWith ("Sparad"));
}

TEST_F (ExportTest, ACancelledSaveDoesNothing)
{
    // An empty file stands for a cancelled chooser: nothing is reported and the folder stays
    // empty.
    midiFiles.saveMidiExport (64, {});
    EXPECT_TRUE (statuses.isEmpty());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// Saving as Live resolves to the existing Live.mid, a file the user did not pick, so the action
// must ask first.
TEST_F (ExportTest, AnotherFileTheExtensionLedToIsOnlyReplacedWhenTheUserSaysSo)
{
    const auto existing = folder.getChildFile ("Live.mid");
    ASSERT_TRUE (existing.replaceWithText ("the user's own file"));

    struct Case { juce::String button; bool replaced; };
    // The first button must leave the file as it was and the second must overwrite it; the run
    // that replaces comes last, so both rounds begin from the user's text.
    for (const auto& c : { Case { "Avbryt", false }, Case { utf8 ("Ers\xc3\xa4tt"), true } })
    {
        statuses.clear();
        midiFiles.saveMidiExport (64, folder.getChildFile ("Live"));
        // The question opens asynchronously, so the loop is pumped before looking for it.
        rackTest::runMessageLoopFor (50);

        // Nothing is written while the question is open.
        EXPECT_EQ (existing.loadFileAsString(), "the user's own file");
        const auto alerts = openWindows<juce::AlertWindow>();
        ASSERT_EQ (alerts.size(), 1);
        EXPECT_EQ (alerts.getFirst()->getName(), "Spara MIDI");

        alerts.getFirst()->triggerButtonClick (c.button);
        // Lets the click's callback run and the write finish before the file is read.
        rackTest::runMessageLoopFor (100);

        EXPECT_EQ (existing.loadFileAsString() != "the user's own file", c.replaced) << c.button;
        EXPECT_EQ (statuses, c.replaced ? juce::StringArray ("Sparad: Live.mid") : juce::StringArray()) << c.button;
    }

    // The replacing round wrote a full 64-bar export over the user's text.
    EXPECT_EQ (barsIn (existing), 64);
}

// An open question belongs to the MidiFileActions that asked it: once that object is destroyed,
// the alert closes without writing anything or reporting.
TEST_F (ExportTest, AnOpenQuestionGoesWithThePanelsActions)
{
    const auto existing = folder.getChildFile ("Live.mid");
    ASSERT_TRUE (existing.replaceWithText ("the user's own file"));

    {
        // A second actions object built from the fixture's processor and chooser, whose status
        // callback still feeds statuses.
        MidiFileActions closingPanel { processor, chooser, [this] (const juce::String& s) { statuses.add (s); } };
        closingPanel.saveMidiExport (64, folder.getChildFile ("Live"));
        rackTest::runMessageLoopFor (50);
        EXPECT_EQ (openWindows<juce::AlertWindow>().size(), 1);
    }

    // Pumped after the object is gone so that any pending callback would have had its chance to
    // run.
    rackTest::runMessageLoopFor (100);
    EXPECT_TRUE (openWindows<juce::AlertWindow>().isEmpty());
    EXPECT_EQ (existing.loadFileAsString(), "the user's own file");
    EXPECT_TRUE (statuses.isEmpty());
}

//==============================================================================
TEST_F (ExportTest, ThreeLoopsAreLearnedFromAtOnce)
{
    juce::Array<juce::File> loops;
    for (auto* name : { "a.mid", "b.mid", "c.mid" })
    {
        loops.add (folder.getChildFile (name));
        learntest::writeLoop (loops.getLast(), { fourOnTheFloor (2) }, 2);
    }

    // All three two-bar loops are passed in one call, and the report counts the files.
    midiFiles.learnFromMidiFiles (loops);

    EXPECT_TRUE (processor.getLearnedStyleName().isNotEmpty());
    EXPECT_TRUE (lastStatus().contains ("ur 3 MIDI-filer")) << lastStatus();
}

TEST_F (ExportTest, TheLearningReportIsShownInEnglishWhenEnglishIsChosen)
{
    // The guard selects English for the rest of this test.
    const test::EnglishChosen english;
    const auto loop = folder.getChildFile ("Groove.mid");
    learntest::writeLoop (loop, { fourOnTheFloor (2) }, 2);
    const auto bad = folder.getChildFile ("bad.mid");
    ASSERT_TRUE (bad.replaceWithText ("not MIDI"));

    // One readable loop and one unreadable file: the report counts one learned-from file and one
    // that failed.
    midiFiles.learnFromMidiFiles ({ loop, bad });
    EXPECT_EQ (lastStatus(), "Learned the style " + processor.getLearnedStyleName() + " from 1 MIDI file (1 could not be read).");
}

TEST_F (ExportTest, ABadFileLeavesTheReasonAndNoLearnedStyle)
{
    const auto bad = folder.getChildFile ("bad.mid");
    ASSERT_TRUE (bad.replaceWithText ("not a MIDI file at all"));

    // With only unreadable input no style is learned and the status line gives the reason.
    midiFiles.learnFromMidiFiles ({ bad });
    EXPECT_EQ (lastStatus(), utf8 ("Kunde inte l\xc3\xa4sa n\xc3\xa5gon MIDI-fil."));
    EXPECT_TRUE (processor.getLearnedStyleName().isEmpty());

    statuses.clear();
    // An empty list does nothing and reports nothing.
    midiFiles.learnFromMidiFiles ({});
    EXPECT_TRUE (statuses.isEmpty());
}
