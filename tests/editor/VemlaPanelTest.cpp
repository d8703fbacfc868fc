/*
 * Tests VemlaPanel as a plug-in and as a standalone program: its size and first page, and which
 * controls each page shows. It also checks the standalone-only tempo knob and play switch, the
 * about card opened from the logo, and how choice boxes, knobs and switches follow processor
 * parameters. PanelFixture builds the panel over a processor and sets parameters through setPlain;
 * StandalonePanel only changes the wrapper type it passes in. Visibility is checked through the
 * lists in VemlaPanelTestAccess, so a control left out of those lists goes unchecked. The track
 * colour table and the style display names are tested without a panel.
 */
#include "EditorTestSupport.h"
#include "PanelTestAccess.h"
#include "editor/Palette.h"
#include "conductor/StyleTable.h"
#include "editor/StyleDisplayName.h"
#include "editor/TrackColour.h"

namespace vemla
{
namespace
{
    using test::PanelFixture;

    struct StandalonePanel : PanelFixture
    {
        // The same fixture, but the processor reports the standalone wrapper type, which makes the
        // tempo knob and play switch appear.
        StandalonePanel() : PanelFixture (juce::AudioProcessor::wrapperType_Standalone) {}
    };

    void expectVisible (const std::vector<juce::Component*>& components, bool visible, const char* what)
    {
        for (size_t i = 0; i < components.size(); ++i)
            EXPECT_EQ (components[i]->isVisible(), visible) << what << " #" << i;
    }
}

TEST_F (PanelFixture, OpensAtFullSizeOnTheConductorPageWithTheAboutCardHidden)
{
    EXPECT_EQ (panel->getWidth(), 1260);
    EXPECT_EQ (panel->getHeight(), 820);
    EXPECT_EQ (panel->getCurrentPage(), 0);

    VemlaPanelTestAccess access (*panel);
    EXPECT_FALSE (access.aboutOverlay().isVisible());
    // Only the tooltip window, which the framework keeps always on top, may lie above it.
    const auto overlayIndex = panel->getIndexOfChildComponent (&access.aboutOverlay());
    for (int i = overlayIndex + 1; i < panel->getNumChildComponents(); ++i)
        EXPECT_NE (dynamic_cast<juce::TooltipWindow*> (panel->getChildComponent (i)), nullptr) << "child " << i << " above the about card";
}

TEST_F (PanelFixture, SetPageClampsAndShowsExactlyOnePage)
{
    VemlaPanelTestAccess access (*panel);

    struct Case { int requested, shown; };
    // Pages clamp to the range 0 to 2: -3 shows page 0 and 7 shows page 2.
    for (const auto c : { Case { 1, 1 }, Case { -3, 0 }, Case { 2, 2 }, Case { 7, 2 }, Case { 0, 0 } })
    {
        SCOPED_TRACE (c.requested);
        panel->setPage (c.requested);
        EXPECT_EQ (panel->getCurrentPage(), c.shown);

        expectVisible (access.conductorPage(), c.shown == 0, "conductor page");
        expectVisible (access.lanesPage(), c.shown == 1, "lanes page");
        expectVisible (access.noisePage(), c.shown == 2, "noise page");
        expectVisible (access.everyPage(), true, "header, track strips and tabs");

        // The shown page's tab takes accentDark and the others take surface.
        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ (access.pageTab (tab).findColour (juce::TextButton::buttonColourId),
                       tab == c.shown ? palette::accentDark : palette::surface) << "tab " << tab;
    }
}

TEST_F (PanelFixture, ThePlugInNeverShowsTheTempoKnobOrThePlaySwitch)
{
    VemlaPanelTestAccess access (*panel);
    EXPECT_FALSE (panel->runsStandalone());

    for (const auto page : { 0, 1, 2, 0 })
    {
        panel->setPage (page);
        EXPECT_FALSE (access.tempoKnob().isVisible()) << page;
        EXPECT_FALSE (access.spelaToggle().isVisible()) << page;
    }
    // In the plug-in the style box starts at x 586; the standalone layout puts it 80 pixels
    // further right, at 666.
    EXPECT_EQ (access.stilBox().getX(), 586);
}

TEST_F (StandalonePanel, TheStandaloneProgramShowsTempoAndPlayOnTheConductorPageOnly)
{
    VemlaPanelTestAccess access (*panel);
    ASSERT_TRUE (panel->runsStandalone());

    for (const auto page : { 0, 1, 2, 0 })
    {
        panel->setPage (page);
        EXPECT_EQ (access.tempoKnob().isVisible(), page == 0) << page;
        EXPECT_EQ (access.spelaToggle().isVisible(), page == 0) << page;
    }
    EXPECT_EQ (access.tempoKnob().getBounds(), juce::Rectangle<int> (510, 498, 72, 110));
    EXPECT_EQ (access.spelaToggle().getBounds(), juce::Rectangle<int> (514, 612, 64, 22));
    EXPECT_EQ (access.stilBox().getX(), 666);
}

TEST_F (PanelFixture, PageTabsSwitchPagesWhenClicked)
{
    VemlaPanelTestAccess access (*panel);
    access.pageTab (2).triggerClick();
    test::runMessageLoopFor (20);
    EXPECT_EQ (panel->getCurrentPage(), 2);
}

TEST_F (PanelFixture, OnlyAClickInsideTheLogoOpensTheAboutCard)
{
    VemlaPanelTestAccess access (*panel);
    // The logo area covers x 14 to 133 and y 14 to 77. The cases probe its edges: 134 and 78 lie
    // just past the far edges and 13 just before the left edge, while (14, 14) and (133, 77) are
    // corners inside.
    EXPECT_EQ (access.logoArea(), juce::Rectangle<int> (14, 14, 120, 64));

    struct Case { juce::Point<int> at; bool opens; };
    for (const auto c : { Case { { 134, 14 }, false }, Case { { 14, 78 }, false }, Case { { 13, 40 }, false },
                          Case { { 14, 14 }, true }, Case { { 133, 77 }, true } })
    {
        SCOPED_TRACE (c.at.toString());
        // The card is hidden before each click, so each case starts closed.
        access.aboutOverlay().setVisible (false);
        panel->mouseDown (test::clickAt (*panel, c.at));
        EXPECT_EQ (access.aboutOverlay().isVisible(), c.opens);
    }

    EXPECT_EQ (access.aboutOverlay().getBounds(), panel->getLocalBounds());
    access.aboutOverlay().mouseDown (test::clickAt (access.aboutOverlay(), { 5, 5 }));
    EXPECT_FALSE (access.aboutOverlay().isVisible()) << "a click outside the card closes it";
    // A logo click reopens the card, then a click at (630, 410), the centre of the 1260 by 820
    // panel, lands inside the card.
    panel->mouseDown (test::clickAt (*panel, { 60, 40 }));
    access.aboutOverlay().mouseDown (test::clickAt (access.aboutOverlay(), { 630, 410 }));
    EXPECT_FALSE (access.aboutOverlay().isVisible()) << "a click inside the card closes it";
}

TEST_F (PanelFixture, ChoiceBoxItemsAreTheParameterChoicesFromIdOne)
{
    VemlaPanelTestAccess access (*panel);

    for (auto* box : { &access.stilBox(), &access.kitBox(), &access.ekoTidBox() })
    {
        const auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (
            processor->parameterState().getParameter (box == &access.stilBox() ? "stil" : box == &access.kitBox() ? "kit" : "ekoTid"));
        ASSERT_NE (parameter, nullptr);
        ASSERT_EQ (box->getNumItems(), parameter->choices.size());
        for (int i = 0; i < box->getNumItems(); ++i)
        {
            EXPECT_EQ (box->getItemId (i), i + 1);
            EXPECT_EQ (box->getItemText (i), parameter->choices[i]);
        }
        // Box IDs are the choice index plus one, because a ComboBox ID of 0 means nothing is
        // selected.
        EXPECT_EQ (box->getSelectedId(), parameter->getIndex() + 1) << "the default is selected at once";
    }

    // Choice index 5 selects box ID 6.
    setPlain ("ekoTid", 5.0f);
    EXPECT_EQ (access.ekoTidBox().getSelectedId(), 6);
}

TEST_F (PanelFixture, KnobsAndSwitchesFollowTheirParameters)
{
    VemlaPanelTestAccess access (*panel);

    setPlain ("kaos", 0.75f);
    EXPECT_FLOAT_EQ ((float) access.kaosKnob().getSlider().getValue(), 0.75f);
    EXPECT_TRUE (access.kaosKnob().isBound());

    setPlain ("evighet", 1.0f);
    EXPECT_TRUE (access.evighetToggle().getToggleState());
    setPlain ("evighet", 0.0f);
    EXPECT_FALSE (access.evighetToggle().getToggleState());
}

TEST_F (PanelFixture, ButtonColoursAndTrackDiceFollowTheTracks)
{
    VemlaPanelTestAccess access (*panel);
    EXPECT_EQ (access.newIdeaButton().findColour (juce::TextButton::buttonColourId), palette::accentDark);
    EXPECT_EQ (access.pinButton().findColour (juce::TextButton::buttonColourId), palette::accentDark);
    EXPECT_EQ (access.sparkButton().findColour (juce::TextButton::buttonColourId).getARGB(), 0xFF23808Bu);

    for (int t = 0; t < VemlaPanel::tracks; ++t)
    {
        EXPECT_EQ (access.trackDice (t).colour, trackColour (t));
        EXPECT_EQ (access.levelKnob (t).getSlider().findColour (juce::Slider::rotarySliderFillColourId), trackColour (t));
    }
    EXPECT_EQ (access.trackDice (0).getTooltip(), juce::String::fromUTF8 ("Nytt ljud av samma sort på KICK"));
}

TEST (TrackColour, EachTrackHasItsColourAndOutOfRangeTracksClamp)
{
    const juce::uint32 expected[] = { 0xFFFF8A1F, 0xFFB9B6AE, 0xFF4FD1E0, 0xFF2EA7B5, 0xFFC96A16, 0xFF77DBE7 };
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ (trackColour (t).getARGB(), expected[t]) << t;

    // Out-of-range tracks clamp to the nearest end: -1 gives track 0's colour and 9 gives track
    // 5's.
    EXPECT_EQ (trackColour (-1), trackColour (0));
    EXPECT_EQ (trackColour (9), trackColour (5));
}

TEST (StyleDisplayName, RowsWrapAndTheLearnedStyleHasItsOwnName)
{
    test::LanguageFlagsGuard swedish (true, false);
    const auto row = [] (int index) { return juce::String::fromUTF8 (styleTable[index].name); };

    // Negative indices wrap over the 16 style rows: -1 gives row 15 and -16 gives row 0. Index 16
    // is the learned style, and index 17 with a given name shows that name.
    EXPECT_EQ (styleDisplayName (0, {}), row (0));
    EXPECT_EQ (styleDisplayName (15, {}), row (15));
    EXPECT_EQ (styleDisplayName (-1, {}), row (15));
    EXPECT_EQ (styleDisplayName (-16, {}), row (0));
    EXPECT_EQ (styleDisplayName (16, {}), juce::String::fromUTF8 ("LÄRD"));
    EXPECT_EQ (styleDisplayName (17, "Mitt"), "Mitt");

    // Once English is chosen, the learned style reads LEARNED.
    test::EnglishChosen english;
    EXPECT_EQ (styleDisplayName (16, {}), "LEARNED");
}
}
