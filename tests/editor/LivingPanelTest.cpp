/*
 * Drives the editor panel through its test access, running timer ticks, clicking buttons and
 * painting it to images. The tests check the status line, which buttons are enabled, and what gets
 * drawn. PanelFixture provides the panel and the processor, and the access object reaches the
 * panel's buttons and runs one timer tick on demand. The two repaint tests compare a paint clipped
 * to the areas a tick updates with a full paint, so anything a tick leaves unpainted shows up as
 * differing pixels.
 */
#include "EditorTestSupport.h"
#include "PanelTestAccess.h"
#include "PixelChecks.h"
#include "RepaintRecorder.h"
#include "editor/Palette.h"
#include "processor/ParameterIds.h"
#include "processor/ProcessorProbe.h"
#include "support/ProcessorHarness.h"

// The panel's timer and small actions, driven through the panel itself.
namespace vemla
{
using test::PanelFixture;

TEST_F (PanelFixture, FirstTickShowsNoTextAndDisablesWhatHasNothingToDo)
{
    VemlaPanelTestAccess access (*panel);
    access.runTimerTick();
    // Before anything is done the status is empty, and the idea arrows and unpin have nothing to
    // act on.
    EXPECT_EQ (panel->getStatus(), "");
    EXPECT_FALSE (access.prevIdeaButton().isEnabled()) << "no ideas yet";
    EXPECT_FALSE (access.nextIdeaButton().isEnabled());
    EXPECT_FALSE (access.unpinButton().isEnabled()) << "nothing pinned";
}

TEST_F (PanelFixture, NewIdeaReportsItsCaptionAndOpensTheWayBack)
{
    VemlaPanelTestAccess access (*panel);
    access.newIdeaButton().onClick();
    // The click writes the processor's caption of the new idea straight into the status.
    EXPECT_EQ (panel->getStatus(), processor->describeCurrentIdea());
    EXPECT_TRUE (panel->getStatus().isNotEmpty());

    // Button states follow only after a tick: with the newest idea shown, back is possible and
    // forward is not.
    access.runTimerTick();
    EXPECT_TRUE (access.prevIdeaButton().isEnabled());
    EXPECT_FALSE (access.nextIdeaButton().isEnabled());

    // Stepping back to the first idea swaps the two.
    access.prevIdeaButton().onClick();
    access.runTimerTick();
    EXPECT_FALSE (access.prevIdeaButton().isEnabled());
    EXPECT_TRUE (access.nextIdeaButton().isEnabled());
}

TEST_F (PanelFixture, DiceAndPinButtonsReportInTheStatusLine)
{
    VemlaPanelTestAccess access (*panel);

    // Lane panels count from 0 and the status counts from 1, so lane panel 2 reports "Bana 3".
    access.lanePanel (2).onDice();
    EXPECT_EQ (panel->getStatus(), "Bana 3 slumpad.");

    access.kitDice().onClick();
    EXPECT_TRUE (panel->getStatus().startsWith ("Kit: ")) << panel->getStatus();
    // The kit parameter lands on 1 or above, never on 0.
    EXPECT_GE (processor->parameterState().getRawParameterValue (ParameterIds::kit)->load(), 1.0f);

    access.pinButton().onClick();
    EXPECT_EQ (panel->getStatus(), juce::String::fromUTF8 ("Fäst! Från nästa takt kretsar allt kring detta."));

    const auto seedBefore = panel->getStatus();
    // The seed dice leaves the status as it was.
    access.seedDice().onClick();
    EXPECT_EQ (panel->getStatus(), seedBefore) << "the seed dice reports nothing";

    access.trackDice (4).onClick();
    // Track dice on track 4 reports under that track's name, BAS.
    EXPECT_TRUE (panel->getStatus().startsWith ("BAS: ")) << panel->getStatus();
}

TEST_F (PanelFixture, StoppedPanelWaitsForPlayAndShowsThePinLine)
{
    const auto image = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    // This rectangle lies inside the header, where the stopped panel draws its waiting text in the
    // dim colour.
    EXPECT_GT (test::countPixels (image, { 806, 14, 274, 38 }, palette::dim, 0), 0) << "VÄNTAR PÅ PLAY";
    // The status line shows the dim pin text and no cyan until a status is set.
    EXPECT_GT (test::countPixels (image, { 26, 778, 400, 18 }, palette::dim, 30), 0) << "pin line";
    EXPECT_EQ (test::countPixels (image, { 26, 778, 400, 18 }, palette::cyan, 0), 0);

    panel->setStatus ("Kit: Smedjan");
    const auto withStatus = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    EXPECT_GT (test::countPixels (withStatus, { 26, 778, 400, 18 }, palette::cyan, 0), 0);
    test::keepImageIfFailed (image, "panel-stopped");
}

TEST_F (PanelFixture, ATimerRepaintDrawsWhatAFullPaintDraws)
{
    testing_support::ScriptedPlayHead head;
    processor->setPlayHead (&head);
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 600; ++block)   // past the first bars, so cells, hits and sections show
    {
        processor->processBlock (buffer, midi);
        // Advances the play position by one block in beats, 512 / 48000 seconds times bpm / 60
        // beats per second; at 120 bpm that is about 0.0213 beats, so 600 blocks reach 12.8 beats.
        head.ppq = *head.ppq + 512.0 / 48000.0 * head.bpm / 60.0;
    }
    // Detaches the play head before the stack object goes out of scope.
    processor->setPlayHead (nullptr);

