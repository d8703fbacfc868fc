/*
 * Tests the editor's small widgets against a live processor or a whole panel: knob binding and
 * layout, the die's roll, tooltip and drawing, BanaPanel's hit rule and lane controls, and the
 * free binding helpers. ProcessorOnly builds a processor in a temporary home with the language
 * flags set, and PanelFixture supplies a panel whose lanes are reached through the test-access
 * wrappers. A click sent with triggerClick arrives as a posted message, so those tests run the
 * message loop before checking. RollingDie exposes clicked so that a roll runs at once, inside the
 * test.
 */
#include "EditorTestSupport.h"
#include "PanelTestAccess.h"
#include "PixelProbe.h"
#include "editor/BanaPanel.h"
#include "editor/DiceButton.h"
#include "editor/Knob.h"
#include "editor/ParameterBinding.h"

namespace vemla
{
namespace
{
    using test::PanelFixture;

    /** A die whose roll a test can run without the message loop. */
    struct RollingDie : DiceButton
    {
        using DiceButton::clicked;
    };

    // Members are built in declaration order, so the temporary home and the language flags are in
    // place before the processor is constructed, and they outlive it.
    struct ProcessorOnly : ::testing::Test
    {
        test::TemporaryHome home;
        test::LanguageFlagsGuard swedish { true, false };
        VemlaProcessor processor;
    };
}

// The slider's double-click return value is the bound parameter's default: 0.35 for kaos and 126
// for seed.
TEST_F (ProcessorOnly, AKnobBoundToAParameterReturnsToItsDefaultOnDoubleClick)
{
    Knob knob;
    knob.attach (processor.parameterState(), "kaos", "KAOS");

    EXPECT_TRUE (knob.isBound());
    EXPECT_TRUE (knob.getSlider().isDoubleClickReturnEnabled());
    // The default is compared with a tolerance because a float parameter value is read back as a
    // double.
    EXPECT_NEAR (knob.getSlider().getDoubleClickReturnValue(), 0.35, 1.0e-6);
    EXPECT_EQ (knob.getCaption(), "KAOS");

    // Attaching the same knob a second time must rebind it completely, replacing the return value
    // and the caption.
    knob.attach (processor.parameterState(), "seed", "SEED");
    EXPECT_DOUBLE_EQ (knob.getSlider().getDoubleClickReturnValue(), 126.0) << "a new binding replaces the old";
}

// An id the parameter state lacks leaves the knob without a binding, yet its slider still accepts
// and keeps values set directly.
TEST_F (ProcessorOnly, AKnobWithAnUnknownIdStaysUnboundAndTurnable)
{
    Knob knob;
    knob.attach (processor.parameterState(), "nosuchparameter", "X");

    EXPECT_FALSE (knob.isBound());
    EXPECT_FALSE (knob.getSlider().isDoubleClickReturnEnabled());
    knob.getSlider().setValue (0.5);
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 0.5);
}

// The text strip is a fixed 26 pixels and the dial clamps at zero: 110 gives 84, 27 gives 1, and
// both 26 and 10 give 0 rather than a negative height.
TEST (Knob, TheDialLeavesTheBottomTwentySixPixelsToItsText)
{
    Knob knob;
    struct Case { int height, sliderHeight; };
    for (const auto c : { Case { 110, 84 }, Case { 27, 1 }, Case { 26, 0 }, Case { 10, 0 } })
    {
        // The width stays at 72, so only the height drives the dial.
        knob.setSize (72, c.height);
        EXPECT_EQ (knob.getSlider().getHeight(), c.sliderHeight) << c.height;
    }
}

// Over 200 rolls, each new face must differ from the one before it and must stay within 1 to 6.
TEST (DiceButton, ARollNeverShowsTheSameFaceTwice)
{
    RollingDie die;
    for (int roll = 0; roll < 200; ++roll)
    {
        const auto before = die.face;
        die.clicked();
        EXPECT_NE (die.face, before);
        EXPECT_GE (die.face, 1);
        EXPECT_LE (die.face, 6);
    }
}

// faceSeen starts at 0, which is never a face, so a non-zero value proves that onClick ran, and a
// value other than faceBefore proves that it ran after the roll.
TEST (DiceButton, TheOwnersActionRunsAfterTheRoll)
{
    DiceButton die;
    int faceBefore = die.face, faceSeen = 0;
    die.onClick = [&] { faceSeen = die.face; };

    die.triggerClick();
    // triggerClick only posts the click, so nothing happens until the loop runs.
    test::runMessageLoopFor (20);
    EXPECT_NE (faceSeen, 0);
    EXPECT_NE (faceSeen, faceBefore);
}

// The inner block ends the Swedish guard before English is chosen. An empty text gives the default
// tooltip, a given text becomes the tooltip, and the component name is "dice" either way.
TEST (DiceButton, AnEmptyTooltipSaysRandomiseInTheLanguageShown)
{
    {
        test::LanguageFlagsGuard swedish (true, false);
        EXPECT_EQ (DiceButton().getTooltip(), "Slumpa");
        EXPECT_EQ (DiceButton ("Ny seed").getTooltip(), "Ny seed");
        EXPECT_EQ (DiceButton().getName(), "dice");
    }
    test::EnglishChosen english;
    EXPECT_EQ (DiceButton().getTooltip(), "Randomize");
}

