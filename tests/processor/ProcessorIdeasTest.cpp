/*
 * Tests how VemlaProcessor keeps a list of ideas, which are snapshots of its settings, and how it
 * steps between them, builds their captions and makes new, similar and spark variations. Each test
 * builds a fresh processor, sets parameters by id, and then reads raw parameter values back or
 * looks at internal state through ProcessorProbe. Stepping away from an idea first stores the
 * settings in force into it and then applies the next one. Because of that, the order of
 * setParameterById, captureIdea/addIdea and stepIdea decides what each idea holds. The last test
 * exports a MIDI file and then feeds it back into style learning.
 */
#include "processor/VemlaProcessor.h"
#include "ProcessorProbe.h"
#include "processor/KitTable.h"
#include "conductor/StyleTable.h"

#include <gtest/gtest.h>

using namespace vemla;

namespace
{
    // Separator that goes between caption parts; the expected captions below are joined with it.
    const juce::String dot = juce::String::fromUTF8 ("  \xc2\xb7  ");

    float valueOf (VemlaProcessor& p, const char* id)
    {
        // Gives the value in the units passed to setParameterById, so setting seed to 77 reads
        // back as 77.
        return p.parameterState().getRawParameterValue (id)->load();
    }

    juce::String styleName (int row)
    {
        // The style names are stored as UTF-8 bytes, so they are converted with fromUTF8 and not
        // the default constructor.
        return juce::String::fromUTF8 (vemla::styleTable[row].name);
    }
}

TEST (ProcessorIdeas, SteppingWithoutIdeasOnlyGivesTheHint)
{
    VemlaProcessor processor;
    processor.setParameterById ("seed", 77.0f);

    // With no ideas stored, stepping returns only the hint and applies nothing, so seed keeps 77.
    EXPECT_EQ (processor.stepIdea (1), juce::String::fromUTF8 ("Inga idéer än. Tryck NY IDÉ."));
    EXPECT_EQ (valueOf (processor, "seed"), 77.0f);
}

TEST (ProcessorIdeas, TheCaptionNamesIdeaStyleKitAndKey)
{
    VemlaProcessor processor;
    processor.setParameterById ("stil", 2.0f);   // row 1
    processor.setParameterById ("rot", 7.0f);    // G
    processor.reloadTrackSounds();

    // Three ideas leave idea 3/3 current, so stepping by -1 lands on 2/3.
    for (int i = 0; i < 3; ++i)
        processor.addIdea (processor.captureIdea());
    const auto caption = processor.stepIdea (-1);
    ASSERT_EQ (caption, processor.describeCurrentIdea());

    // Caption order is index/total, style name, "kit" plus kit name, then key. Here rot 7 shows as
    // G, and the default settings add the minor suffix.
    EXPECT_EQ (processor.describeCurrentIdea(),
               juce::String::fromUTF8 ("IDÉ 2/3") + dot + styleName (1) + dot + "kit " + processor.getCurrentKitName() + dot + "Gm");
    EXPECT_TRUE (processor.getCurrentKitName().isNotEmpty());
}

TEST (ProcessorIdeas, OneIdeaIsRecapturedNotApplied)
{
    VemlaProcessor processor;
    // With a single idea, stepping comes back to the same idea and captures the settings now in
    // force into it instead of restoring the stored ones.
    processor.addIdea (processor.captureIdea());
    processor.setParameterById ("seed", 4242.0f);

    EXPECT_TRUE (processor.stepIdea (1).startsWith (juce::String::fromUTF8 ("IDÉ 1/1")));
    EXPECT_EQ (valueOf (processor, "seed"), 4242.0f);
    EXPECT_EQ (ProcessorProbe::ideas (processor).currentIdea().seed, 4242) << "the settings in force went into the idea";
}

TEST (ProcessorIdeas, SteppingStoresTheIdeaLeftAndPutsTheNextInForce)
{
    VemlaProcessor processor;
    processor.setParameterById ("seed", 100.0f);
    // Idea 1 gets seed 100 with track 4 on "synt", and idea 2 gets seed 200 with that sound
    // cleared.
    processor.setTrackSound (4, "synt");
    processor.addIdea (processor.captureIdea());

    processor.setParameterById ("seed", 200.0f);
    processor.setTrackSound (4, "");
    processor.addIdea (processor.captureIdea());

    processor.setParameterById ("kross", 0.5f);    // a change made while idea 2 is in force
    ProcessorProbe::midiRootOverride (processor).store (40);

    // Stepping back stores idea 2 with kross 0.5 and applies idea 1. That brings back seed 100 and
    // "synt", returns kross to its value at capture (0), resets the MIDI root override to -1 and
    // raises a clear-pins request.
    processor.stepIdea (-1);
    EXPECT_EQ (valueOf (processor, "seed"), 100.0f);
    EXPECT_EQ (processor.getTrackSoundSource (4), "synt");
    EXPECT_EQ (valueOf (processor, "kross"), 0.0f);
    EXPECT_EQ (ProcessorProbe::midiRootOverride (processor).load(), -1) << "the idea's own key is heard";
    EXPECT_TRUE (ProcessorProbe::clearPinsRequest (processor).load());

    // Idea 2 comes back with the kross change it picked up while it was in force.
    processor.stepIdea (1);
    EXPECT_EQ (valueOf (processor, "seed"), 200.0f);
    EXPECT_FLOAT_EQ (valueOf (processor, "kross"), 0.5f) << "idea 2 kept the change made while it was in force";
}

