#include "EditorTestSupport.h"
#include "PanelTestAccess.h"
#include "PixelChecks.h"
#include "editor/Palette.h"
#include "processor/ParameterIds.h"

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
}