    juce::RectangleList<int> live;
    std::array<juce::Rectangle<int>, 6> patterns;
    for (int t = 0; t < 6; ++t)
        patterns[(size_t) t] = { 140, 162 + 46 * t, 508, 46 };
    // liveAreas gives the parts of the panel a timer tick repaints, built from the header, the
    // arrangement and the six pattern rectangles as PanelLayout places them.
    for (const auto& area : liveAreas (panel->getLocalBounds(), { 14, 14, 1232, 64 }, { 14, 86, 1232, 58 }, patterns))
        live.add (area);

    juce::Image full (juce::Image::RGB, 1260, 820, true), partial (juce::Image::RGB, 1260, 820, true);
    {
        juce::Graphics g (full);
        panel->paintEntireComponent (g, true);
    }
    {
        juce::Graphics g (partial);
        // Painting only inside the live areas must give the same pixels there as a full paint; any
        // difference means an area depends on something painted outside it.
        g.reduceClipRegion (live);
        panel->paintEntireComponent (g, true);
    }

    int differing = 0, drawn = 0;
    for (const auto& area : live)
    {
        differing += test::differingPixels (full, partial, area);
        // Counts pixels that are not card colour, so empty areas cannot pass the comparison
        // trivially.
        drawn += area.getWidth() * area.getHeight() - test::countPixels (full, area, palette::card, 0);
    }
    EXPECT_EQ (differing, 0);
    EXPECT_GT (drawn, 20000) << "the areas hold more than empty card";
    test::keepImageIfFailed (full, "panel-full");
    test::keepImageIfFailed (partial, "panel-partial");
}

TEST_F (PanelFixture, RepaintingWhatEachTickMarksKeepsTheTrackRowsAsAFullPaintDrawsThem)
{
    VemlaPanelTestAccess access (*panel);
    // The display state the tick reads is set directly below, bar by bar.
    auto& display = ProcessorProbe::display (*processor);
    panel->setVisible (true);
    // The recorder collects the rectangles the panel marks for repaint.
    auto& recorder = test::RepaintRecorder::installOn (*panel);

    // screen keeps every earlier paint, as a real window does, and only the marked areas are
    // painted over it.
    juce::Image screen (juce::Image::RGB, 1260, 820, true);
    {
        juce::Graphics g (screen);
        panel->paintEntireComponent (g, true);
    }

    // As a host plays: every track comes on after PLAY, then tracks drop out and come back
    // and loops change length from bar to bar; one tick changes nothing.
    const struct { const char* what; std::array<bool, 6> enabled; std::array<int, 6> steps; } bars[] {
        { "PLAY", { true, true, true, true, true, true }, { 16, 16, 16, 16, 16, 16 } },
        { "PERC long", { true, true, true, true, true, true }, { 16, 16, 16, 13, 16, 16 } },
        { "PERC short, KICK and BAS off", { false, true, true, true, false, true }, { 16, 12, 16, 3, 16, 32 } },
        { "nothing new", { false, true, true, true, false, true }, { 16, 12, 16, 3, 16, 32 } },
        { "all back", { true, true, true, true, true, true }, { 16, 16, 16, 16, 16, 16 } },
    };
    display.playing = true;
    for (const auto& bar : bars)
    {
        SCOPED_TRACE (bar.what);
        for (int t = 0; t < 6; ++t)
        {
            display.enabled[t] = bar.enabled[(size_t) t];
            display.stepCounts[t] = bar.steps[(size_t) t];
            // Each track gets a different mask of every fourth step, shifted by the track index:
            // track 2 gives 0x4444, which is steps 2, 6, 10 and 14.
            display.stepMasks[t] = 0x1111u << t;
        }
        // Moving the step on by three each bar makes the playhead position change as well.
        display.currentStep = display.currentStep + 3;

        // Discards marks left from earlier bars, so only this tick's marks are used.
        recorder.take();
        access.runTimerTick();
        const auto marked = recorder.take();
        EXPECT_FALSE (marked.containsRectangle (panel->getLocalBounds())) << "a tick never repaints the whole panel";
        {
            juce::Graphics g (screen);
            g.reduceClipRegion (marked);
            panel->paintEntireComponent (g, true);
        }

        juce::Image full (juce::Image::RGB, 1260, 820, true);
        {
            juce::Graphics g (full);
            panel->paintEntireComponent (g, true);
        }
        // Any pixel the tick should have marked but did not shows up as a difference from the full
        // paint.
        EXPECT_EQ (test::differingPixels (full, screen, full.getBounds()), 0);
        test::keepImageIfFailed (screen, "ticked-screen");
        test::keepImageIfFailed (full, "full-paint");
    }
}
}
