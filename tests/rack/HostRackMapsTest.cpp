/*
 * Checks how HostRack ties four macros per slot to a hosted plug-in's parameters. The cases cover
 * automatic mapping by name, learning from a turned knob, sending macro values while processing,
 * and randomising with undo. Each map holds a parameter index, a low and high window and the last
 * value sent, where -1 means nothing has been sent and the next processed piece sends. SynthRack
 * loads the fixture synth into slot 0's instrument position. index and the shared parameter
 * helpers find parameters by name, so tests do not depend on parameter order.
 */
#include <gtest/gtest.h>

#include "RackTestSupport.h"

using namespace vemla;
using namespace vemla::rackTest;

namespace
{
    juce::MemoryBlock noState;

    // home and rack are built, in that order, before the constructor body runs the load. rack is
    // destroyed before home.
    struct SynthRack
    {
        SynthRack() { EXPECT_EQ (rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), ""); }

        juce::AudioProcessor& plugin() { return *rack.getSlot (0, false).instance; }
        int index (const char* name) { return parameterIndex (plugin(), juce::String::fromUTF8 (name)); }

        TemporaryHome home;
        HostRack rack;
    };
}

TEST (HostRackMaps, AutoMapChoosesTheFixtureParametersByName)
{
    SynthRack s;
    const auto before = s.rack.changeCounter.load();

    // Four macros are filled, yet the counter moves once for the whole auto-map.
    EXPECT_EQ (s.rack.autoMapMacros (0), 4);
    EXPECT_EQ (s.rack.changeCounter.load(), before + 1);

    EXPECT_EQ (s.rack.getMacro (0, 0).parameterIndex, s.index ("Filter Cutoff"));
    EXPECT_EQ (s.rack.getMacro (0, 1).parameterIndex, s.index ("Resonance"));
    EXPECT_EQ (s.rack.getMacro (0, 2).parameterIndex, s.index ("Amp Decay"));
    EXPECT_EQ (s.rack.getMacro (0, 3).parameterIndex, s.index ("Envelope Depth Amount Modulation"));

    // Filter Cutoff stands at 0.5: a window of +-0.35, sent at the next piece.
    const auto m1 = s.rack.getMacro (0, 0);
    // The window is 0.5 − 0.35 = 0.15 to 0.5 + 0.35 = 0.85.
    EXPECT_NEAR (m1.low, 0.15f, 1e-6f);
    EXPECT_NEAR (m1.high, 0.85f, 1e-6f);
    EXPECT_EQ (m1.lastSent, -1.0f);

    // The parameter name comes back cut to its first 24 characters.
    EXPECT_EQ (s.rack.getMacroParameterName (0, 3), "Envelope Depth Amount Mo");
    EXPECT_EQ (s.rack.getMacroParameterName (0, 0), "Filter Cutoff");

    // Everything mappable is mapped: a second run finds nothing and counts nothing.
    EXPECT_EQ (s.rack.autoMapMacros (0), 0);
    EXPECT_EQ (s.rack.changeCounter.load(), before + 1);
}

TEST (HostRackMaps, NewMapsAreSentInTheFirstPiece)
{
    SynthRack s;
    ASSERT_EQ (s.rack.autoMapMacros (0), 4);

    std::vector<float> l (16), r (16);
    const float zero[4] = { 0, 0, 0, 0 };
    // With every macro at 0, each freshly mapped parameter must be set to the low end of its
    // window.
    s.rack.processInstrument (0, nullptr, 0, zero, l.data(), r.data(), 16);

    for (int k = 0; k < 4; ++k)
    {
        const auto map = s.rack.getMacro (0, k);
        // The value written is low + 0 × (high − low), and lastSent records it.
        EXPECT_NEAR (s.plugin().getParameters()[map.parameterIndex]->getValue(), map.low, 1e-4f) << k;
        EXPECT_FLOAT_EQ (map.lastSent, map.low) << k;
    }
}

