/*
 * Checks trackStripLook, which turns a TrackStripState into captions, colours, enabled flags and
 * tooltips for a track's strip, and readTrackStrip, which fills that state from the processor and
 * the rack. Most tests build the state by hand. The MenuTest case instead loads the fixture
 * plug-ins and reads the state back, then passes it through trackStripLook. The tick argument to
 * trackStripLook only affects the blink of a learning macro button.
 */
#include "editor/Palette.h"
#include "editor/TrackStripLook.h"
#include "language/LetterCase.h"

#include "editor/menus/MenuTestSupport.h"

using namespace vemla;
using namespace vemla::menuTest;
using namespace vemla::rackTest;

namespace
{
    // The expected colours are written as literal ARGB values, so any change to the strip's
    // colours must be matched here.
    const juce::Colour plain { 0xFF232527u };
    const juce::Colour pluginColour { 0xFF1E6F78u };
    const juce::Colour ownSound { 0xFF7D420Du };
    const juce::Colour mapped { 0xFF2EA7B5u };
    const juce::Colour learningDark { 0xFFC96A16u };
    const juce::Colour learningBright { 0xFFFF8A1Fu };

    // The literals carry UTF-8 escapes, and fromUTF8 decodes them so they compare equal to the
    // juce::String values the look produces.
    juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
}

TEST (TrackStripLook, CaptionsAndColoursFollowWhatTheTrackPlays)
{
    // `what` only labels failures. `loaded`, `name`, `label` and `own` fill the state, and
    // `caption` and `colour` are the expected results.
    struct Case { const char* what; bool loaded; const char* name; const char* label; bool own; const char* caption; juce::Colour colour; };
    // A loaded instrument's name replaces the sound label and gives the plug-in colour even when
    // `own` is set. Without one, `own` alone chooses between the own-sound colour and plain.
    // Non-ASCII letters are uppercased as well.
    const Case cases[] = {
        { "the kit's sample", false, "", "Deep Kick", false, "DEEP KICK \xe2\x96\xbe", plain },
        { "its own sound", false, "", "SYNT", true, "SYNT \xe2\x96\xbe", ownSound },
        { "an acid row", false, "", "VEMLA M\xc3\xb6rker 17", true, "VEMLA M\xc3\x96RKER 17 \xe2\x96\xbe", ownSound },
        { "a plug-in", true, "Mono Synth", "SYNT", true, "MONO SYNTH \xe2\x96\xbe", pluginColour },
    };

    for (const auto& c : cases)
    {
        TrackStripState state;
        state.instrumentLoaded = c.loaded;
        state.instrumentName = c.name;
        state.soundLabel = utf8 (c.label);
        state.ownSound = c.own;

        const auto look = trackStripLook (state, 0);
        EXPECT_EQ (look.soundCaption, utf8 (c.caption)) << c.what;
        EXPECT_EQ (look.soundColour, c.colour) << c.what;
        // In every case the enabled flag follows instrumentLoaded alone.
        EXPECT_EQ (look.showEnabled, c.loaded) << c.what;
    }
}

TEST (TrackStripLook, TheEffectCaptionIsCutToEightCharacters)
{
    TrackStripState state;
    // With no effect loaded, the caption is a fixed marker and the colour is plain.
    EXPECT_EQ (trackStripLook (state, 0).effectCaption, utf8 ("FX \xe2\x96\xbe"));
    EXPECT_EQ (trackStripLook (state, 0).effectColour, plain);

    state.effectLoaded = true;
    state.effectName = "Spring Reverb";
    // "Spring Reverb" is uppercased and cut to its first eight characters, so the space counts as
    // one of them and no marker is appended.
    EXPECT_EQ (trackStripLook (state, 0).effectCaption, "SPRING R");
    EXPECT_EQ (trackStripLook (state, 0).effectColour, pluginColour);
}

TEST (TrackStripLook, WithoutAnInstrumentTheMacroButtonsAreDisabledAndPlain)
{
    TrackStripState state;
    state.learnMacro = 1;                    // left over from an unloaded plug-in
    state.macroMapped[0] = true;

    // Tick 8 would be a bright phase for a learning button, so the plain colour here shows that
    // the blink is suppressed, not merely off-phase.
    const auto look = trackStripLook (state, 8);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FALSE (look.macroEnabled[k]);
        EXPECT_EQ (look.macroColour[k], plain);
        // Without an instrument, every button gets the same generic tooltip instead of naming a
        // knob.
        EXPECT_EQ (look.macroTooltip[k], utf8 ("Klicka, vrid sedan en ratt i pluggen: dirigenten tar \xc3\xb6ver den. M1 f\xc3\xb6ljer energin."));
    }
}