TEST (ProcessorIdeas, ALearnedStyleIdeaWithoutALearnedStyleNamesTheFirstRow)
{
    VemlaProcessor processor;
    auto idea = processor.captureIdea();
    idea.stil = 17;
    processor.addIdea (std::move (idea));
    processor.applyIdea (ProcessorProbe::ideas (processor).currentIdea());

    EXPECT_EQ ((int) valueOf (processor, "stil"), 17);
    EXPECT_TRUE (processor.describeCurrentIdea().contains (dot + styleName (0) + dot));
}

TEST (ProcessorIdeas, ANewIdeaKeepsTheOldOneToGoBackTo)
{
    VemlaProcessor processor;
    processor.setParameterById ("seed", 321.0f);

    // newIdea keeps the current settings as idea 1 and adds a fresh idea 2/2 with a style from 1
    // to 16 and a kit of at least 1.
    auto caption = processor.newIdea();

    ASSERT_EQ (processor.ideaCount(), 2);
    EXPECT_TRUE (caption.startsWith (juce::String::fromUTF8 ("IDÉ 2/2")));
    EXPECT_GE ((int) valueOf (processor, "stil"), 1);
    EXPECT_LE ((int) valueOf (processor, "stil"), 16);
    EXPECT_GE ((int) valueOf (processor, "kit"), 1);

    processor.stepIdea (-1);
    EXPECT_EQ (valueOf (processor, "seed"), 321.0f);
}

TEST (ProcessorIdeas, ASimilarIdeaKeepsStyleAndKitAndChangesTheSeed)
{
    VemlaProcessor processor;
    processor.setParameterById ("seed", 500.0f);
    processor.setParameterById ("stil", 0.0f);   // the seed picks the style
    processor.reloadTrackSounds();
    // similarIdea must pin the style that seed 500 chose automatically, stored one above its row,
    // even after the seed changes.
    const auto styleBefore = vemla::automaticStyleFor (500) + 1;
    const auto kitBefore = processor.getCurrentKitName();

    for (int round = 0; round < 20; ++round)
    {
        processor.similarIdea();
        EXPECT_NE ((int) valueOf (processor, "seed"), 500);
        EXPECT_EQ ((int) valueOf (processor, "stil"), styleBefore);
        EXPECT_EQ (processor.getCurrentKitName(), kitBefore);
    }
}

TEST (ProcessorIdeas, ASparkChangesOneThingAndSaysWhat)
{
    VemlaProcessor processor;
    juce::StringArray openings;
    // One caption opening for each of the eight kinds of spark; each reply has to start with one
    // of them.
    for (auto* text : { "GNISTA: nytt ljud på ", "GNISTA: bana ", "GNISTA: eko på ", "GNISTA: kit ",
                        "GNISTA: KAOS ", "GNISTA: SVÄNG ", "GNISTA: KROSS ", "GNISTA: SKEV " })
        openings.add (juce::String::fromUTF8 (text));
    std::set<int> seen;

    // Across 300 sparks every kind is expected to show up at least once. match takes the last
    // opening that fits.
    for (int round = 0; round < 300; ++round)
    {
        auto text = processor.spark();
        int match = -1;
        for (int i = 0; i < openings.size(); ++i)
            if (text.startsWith (openings[i]))
                match = i;
        ASSERT_GE (match, 0) << text;
        seen.insert (match);
    }
    EXPECT_EQ (seen.size(), (size_t) openings.size()) << "every kind of spark comes up";
}

TEST (ProcessorIdeas, ASparkNeverTouchesALockedTrack)
{
    VemlaProcessor processor;
    // Locking all six tracks (las0–las5) rules out the spark kinds that name a track, new sound
    // and echo.
    for (int t = 0; t < 6; ++t)
        processor.setParameterById ("las" + juce::String (t), 1.0f);

    for (int round = 0; round < 200; ++round)
    {
        auto text = processor.spark();
        EXPECT_FALSE (text.startsWith (juce::String::fromUTF8 ("GNISTA: nytt ljud på "))) << text;
        EXPECT_FALSE (text.startsWith (juce::String::fromUTF8 ("GNISTA: eko på "))) << text;
    }
}

TEST (ProcessorIdeas, LearningAndExportGoThroughTheProcessor)
{
    VemlaProcessor processor;
    juce::TemporaryFile exported (".mid");

    // An empty returned string means the export succeeded, and the file must then exist.
    EXPECT_EQ (processor.exportMidiFile (exported.getFile(), 64), juce::String());
    ASSERT_TRUE (exported.getFile().existsAsFile());

    EXPECT_EQ (processor.getLearnedStyleName(), juce::String());
    // A path that cannot be read gives the error text and leaves no learned style active (-1).
    EXPECT_EQ (processor.learnStyleFromMidi ({ juce::File ("/does/not/exist.mid") }),
               juce::String::fromUTF8 ("Kunde inte läsa någon MIDI-fil."));
    EXPECT_EQ (ProcessorProbe::activeLearnedStyle (processor).load(), -1);

    // Learning from the file just exported makes a learned style active (index ≥ 0) and gives it a
    // name.
    processor.learnStyleFromMidi ({ exported.getFile() });
    EXPECT_GE (ProcessorProbe::activeLearnedStyle (processor).load(), 0);
    EXPECT_TRUE (processor.getLearnedStyleName().isNotEmpty());
}