TEST (HostRackMaps, AutoMapKeepsExistingMapsAndFindsTheSwedishName)
{
    SynthRack s;
    s.rack.setMacro (0, 0, { s.index ("Amp Decay"), 0.0f, 1.0f, -1.0f });
    s.rack.setMacro (0, 2, { s.index ("Resonance"), 0.0f, 1.0f, -1.0f });

    // M1 and M3 are already taken, so auto-map fills just one macro.
    EXPECT_EQ (s.rack.autoMapMacros (0), 1);

    EXPECT_EQ (s.rack.getMacro (0, 0).parameterIndex, s.index ("Amp Decay"));
    EXPECT_EQ (s.rack.getMacro (0, 2).parameterIndex, s.index ("Resonance"));
    // Resonance is taken and Drive On is a switch: nothing is left for M2.
    EXPECT_EQ (s.rack.getMacro (0, 1).parameterIndex, -1);
    EXPECT_EQ (s.rack.getMacro (0, 3).parameterIndex, s.index ("Envelope Depth Amount Modulation"));
}

TEST (HostRackMaps, AutoMapUsesLängdWhenDecayIsTaken)
{
    SynthRack s;
    s.rack.setMacro (0, 0, { s.index ("Amp Decay"), 0.0f, 1.0f, -1.0f });
    s.rack.setMacro (0, 3, { s.index ("Envelope Depth Amount Modulation"), 0.0f, 1.0f, -1.0f });

    // With M1 and M4 taken, M2 and M3 are filled. M3 gets the fixture's length parameter because
    // Amp Decay is already mapped.
    EXPECT_EQ (s.rack.autoMapMacros (0), 2);
    EXPECT_EQ (s.rack.getMacro (0, 2).parameterIndex, s.index ("Svans L\xc3\x84NGD"));
}

TEST (HostRackMaps, NoPluginMeansNoMapsNoDiceAndNoNames)
{
    TemporaryHome home;
    HostRack rack;
    // Without a plug-in, every call returns its neutral result and the counter stays at 0.
    EXPECT_EQ (rack.autoMapMacros (0), 0);
    EXPECT_EQ (rack.randomiseParameters (0, true, 1.0f), 0);
    EXPECT_EQ (rack.getMacroParameterName (0, 0), "");
    EXPECT_FALSE (rack.undoRandomise (0, false));
    EXPECT_EQ (rack.changeCounter.load(), 0u);
}

TEST (HostRackMaps, AMapOfAMissingParameterIsNeverSentAndHasNoName)
{
    SynthRack s;
    // Index 999 lies beyond the fixture's parameters.
    s.rack.setMacro (0, 1, { 999, 0.0f, 1.0f, -1.0f });
    EXPECT_EQ (s.rack.getMacroParameterName (0, 1), "");

    // Processing still succeeds with such a map in place.
    EXPECT_TRUE (runInstrument (s.rack, 0, nullptr, 0, 32));
    // lastSent stays -1 because nothing was sent.
    EXPECT_EQ (s.rack.getMacro (0, 1).lastSent, -1.0f);
}

TEST (HostRackMaps, LearnTakesTheNextParameterTheUserTurns)
{
    struct Case { float value, low, high; };
    // The window is the turned value ± 0.35 clamped to 0..1. For 0.9 that is 0.55 to 1.25, cut to
    // 1.0. For 0.1 it is −0.25, raised to 0, up to 0.45.
    const Case cases[] = { { 0.9f, 0.55f, 1.0f }, { 0.1f, 0.0f, 0.45f } };

    for (auto& c : cases)
    {
        SynthRack s;
        auto* resonance = parameter (s.plugin(), "Resonance");
        s.rack.beginLearn (0, 2);
        const auto before = s.rack.changeCounter.load();

        // The learn completes within this call, since the map is read right after it with no
        // message loop run.
        resonance->setValueNotifyingHost (c.value);

        const auto map = s.rack.getMacro (0, 2);
        EXPECT_EQ (map.parameterIndex, s.index ("Resonance"));
        EXPECT_NEAR (map.low, c.low, 1e-6f);
        EXPECT_NEAR (map.high, c.high, 1e-6f);
        EXPECT_FLOAT_EQ (map.lastSent, c.value);
        EXPECT_EQ (s.rack.getSlot (0, false).learnMacro.load(), -1);
        EXPECT_EQ (s.rack.changeCounter.load(), before + 1);

        // The learned parameter does not jump while the macro sits at the learned value.
        const float macros[4] = { 0, 0, (c.value - c.low) / (c.high - c.low), 0 };
        // For 0.9 the macro is 0.35/0.45 ≈ 0.778, which maps back to 0.55 + 0.778 × 0.45 = 0.9.
        std::vector<float> l (16), r (16);
        s.rack.processInstrument (0, nullptr, 0, macros, l.data(), r.data(), 16);
        EXPECT_NEAR (resonance->getValue(), c.value, 1e-4f);
    }
}

