/*
 * Tests the plug-in's saved state. buildPluginStateTree turns a PluginStateContent into a tree,
 * bytesOf packs it into the framework's binary XML container, and readBytes or readPluginState
 * parse it back into a result with an accepted flag and optional parts. Fixtures and helpers such
 * as fullContent, hostileCases and expectGoodPartsExcept come from StateTestSupport. The tests
 * cover byte-exact round trips, the order and uniqueness of child elements, the attribute layout
 * of learned styles and pins, damaged states that keep their good parts, and the StateContainer
 * guards on size, depth and entity references.
 */
#include "StateTestSupport.h"

#include "platform/OutsideXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

using namespace vemla;

using namespace stateTest;

//==============================================================================
TEST (PluginState, WritingReadingAndWritingAgainGivesTheSameBytes)
{
    // Writing the restored content again must give identical bytes, so the reader may neither drop
    // nor reorder anything the writer emits.
    const auto first = bytesOf (fullContent());
    const auto restored = readBytes (first);

    ASSERT_TRUE (restored.accepted);
    const auto second = bytesOf (contentOf (restored));

    // Comparing the XML text first gives a readable difference before the byte comparison.
    EXPECT_EQ (xmlTextOf (first), xmlTextOf (second));
    EXPECT_TRUE (first == second);
}

TEST (PluginState, ReadsBackEveryPartItWrote)
{
    const auto content = fullContent();
    const auto restored = readBytes (bytesOf (content));

    ASSERT_TRUE (restored.accepted);
    EXPECT_EQ (parameterValue (restored, "seed"), 42.0);
    EXPECT_EQ (parameterValue (restored, "tempo"), 126.5);
    EXPECT_EQ (restored.rack.toXmlString(), content.rack.toXmlString());

    for (int t = 0; t < vemla::trackCount; ++t)
        EXPECT_EQ (restored.trackSounds[t].value_or ("<none>"), content.trackSounds[t]);

    ASSERT_TRUE (restored.learnedStyle.has_value());
    const auto& learned = *restored.learnedStyle;
    const auto& saved = *content.learnedStyle;
    EXPECT_EQ (learned.getName(), saved.getName());
    EXPECT_EQ (learned.getOrigin(), saved.getOrigin());
    EXPECT_STREQ (learned.patternTexts[0], saved.patternTexts[0]);
    EXPECT_STREQ (learned.maskTexts[5], saved.maskTexts[5]);
    EXPECT_EQ (learned.style.tempo, 131);
    EXPECT_EQ (learned.style.swing, saved.style.swing);
    EXPECT_EQ (learned.style.looseness, saved.style.looseness);

    // The fields the state does not carry come back the same, so the style composes the same.
    EXPECT_EQ (0, std::memcmp (learned.style.loopLengths, saved.style.loopLengths, sizeof (saved.style.loopLengths)));
    EXPECT_EQ (0, std::memcmp (learned.style.kindWeights, saved.style.kindWeights, sizeof (saved.style.kindWeights)));
    EXPECT_EQ (0, std::memcmp (learned.style.intervals, saved.style.intervals, sizeof (saved.style.intervals)));
    EXPECT_EQ (0, std::memcmp (learned.style.neighbours, saved.style.neighbours, sizeof (saved.style.neighbours)));
    EXPECT_EQ (learned.style.muteChance, saved.style.muteChance);
    // After restoring, the pattern pointer aims at the restored record's own buffer, not at the
    // saved record's.
    EXPECT_EQ (learned.style.patterns[0], learned.patternTexts[0]);

    ASSERT_TRUE (restored.pins.has_value());
    ASSERT_EQ (restored.pins->size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ ((*restored.pins)[i].bar, content.pins[i].bar);
        for (int t = 0; t < vemla::trackCount; ++t)
            EXPECT_TRUE (samePattern ((*restored.pins)[i].tracks[t], content.pins[i].tracks[t]));
    }
}

TEST (PluginState, WritesTheBytesOfTheFrameworksBinaryContainer)
{
    const auto content = fullContent();
    juce::MemoryBlock framework;
    // The framework's own packing is the reference: bytesOf must produce exactly these bytes, and
    // getXmlFromBinary must accept them.
    juce::AudioProcessor::copyXmlToBinary (*buildPluginStateTree (content).createXml(), framework);

    EXPECT_TRUE (bytesOf (content) == framework);
    EXPECT_NE (juce::AudioProcessor::getXmlFromBinary (framework.getData(), (int) framework.getSize()), nullptr);
}