TEST (DiceButton, AWideButtonDrawsASquareDieSizedByItsHeight)
{
    DiceButton die;
    die.face = 1;
    die.setSize (60, 20);
    // The die is drawn at height 20 inside a 60-wide button, so its square is centred
    // horizontally.
    const auto probe = test::PixelProbe::of (die);

    // Side 18, from x = 30 - 9 = 21.
    EXPECT_EQ (probe.at (10, 10).getAlpha(), 0) << probe.keepImage();
    // Columns 10 and 50 lie outside the square's span of 21 to 39, so they must be fully
    // transparent.
    EXPECT_EQ (probe.at (50, 10).getAlpha(), 0) << probe.keepImage();
    // Face 1 has only its centre pip, at the square's middle (30, 10).
    EXPECT_GT (probe.at (30, 10).getAlpha(), 200) << "the centre pip; " << probe.keepImage();
}

//==============================================================================
TEST (BanaPanel, EuclideanHitsFollowStepsHitsAndRotation)
{
    // Builds one character per step, x for a hit and a dot for a rest, by asking isHit about each
    // step index.
    const auto hitsOf = [] (int steps, int hits, int rotation)
    {
        juce::String pattern;
        for (int i = 0; i < steps; ++i)
            pattern << (BanaPanel::isHit (i, steps, hits, rotation) ? "x" : ".");
        return pattern;
    };

    EXPECT_EQ (hitsOf (8, 3, 0), "x..x..x.");
    // Rotation moves each hit later by that many steps: the hits at 0, 3 and 6 move to 2, 5 and 0
    // when the rotation is 2.
    EXPECT_EQ (hitsOf (8, 3, 2), "x.x..x..");
    EXPECT_EQ (hitsOf (8, 3, -1), "..x..x.x") << "negative rotation wraps";
    EXPECT_EQ (hitsOf (5, 9, 0), "xxxxx") << "more hits than steps fills every step";
    EXPECT_EQ (hitsOf (5, 0, 0), ".....");
    // Rotation is taken modulo the step count: 33 mod 4 is 1, so the single hit moves from step 0
    // to step 1.
    EXPECT_EQ (hitsOf (4, 1, 33), ".x..") << "a large bump wraps";
}

TEST_F (PanelFixture, LaneSlidersShowTheirPrefixAndWholeValueInTheLanguageShown)
{
    VemlaPanelTestAccess access (*panel);
    BanaPanelTestAccess lane (access.lanePanel (0));

    // Plain values are set on lane 1's parameters; the sliders bound to them follow.
    setPlain ("b1steg", 16.0f);
    setPlain ("b1slag", 5.0f);
    setPlain ("b1rot", 3.0f);
    // The text shown is the prefix followed by the value as a whole number.
    EXPECT_EQ (lane.stegSlider().getTextFromValue (lane.stegSlider().getValue()), "STEG 16");
    EXPECT_EQ (lane.slagSlider().getTextFromValue (lane.slagSlider().getValue()), "SLAG 5");
    EXPECT_EQ (lane.rotSlider().getTextFromValue (lane.rotSlider().getValue()), "ROT 3");

    test::EnglishChosen english;
    // Once English is chosen, the same values show English prefixes.
    EXPECT_EQ (lane.stegSlider().getTextFromValue (16.0), "STEP 16");
    EXPECT_EQ (lane.slagSlider().getTextFromValue (5.0), "HITS 5");
}

// Lane 3's onDice must run once per click, and clearing onDice must make a later click do nothing
// rather than fail.
TEST_F (PanelFixture, TheLaneDieRunsTheOwnersAction)
{
    VemlaPanelTestAccess access (*panel);
    BanaPanelTestAccess lane (access.lanePanel (3));

    int calls = 0;
    access.lanePanel (3).onDice = [&] { ++calls; };
    lane.laneDice().triggerClick();
    test::runMessageLoopFor (20);
    EXPECT_EQ (calls, 1);

    access.lanePanel (3).onDice = nullptr;
    lane.laneDice().triggerClick();
    test::runMessageLoopFor (20);
    EXPECT_EQ (calls, 1) << "an empty action does nothing";
}

TEST_F (PanelFixture, LaneBoxesHoldTheirChoicesAndTranslatedTooltips)
{
    VemlaPanelTestAccess access (*panel);
    BanaPanelTestAccess lane (access.lanePanel (0));
    // The cast proves that b1mal is a choice parameter; ASSERT stops the test before a null
    // pointer is dereferenced.
    const auto* target = dynamic_cast<juce::AudioParameterChoice*> (processor->parameterState().getParameter ("b1mal"));
    ASSERT_NE (target, nullptr);
    EXPECT_EQ (lane.malBox().getNumItems(), target->choices.size());
    EXPECT_EQ (lane.malBox().getTooltip(), juce::String::fromUTF8 ("Vad banan rycker i. M1–M4 styr även rattar i inladdade VST:er."));
}
}

namespace vemla
{
// For ids the state lacks, each attach returns nullptr and the box stays empty; a parameter that
// exists but is not a choice fills no items, yet it still binds a slider.
TEST_F (ProcessorOnly, BindingToAnIdTheStateLacksLeavesTheControlUnbound)
{
    auto& state = processor.parameterState();
    juce::ComboBox box;
    juce::TextButton button;
    juce::Slider slider;

    binding::fillWithChoices (box, state, "nosuchchoice");
    EXPECT_EQ (box.getNumItems(), 0);
    // The box is centred even when no choices could be filled.
    EXPECT_EQ (box.getJustificationType().getFlags(), juce::Justification::centred);
    EXPECT_EQ (binding::attach (state, "nosuchchoice", box), nullptr);
    EXPECT_EQ (binding::attach (state, "nosuchswitch", button), nullptr);
    EXPECT_EQ (binding::attach (state, "nosuchslider", slider), nullptr);

    binding::fillWithChoices (box, state, "kaos");
    EXPECT_EQ (box.getNumItems(), 0) << "a parameter that is not a choice gives no items";
    EXPECT_NE (binding::attach (state, "kaos", slider), nullptr);
}
}