TEST (HostRackMaps, TheRacksOwnWritesNeverCompleteALearn)
{
    SynthRack s;
    // A full-range map on Filter Cutoff makes processing write to that parameter.
    s.rack.setMacro (0, 0, { s.index ("Filter Cutoff"), 0.0f, 1.0f, -1.0f });
    s.rack.beginLearn (0, 1);

    // Randomise, undo, nudge and two processed pieces are all writes made by the rack itself.
    s.rack.randomiseParameters (0, false, 1.0f);
    EXPECT_TRUE (s.rack.undoRandomise (0, false));
    s.rack.randomiseParameters (0, false, 0.25f);
    runInstrument (s.rack, 0, nullptr, 0, 16);
    runInstrument (s.rack, 0, nullptr, 0, 16);

    // Echoes the plug-in might post back later must not count either.
    runMessageLoopFor (300);

    // M2's learn is still armed and has taken nothing.
    EXPECT_EQ (s.rack.getSlot (0, false).learnMacro.load(), 1);
    EXPECT_EQ (s.rack.getMacro (0, 1).parameterIndex, -1);

    // A mapped parameter reporting the value its map sent is an echo, not a turn.
    parameter (s.plugin(), "Filter Cutoff")->setValueNotifyingHost (s.rack.getMacro (0, 0).lastSent);
    // Writing back exactly the map's lastSent value must leave the learn armed.
    EXPECT_EQ (s.rack.getSlot (0, false).learnMacro.load(), 1);

    // The user's own turn still completes it.
    parameter (s.plugin(), "Amp Decay")->setValueNotifyingHost (0.3f);
    EXPECT_EQ (s.rack.getMacro (0, 1).parameterIndex, s.index ("Amp Decay"));
}

TEST (HostRackMaps, OnlyATurnedKnobCountsAsACompletedLearn)
{
    SynthRack s;
    s.rack.beginLearn (0, 1);
    // completedLearns is a separate counter from changeCounter.
    const auto learns = s.rack.completedLearns.load();

    // Loads, auto-maps and unloads on another track move the change counter alone.
    EXPECT_EQ (s.rack.loadPluginIntoSlot (2, describe (synthBundle()), noState, false), "");
    // Auto-map on track 2 does map something, yet it must not count as a learn.
    EXPECT_GT (s.rack.autoMapMacros (2), 0);
    s.rack.unloadSlot (2, false);
    EXPECT_EQ (s.rack.completedLearns.load(), learns);
    EXPECT_EQ (s.rack.getSlot (0, false).learnMacro.load(), 1) << "the learn still waits";

    parameter (s.plugin(), "Amp Decay")->setValueNotifyingHost (0.3f);
    EXPECT_EQ (s.rack.completedLearns.load(), learns + 1);
}

TEST (HostRackMaps, RemovingOrReplacingThePlugInEndsItsLearn)
{
    for (const bool replace : { false, true })
    {
        SynthRack s;
        s.rack.beginLearn (0, 3);

        if (replace)
            EXPECT_EQ (s.rack.loadPluginIntoSlot (0, describe (synthBundle()), noState, false), "");
        else
            s.rack.unloadSlot (0, false);

        // Both paths disarm the learn without counting it as completed.
        EXPECT_EQ (s.rack.getSlot (0, false).learnMacro.load(), -1) << replace;
        EXPECT_EQ (s.rack.completedLearns.load(), 0u) << replace;

        if (replace)
        {
            // The new plug-in's knobs map nothing the user did not ask for.
            parameter (s.plugin(), "Amp Decay")->setValueNotifyingHost (0.3f);
            EXPECT_EQ (s.rack.getMacro (0, 3).parameterIndex, -1);
            EXPECT_EQ (s.rack.completedLearns.load(), 0u);
        }
    }
}

TEST (HostRackMaps, TheEffectPositionNeverLearns)
{
    TemporaryHome home;
    HostRack rack;
    ASSERT_EQ (rack.loadPluginIntoSlot (0, describe (effectBundle()), noState, true), "");
    // The learn is armed by writing the effect slot's field directly.
    rack.getSlot (0, true).learnMacro = 0;
    parameter (*rack.getSlot (0, true).instance, "Depth")->setValueNotifyingHost (0.7f);
    // Even with learnMacro armed, an effect parameter change maps nothing.
    EXPECT_EQ (rack.getSlot (0, true).macros[0].parameterIndex, -1);
}