TEST (PluginState, ChildrenStandInOrderAndOnceHoweverOftenTheStateIsWritten)
{
    auto content = fullContent();

    // Each round feeds the read tree back in as the parameter tree, so the writer must replace the
    // RACK, LJUD, LARD and PINS children it finds there instead of adding another copy each round.
    for (int round = 0; round < 3; ++round)
    {
        const auto block = bytesOf (content);
        const auto xml = StateContainer::read (block.getData(), (int) block.getSize());
        ASSERT_NE (xml, nullptr);

        for (auto* type : { "RACK", "LJUD", "LARD", "PINS" })
            EXPECT_EQ (childrenOfType (*xml, type), 1) << type << " in round " << round;

        // The next write starts from a parameter tree that already carries every child.
        content.parameters = juce::ValueTree::fromXml (*xml);
    }

    const auto xml = StateContainer::read (bytesOf (content).getData(), (int) bytesOf (content).getSize());
    juce::StringArray order;
    // PARAM children are skipped; the remaining children must keep the written order.
    for (auto* child : xml->getChildIterator())
        if (! child->hasTagName ("PARAM"))
            order.add (child->getTagName());

    EXPECT_EQ (order.joinIntoString (" "), "RACK LJUD LARD PINS");
}

TEST (PluginState, AFreshStateHasAnEmptyRackSixEmptySoundsNoLearnedStyleAndNoPins)
{
    PluginStateContent content;
    // Only seed is set; every other part stays at its fresh default.
    content.parameters = parameterTree ({ { "seed", 126.0 } });
    const auto block = bytesOf (content);
    const auto xml = StateContainer::read (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);

    // An empty rack and an empty pin list are still written as elements, while LARD is left out
    // altogether when there is no learned style.
    EXPECT_EQ (xml->getChildByName ("RACK")->getNumChildElements(), 0);
    EXPECT_EQ (xml->getChildByName ("PINS")->getNumChildElements(), 0);
    EXPECT_EQ (childrenOfType (*xml, "LARD"), 0);

    const auto* sounds = xml->getChildByName ("LJUD");
    ASSERT_NE (sounds, nullptr);
    EXPECT_EQ (sounds->getNumAttributes(), 6);
    for (int t = 0; t < vemla::trackCount; ++t)
        EXPECT_EQ (sounds->getStringAttribute ("l" + juce::String (t), "<none>"), "");

    const auto restored = readBytes (block);
    EXPECT_FALSE (restored.learnedStyle.has_value());
    ASSERT_TRUE (restored.pins.has_value());
    // Pins restored but empty differ from pins not restored, which is the state of a refused read
    // below.
    EXPECT_TRUE (restored.pins->empty());
}

TEST (PluginState, ALearnedStyleWritesItsPropertiesInOrder)
{
    PluginStateContent content;
    content.learnedStyle = learnedFixture();
    const auto xml = buildPluginStateTree (content).getChildWithName ("LARD").createXml();
    ASSERT_NE (xml, nullptr);

    juce::StringArray names;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        names.add (xml->getAttributeName (i));

    // Pattern and slot alternate per track, and the scalar properties follow them.
    EXPECT_EQ (names.joinIntoString (" "), "name origin pat0 slot0 pat1 slot1 pat2 slot2 pat3 slot3 pat4 slot4 pat5 slot5 "
                                           "swing micro bpm weights scale");
    // Weights are comma-separated in short number form, so 1 is written without a decimal part.
    EXPECT_EQ (xml->getStringAttribute ("weights"), "0.5,0.75,1,1.25,1.5,1.75");
    EXPECT_EQ (xml->getStringAttribute ("scale"), "0,0,0,7,-2,12,3,5");
    EXPECT_EQ (xml->getStringAttribute ("bpm"), "131");
    EXPECT_EQ ((float) xml->getDoubleAttribute ("swing"), 0.15f);
}

TEST (PluginState, APinWritesItsBarAndSixPatternTexts)
{
    PluginStateContent content;
    content.pins = { pinOf (7, "x...x...x...x...") };
    const auto pin = buildPluginStateTree (content).getChildWithName ("PINS").getChild (0);

    EXPECT_EQ (pin.getType().toString(), "PIN");
    EXPECT_EQ (pin["bar"].toString(), "7");
    EXPECT_EQ (pin["l0"].toString(), "16;0,100,0,100,0,0;4,100,0,100,0,0;8,100,0,100,0,0;12,100,0,100,0,0");
    // l4 shows the non-default fields that pinOf supplies, while l1 has no hits and writes its
    // step count alone.
    EXPECT_EQ (pin["l4"].toString(), "12;3,100,0,50,150,-2");
    EXPECT_EQ (pin["l1"].toString(), "16");
}