TEST (TrackStripLook, ALearningButtonAlternatesEveryEightTicksAndAMappedOneNamesItsKnob)
{
    TrackStripState state;
    state.instrumentLoaded = true;
    state.instrumentName = "Mono Synth";
    // learnMacro is zero-based, so 1 is the second button, which is checked through
    // macroColour[1].
    state.learnMacro = 1;
    state.macroMapped[2] = true;
    state.macroParameterNames[2] = "Filter Cutoff";

    struct Case { unsigned int tick; juce::Colour m2; };
    // The colour flips every eight ticks: ticks 0 to 7 are dark, 8 to 15 bright, 16 dark again,
    // and 24 (24 / 8 = 3, odd) bright.
    const Case cases[] = { { 0, learningDark }, { 7, learningDark }, { 8, learningBright }, { 15, learningBright },
                           { 16, learningDark }, { 24, learningBright } };

    for (const auto& c : cases)
    {
        const auto look = trackStripLook (state, c.tick);
        EXPECT_EQ (look.macroColour[1], c.m2) << c.tick;
        // Learning on one button leaves the others alone: an unmapped button stays plain and a
        // mapped one keeps the mapped colour at every tick.
        EXPECT_EQ (look.macroColour[0], plain) << c.tick;
        EXPECT_EQ (look.macroColour[2], mapped) << c.tick;
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE (look.macroEnabled[k]);
    }

    const auto look = trackStripLook (state, 0);
    // The button is named one-based (M3 for index 2), while the number after "klang" is the
    // zero-based index.
    EXPECT_EQ (look.macroTooltip[2], "M3 (klang 2) styr: Filter Cutoff");
}

//==============================================================================
TEST_F (MenuTest, TheStripStateIsReadFromTheProcessorAndTheRack)
{
    // After these two loads, the test expects track 4 to report both an instrument and an effect.
    load (synthBundle(), 4, false);
    load (effectBundle(), 4, true);
    // Macro 3 of track 4 is mapped to the synth's Amp Decay parameter. The remaining values are
    // passed as shown.
    rack().setMacro (4, 3, { rackTest::parameterIndex (instrument (4), "Amp Decay"), 0.0f, 1.0f, -1.0f });
    rack().beginLearn (4, 0);
    // This makes ownSound true, yet the caption below still shows the plug-in's name, because a
    // loaded instrument takes precedence.
    processor.setTrackSound (4, "synt");

    const auto state = readTrackStrip (processor, rack(), 4);
    EXPECT_TRUE (state.instrumentLoaded);
    EXPECT_EQ (state.instrumentName, "Vemla Fixture Synth");
    EXPECT_TRUE (state.ownSound);
    EXPECT_TRUE (state.effectLoaded);
    EXPECT_EQ (state.effectName, "Vemla Fixture Effect");
    EXPECT_EQ (state.learnMacro, 0);
    EXPECT_TRUE (state.macroMapped[3]);
    EXPECT_FALSE (state.macroMapped[1]);
    EXPECT_EQ (state.macroParameterNames[3], "Amp Decay");

    const auto look = trackStripLook (state, 0);
    EXPECT_EQ (look.soundCaption, utf8 ("VEMLA FIXTURE SYNTH \xe2\x96\xbe"));
    // The effect name is cut to eight characters, space included, which leaves "VEMLA FI".
    EXPECT_EQ (look.effectCaption, "VEMLA FI");
    EXPECT_EQ (look.macroTooltip[3], utf8 ("M4 (klang 3) styr: Amp Decay"));

    // Track 0 has nothing loaded, so its sound label comes straight from the processor.
    const auto empty = readTrackStrip (processor, rack(), 0);
    EXPECT_FALSE (empty.instrumentLoaded);
    EXPECT_FALSE (empty.ownSound);
    EXPECT_EQ (empty.soundLabel, processor.getTrackSoundLabel (0));
}

TEST (TrackStripLook, CaptionsAreUpperCasedWithoutTheLocale)
{
    // Every letter is uppercased, accented ones included, while digits and spaces are kept.
    EXPECT_EQ (upperCaseText (utf8 ("J\xc3\xa4rn \xc3\xa5 \xc3\xb6 \xc3\xa9 ok 9")), utf8 ("J\xc3\x84RN \xc3\x85 \xc3\x96 \xc3\x89 OK 9"));
}