TEST (HostRackMaps, RandomisingLeavesExcludedAndFixedParametersAloneAndCanBeUndone)
{
    SynthRack s;
    auto& plugin = s.plugin();
    juce::Array<float> before;
    for (auto* p : plugin.getParameters())
        before.add (p->getValue());

    // A lastSent of 0.5 is set so that its reset can be seen.
    s.rack.setMacro (0, 0, { s.index ("Filter Cutoff"), 0.0f, 1.0f, 0.5f });

    // Continuous: Filter Cutoff, Resonance, Amp Decay, Envelope Depth, Svans LÄNGD.
    const int changed = s.rack.randomiseParameters (0, false, 1.0f);
    // The five continuous parameters are counted, and the two discrete ones add at most two more.
    EXPECT_GE (changed, 5);
    EXPECT_LE (changed, 7);
    EXPECT_NE (s.rack.getSlot (0, false).undoState, nullptr);
    // Randomising clears lastSent, so the macro is sent again on the next piece.
    EXPECT_EQ (s.rack.getMacro (0, 0).lastSent, -1.0f);

    // The excluded and fixed parameters keep their exact values.
    for (auto* name : { "Dry/Wet Mix", "Output", "Tone Lock", "Bypass" })
        EXPECT_FLOAT_EQ (parameter (plugin, name)->getValue(), before[s.index (name)]) << name;

    for (auto* p : plugin.getParameters())
        EXPECT_TRUE (p->getValue() >= 0.0f && p->getValue() <= 1.0f);

    // Undo restores every value from the snapshot and then drops it, so a second undo has nothing
    // to restore.
    EXPECT_TRUE (s.rack.undoRandomise (0, false));
    EXPECT_EQ (s.rack.getSlot (0, false).undoState, nullptr);
    for (int i = 0; i < plugin.getParameters().size(); ++i)
        EXPECT_NEAR (plugin.getParameters()[i]->getValue(), before[i], 1e-6f) << i;

    EXPECT_FALSE (s.rack.undoRandomise (0, false));
}

TEST (HostRackMaps, NudgingWithAmountZeroWritesButDoesNotMoveContinuousParameters)
{
    SynthRack s;
    const float cutoff = parameter (s.plugin(), "Filter Cutoff")->getValue();
    const float decay = parameter (s.plugin(), "Amp Decay")->getValue();

    // With amount 0, the five continuous parameters are still written and counted, but their
    // values stay the same.
    EXPECT_EQ (s.rack.randomiseParameters (0, false, 0.0f), 5);
    EXPECT_FLOAT_EQ (parameter (s.plugin(), "Filter Cutoff")->getValue(), cutoff);
    EXPECT_FLOAT_EQ (parameter (s.plugin(), "Amp Decay")->getValue(), decay);
}

TEST (HostRackMaps, ANudgeMovesContinuousParametersByAtMostTheAmount)
{
    SynthRack s;
    auto* cutoff = parameter (s.plugin(), "Filter Cutoff");

    for (int round = 0; round < 40; ++round)
    {
        const float v = cutoff->getValue();
        s.rack.randomiseParameters (0, false, 0.25f);
        // 40 nudges in a row must each stay within 0.25 of the value before it.
        EXPECT_LE (std::abs (cutoff->getValue() - v), 0.25f + 1e-6f);
    }
}

TEST (HostRackMaps, DiscreteParametersLandOnTheirSteps)
{
    SynthRack s;
    auto* type = parameter (s.plugin(), "Filter Type");
    auto* drive = parameter (s.plugin(), "Drive On");

    for (int round = 0; round < 30; ++round)
    {
        s.rack.randomiseParameters (0, false, 1.0f);
        // Filter Type has steps at 0, 0.5 and 1, so twice its value must be a whole number.
        const float t = type->getValue() * 2.0f;
        EXPECT_NEAR (t, std::round (t), 1e-4f);
        EXPECT_TRUE (drive->getValue() == 0.0f || drive->getValue() == 1.0f) << drive->getValue();
    }
}
