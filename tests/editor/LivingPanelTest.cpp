#include "EditorTestSupport.h"
#include "PanelTestAccess.h"
#include "PixelChecks.h"
#include "editor/Palette.h"
#include "processor/ParameterIds.h"
#include "support/ProcessorHarness.h"

// The panel's timer and small actions, driven through the panel itself.
namespace vemla
{
using test::PanelFixture;

TEST_F (PanelFixture, FirstTickShowsNoTextAndDisablesWhatHasNothingToDo)
{
    VemlaPanelTestAccess access (*panel);
    access.runTimerTick();
    EXPECT_EQ (panel->getStatus(), "");
    EXPECT_FALSE (access.prevIdeaButton().isEnabled()) << "no ideas yet";
    EXPECT_FALSE (access.nextIdeaButton().isEnabled());
    EXPECT_FALSE (access.unpinButton().isEnabled()) << "nothing pinned";
}

TEST_F (PanelFixture, NewIdeaReportsItsCaptionAndOpensTheWayBack)
{
    VemlaPanelTestAccess access (*panel);
    access.newIdeaButton().onClick();
    EXPECT_EQ (panel->getStatus(), processor->describeCurrentIdea());
    EXPECT_TRUE (panel->getStatus().isNotEmpty());

    access.runTimerTick();
    EXPECT_TRUE (access.prevIdeaButton().isEnabled());
    EXPECT_FALSE (access.nextIdeaButton().isEnabled());

    access.prevIdeaButton().onClick();
    access.runTimerTick();
    EXPECT_FALSE (access.prevIdeaButton().isEnabled());
    EXPECT_TRUE (access.nextIdeaButton().isEnabled());
}

TEST_F (PanelFixture, DiceAndPinButtonsReportInTheStatusLine)
{
    VemlaPanelTestAccess access (*panel);

    access.lanePanel (2).onDice();
    EXPECT_EQ (panel->getStatus(), "Bana 3 slumpad.");

    access.kitDice().onClick();
    EXPECT_TRUE (panel->getStatus().startsWith ("Kit: ")) << panel->getStatus();
    EXPECT_GE (processor->parameterState().getRawParameterValue (ParameterIds::kit)->load(), 1.0f);

    access.pinButton().onClick();
    EXPECT_EQ (panel->getStatus(), juce::String::fromUTF8 ("Fäst! Från nästa takt kretsar allt kring detta."));

    const auto seedBefore = panel->getStatus();
    access.seedDice().onClick();
    EXPECT_EQ (panel->getStatus(), seedBefore) << "the seed dice reports nothing";

    access.trackDice (4).onClick();
    EXPECT_TRUE (panel->getStatus().startsWith ("BAS: ")) << panel->getStatus();
}

TEST_F (PanelFixture, StoppedPanelWaitsForPlayAndShowsThePinLine)
{
    const auto image = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    EXPECT_GT (test::countPixels (image, { 806, 14, 274, 38 }, palette::dim, 0), 0) << "VÄNTAR PÅ PLAY";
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
        head.ppq = *head.ppq + 512.0 / 48000.0 * head.bpm / 60.0;
    }
    processor->setPlayHead (nullptr);

    juce::RectangleList<int> live;
    std::array<juce::Rectangle<int>, 6> patterns;
    for (int t = 0; t < 6; ++t)
        patterns[(size_t) t] = { 140, 162 + 46 * t, 508, 46 };
    for (const auto& area : liveAreas (panel->getLocalBounds(), { 14, 14, 1232, 64 }, { 14, 86, 1232, 58 }, patterns))
        live.add (area);

    juce::Image full (juce::Image::RGB, 1260, 820, true), partial (juce::Image::RGB, 1260, 820, true);
    {
        juce::Graphics g (full);
        panel->paintEntireComponent (g, true);
    }
    {
        juce::Graphics g (partial);
        g.reduceClipRegion (live);
        panel->paintEntireComponent (g, true);
    }

    int differing = 0, drawn = 0;
    for (const auto& area : live)
    {
        differing += test::differingPixels (full, partial, area);
        drawn += area.getWidth() * area.getHeight() - test::countPixels (full, area, palette::card, 0);
    }
    EXPECT_EQ (differing, 0);
    EXPECT_GT (drawn, 20000) << "the areas hold more than empty card";
    test::keepImageIfFailed (full, "panel-full");
    test::keepImageIfFailed (partial, "panel-partial");
}
}