//==============================================================================
TEST (PluginState, HostileStatesGiveEveryGoodPartAndNothingElse)
{
    for (const auto& hostile : hostileCases())
    {
        SCOPED_TRACE (hostile.name);
        const auto restored = readBytes (hostile.bytes());

        if (hostile.refused)
        {
            EXPECT_FALSE (restored.accepted);
            EXPECT_FALSE (restored.parameters.isValid());
            EXPECT_FALSE (restored.rack.isValid());
            EXPECT_FALSE (restored.learnedStyle.has_value());
            EXPECT_FALSE (restored.pins.has_value());
            for (const auto& sound : restored.trackSounds)
                EXPECT_FALSE (sound.has_value());
            continue;
        }

        // Accepted hostile cases must still bring back every part except the ones named as
        // spoiled.
        expectGoodPartsExcept (restored, hostile.spoiled);

        if (hostile.readerCheck)
            hostile.readerCheck (restored);
    }
}

TEST (PluginState, NoBytesAndTooManyBytesAreRefused)
{
    // A null pointer with a positive size, and an empty input of size 0.
    EXPECT_FALSE (readPluginState (nullptr, 100).accepted);
    EXPECT_FALSE (readPluginState ("", 0).accepted);

    const auto block = StateParts().bytes();
    // A negative size and a size one byte over StateContainer::maxBytes are both refused.
    EXPECT_FALSE (readPluginState (block.getData(), -1).accepted);
    EXPECT_FALSE (readPluginState (block.getData(), StateContainer::maxBytes + 1).accepted);
}

//==============================================================================
TEST (StateContainer, AStateFullOfEntityReferencesIsRefusedBeforeParsing)
{
    // The framework decodes each reference by copying the value read so far: 400 000 of them
    // would hold the host for seconds, 1.6 million for nearly a minute.
    const auto flood = "<VEMLA><PARAM id=\"seed\" value=\"" + juce::String::repeatedString ("&amp;", 400000) + "\"/></VEMLA>";
    // containerOf wraps raw XML text in the binary container, so the guard is reached through the
    // same path as a real state.
    const auto bytes = containerOf (flood.toStdString());
    EXPECT_EQ (StateContainer::read (bytes.getData(), (int) bytes.getSize()), nullptr);

    // A plug-in description written into an attribute escapes every quote and bracket.
    juce::PluginDescription description;
    // A real description written into an attribute escapes its quotes, ampersand and angle
    // brackets, so the reference guard must still let a state like this through.
    description.name = "Fizz & \"Buzz\" <Deluxe>";
    description.fileOrIdentifier = "/usr/lib/vst3/Fizz.vst3";
    juce::XmlElement state ("VEMLA");
    state.createNewChildElement ("RACK")->setAttribute ("desc", description.createXml()->toString());
    const auto real = containerOf (state.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString());
    EXPECT_NE (StateContainer::read (real.getData(), (int) real.getSize()), nullptr);
}

TEST (StateContainer, WhatItAcceptsTheFrameworkParsesToTheSameTree)
{
    const char* text = "<?xml version=\"1.0\"?> <a k=\"v&amp;&#196;\"> <b x='1'/> <!-- no --> <c><d/></c> </a>";
    // Depth counts nested elements: a, c, d gives 3. The declaration, the comment and the
    // self-closing b add no level.
    ASSERT_EQ (vemla::outsideData::checkedXmlDepth (text, std::strlen (text), StateContainer::maxDepth), 3);

    const auto xml = StateContainer::read (containerOf (text).getData(), (int) containerOf (text).getSize());
    ASSERT_NE (xml, nullptr);
    // &amp; decodes to an ampersand and the numeric reference decodes to its two-byte UTF-8 form,
    // the same as the framework's parser gives.
    EXPECT_EQ (xml->getStringAttribute ("k"), utf8 ("v&\xc3\x84"));
    // Only b and c count as children; the comment and the whitespace do not.
    EXPECT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildByName ("c")->getNumChildElements(), 1);
}
