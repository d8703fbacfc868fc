/*
 * Builds the fixtures that the plug-in state tests share: a full PluginStateContent to round-trip
 * through writePluginState and readPluginState, a hand-written XML state kept as five separately
 * replaceable strings in StateParts, and a table of HostileCase entries that each produce spoiled
 * bytes. containerOf frames XML text as a container (magic number, byte count, text, one zero
 * byte), and xmlTextOf strips that frame again. expectGoodPartsExcept compares a restored state
 * with the StateParts defaults, skipping the parts a case lists as spoiled. Each case's
 * readerCheck then checks what the reader made of those spoiled parts.
 */
#pragma once

#include "conductor/StepString.h"
#include "processor/PluginState.h"
#include "processor/StateContainer.h"
#include "support/StateContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

/** Fixtures of the plug-in state tests: full contents, a state written by hand part by part,
    and the table of hostile states with what must still come through of each. */
namespace stateTest
{
using namespace vemla;
using testing_support::contentOf;

// Decodes the literal's bytes as UTF-8, so escaped multibyte sequences become the characters they
// encode.
inline juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Builds a VEMLA root with one PARAM child per pair, each holding "id" and "value" properties, in
// list order; a repeated id gives two children.
inline juce::ValueTree parameterTree (std::initializer_list<std::pair<const char*, double>> values)
{
    juce::ValueTree tree ("VEMLA");

    for (const auto& [id, value] : values)
    {
        juce::ValueTree parameter ("PARAM");
        parameter.setProperty ("id", id, nullptr);
        parameter.setProperty ("value", value, nullptr);
        tree.appendChild (parameter, nullptr);
    }

    return tree;
}

// The kick track comes from the step string. The bass track always gets a 12-step loop with one
// hit at step 3 that carries a probability, an offset and a semitone other than the defaults, so a
// round trip exercises several step fields besides hit.
inline vemla::PinnedBar pinOf (int bar, const char* kickSteps)
{
    vemla::PinnedBar pin;
    pin.bar = bar;
    pin.tracks[vemla::Track::kick] = vemla::parseStepString (kickSteps);
    pin.tracks[vemla::Track::bas].stepCount = 12;
    pin.tracks[vemla::Track::bas].steps[3].hit = 1;
    pin.tracks[vemla::Track::bas].steps[3].probability = 0.5f;
    pin.tracks[vemla::Track::bas].steps[3].offset = 0.15f;
    pin.tracks[vemla::Track::bas].steps[3].semitone = -2;
    return pin;
}

// Track 0 gets a plain four-hit pattern and the other tracks a pattern with several step letters;
// weights rise by 0.25 per track from 0.5, so track 5 gets 1.75. completeUnsavedFields is called
// last, after all the fields above are set.
inline LearnedStyle learnedFixture()
{
    LearnedStyle learned;
    learned.setName (utf8 ("M\xc3\x85NSKEN"));
    learned.setOrigin ("loop1.mid, loop2.mid");

    for (int t = 0; t < vemla::trackCount; ++t)
    {
        learned.setPatternText (t, t == 0 ? "x...x...x...x..." : "..x.g...x..O..l.");
        learned.setMaskText (t, "x.x.x.x.x.x.x.x.");
        learned.style.trackWeights[t] = 0.5f + 0.25f * (float) t;
    }

    learned.style.tempo = 131;
    learned.style.swing = 0.15f;
    learned.style.looseness = 0.07f;
    const std::int8_t intervals[8] { 0, 0, 0, 7, -2, 12, 3, 5 };
    std::copy (std::begin (intervals), std::end (intervals), learned.style.intervals);
    learned.completeUnsavedFields();
    return learned;
}

inline juce::ValueTree rackFixture()
{
    // One RACK holding a single SLOT with lane 2, effect 1, an XML desc, a state text and four
    // properties m0 to m3 that each hold "-1 0 1".
    juce::ValueTree rack ("RACK");
    juce::ValueTree slot ("SLOT");
    slot.setProperty ("lane", 2, nullptr);
    slot.setProperty ("fx", 1, nullptr);
    // Holds a declaration and a CR LF, unlike the escaped desc in StateParts, which is what
    // expectGoodPartsExcept compares against.
    slot.setProperty ("desc", "<?xml version=\"1.0\"?>\r\n<PLUGIN name=\"Eko\"/>", nullptr);
    slot.setProperty ("state", "3.AAAA", nullptr);

    for (int k = 0; k < 4; ++k)
        slot.setProperty ("m" + juce::String (k), "-1 0 1", nullptr);

    rack.appendChild (slot, nullptr);
    return rack;
}

// Sets every part of the state at once: three parameters, the rack, one sound text per track, the
// learned style and two pins.
inline PluginStateContent fullContent()
{
    PluginStateContent content;
    content.parameters = parameterTree ({ { "seed", 42.0 }, { "kaos", 0.25 }, { "tempo", 126.5 } });
    content.rack = rackFixture();
    // The loop below indexes this array up to trackCount, so it must hold at least that many
    // entries; it mixes a plain name, a "vemla:" form with numbers, empty texts and a bare
    // "vemla:" prefix.
    const char* sounds[] { "synt", "vemla:4:1234", "", "C03_Rim_Short_F", "", "vemla:" };

    for (int t = 0; t < vemla::trackCount; ++t)
        content.trackSounds[t] = sounds[t];

    content.learnedStyle = learnedFixture();
    // Listed in rising bar order; the second kick string has four steps rather than sixteen.
    content.pins = { pinOf (4, "x...x...x...x..."), pinOf (9, "X.x.") };
    return content;
}

// Serializes into a fresh block through writePluginState; readBytes is its counterpart.
inline juce::MemoryBlock bytesOf (const PluginStateContent& content)
{
    juce::MemoryBlock block;
    writePluginState (content, block);
    return block;
}

inline RestoredPluginState readBytes (const juce::MemoryBlock& block)
{
    return readPluginState (block.getData(), (int) block.getSize());
}

// The frame is an 8-byte header (magic number, then the text's byte count, each written by
// writeInt) followed by the text and a single zero byte. For example, "" gives a 9-byte block,
// which is the "nothing but a header" case.
inline juce::MemoryBlock containerOf (const std::string& xml)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) StateContainer::magicNumber);
    out.writeInt ((int) xml.size());
    out.write (xml.data(), xml.size());
    out.writeByte (0);
    return block;
}

// Skips the 8 header bytes and drops the trailing zero, so the block must be at least 9 bytes long
// and framed as containerOf frames it.
inline juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// Counts direct children only; nested elements of the same tag are not counted.
inline int childrenOfType (const juce::XmlElement& root, const char* type)
{
    int n = 0;
    for (auto* child : root.getChildIterator())
        n += child->hasTagName (type) ? 1 : 0;
    return n;
}

// Two patterns count as equal here exactly when patternText prints them the same.
inline bool samePattern (const vemla::TrackPattern& a, const vemla::TrackPattern& b)
{
    return patternText (a) == patternText (b);
}

//==============================================================================
/** A state written by hand, part by part, so one part at a time can be spoiled. */
struct StateParts
{
    // The PARAM elements sit directly under the root; expectGoodPartsExcept expects seed 42 and
    // kaos 0.25 from them.
    std::string parameters = R"(<PARAM id="seed" value="42.0"/><PARAM id="kaos" value="0.25"/>)";
    // The desc is entity-escaped and reads back as <PLUGIN name="Eko"/>, the text the good-state
    // check expects.
    std::string rack = R"(<RACK><SLOT lane="2" fx="1" desc="&lt;PLUGIN name=&quot;Eko&quot;/&gt;" state="3.AAAA" m0="-1 0 1" m1="-1 0 1" m2="-1 0 1" m3="-1 0 1"/></RACK>)";
    // Unlike fullContent, track 5 is empty here, so the good-state check expects "" for it.
    std::string sounds = R"(<LJUD l0="synt" l1="vemla:4:1234" l2="" l3="C03_Rim_Short_F" l4="" l5=""/>)";
    // The name is a numeric character reference; bpm 128 and the third weight, 3, are the values
    // the good-state check reads back.
    std::string learned = R"(<LARD name="M&#197;NSKEN" origin="a.mid" pat0="x...x...x...x..." slot0="x.x." pat1="..x." slot1="" pat2="" slot2="" pat3="" slot3="" pat4="" slot4="" pat5="" slot5="" swing="0.25" micro="0.1" bpm="128" weights="1,2,3,1,1,0.5" scale="0,0,0,7,-2,12,3,5"/>)";
    // Each track attribute starts with a step count; the second pin's kick has four steps, which
    // the check expects as stepCount 4.
    std::string pins = R"(<PINS><PIN bar="4" l0="16;0,100,0,100,0,0" l1="16" l2="16" l3="16" l4="16" l5="16"/><PIN bar="9" l0="4;0,124,0,100,0,0" l1="16" l2="16" l3="16" l4="16" l5="16"/></PINS>)";
    // The outer tag name; the "wrong root" case changes nothing but this.
    std::string root = "VEMLA";

    std::string xml() const
    {
        // The five parts always go in this order, and an emptied part simply vanishes from the
        // text, which is how "missing parts" removes them.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + root + ">" + parameters + rack + sounds + learned + pins
             + "</" + root + ">";
    }

    juce::MemoryBlock bytes() const { return containerOf (xml()); }
};

// The bar is a long long so that cases can write numbers beyond int range. The default kick
// matches the first pin in StateParts, and every other track has 16 steps.
inline std::string pinXml (long long bar, const char* kick = "16;0,100,0,100,0,0")
{
    return "<PIN bar=\"" + std::to_string (bar) + "\" l0=\"" + kick + "\" l1=\"16\" l2=\"16\" l3=\"16\" l4=\"16\" l5=\"16\"/>";
}

// Returns the value of the first child whose id matches, or NaN when there is none; since NaN
// equals nothing, an absent parameter fails EXPECT_EQ.
inline double parameterValue (const RestoredPluginState& restored, const char* id)
{
    for (const auto& child : restored.parameters)
        if (child["id"].toString() == id)
            return (double) child["value"];

    return std::nan ("");
}

// Names the five parts of StateParts for the spoiled lists of the hostile cases.
enum Part { parametersPart, rackPart, soundsPart, learnedPart, pinsPart };

/** Every part but the spoiled one reads back as the unspoiled state has it. */
inline void expectGoodPartsExcept (const RestoredPluginState& restored, const std::vector<Part>& spoiled)
{
    auto isSpoiled = [&] (Part part) { return std::find (spoiled.begin(), spoiled.end(), part) != spoiled.end(); };

    // On failure this returns from the helper, so a refused state skips every part check below.
    ASSERT_TRUE (restored.accepted);

    if (! isSpoiled (parametersPart))
    {
        EXPECT_EQ (parameterValue (restored, "seed"), 42.0);
        EXPECT_EQ (parameterValue (restored, "kaos"), 0.25);
    }

    if (! isSpoiled (rackPart))
    {
        ASSERT_TRUE (restored.rack.isValid());
        ASSERT_EQ (restored.rack.getNumChildren(), 1);
        EXPECT_EQ (restored.rack.getChild (0)["desc"].toString(), "<PLUGIN name=\"Eko\"/>");
        EXPECT_EQ (restored.rack.getChild (0)["state"].toString(), "3.AAAA");
    }

    if (! isSpoiled (soundsPart))
    {
        const char* expected[] { "synt", "vemla:4:1234", "", "C03_Rim_Short_F", "", "" };
        for (int t = 0; t < vemla::trackCount; ++t)
            EXPECT_EQ (restored.trackSounds[t].value_or ("<none>"), expected[t]) << "track " << t;
    }

    if (! isSpoiled (learnedPart))
    {
        ASSERT_TRUE (restored.learnedStyle.has_value());
        EXPECT_EQ (restored.learnedStyle->getName(), utf8 ("M\xc3\x85NSKEN"));
        EXPECT_EQ (restored.learnedStyle->style.tempo, 128);
        EXPECT_FLOAT_EQ (restored.learnedStyle->style.trackWeights[2], 3.0f);
    }

    if (! isSpoiled (pinsPart))
    {
        ASSERT_TRUE (restored.pins.has_value());
        ASSERT_EQ (restored.pins->size(), 2u);
        EXPECT_EQ ((*restored.pins)[0].bar, 4);
        EXPECT_EQ ((*restored.pins)[1].bar, 9);
        EXPECT_EQ ((*restored.pins)[1].tracks[0].stepCount, 4);
    }
}

//==============================================================================
/** One spoiled state: how it is spoiled and what must still come through. */
struct HostileCase
{
    const char* name;
    // Builds the block afresh on each call, so every run gets its own unshared bytes.
    std::function<juce::MemoryBlock()> bytes;
    bool refused = false;                                          ///< nothing of it can be read
    std::vector<Part> spoiled;                                     ///< parts that differ from the good state
    std::function<void (const RestoredPluginState&)> readerCheck;  ///< what the reader makes of those parts
};

inline std::vector<HostileCase> hostileCases()
{
    // Turns an edit of StateParts into a byte factory. Each call starts from the default parts,
    // applies the edit and frames the result. The edit is captured by value, so the factory
    // outlives this function.
    auto spoiled = [] (std::function<void (StateParts&)> spoil)
    {
        return [spoil]
        {
            StateParts parts;
            spoil (parts);
            return parts.bytes();
        };
    };

    std::vector<HostileCase> cases;

    // The baseline: nothing is edited or spoiled, so expectGoodPartsExcept must pass in full.
    cases.push_back ({ "the good state itself", spoiled ([] (StateParts&) {}),
                       false, {}, nullptr });

    // Halving the block cuts the XML text so that it no longer matches the stored byte count.
    cases.push_back ({ "truncated", []
                       {
                           auto block = StateParts().bytes();
                           block.setSize (block.getSize() / 2);
                           return block;
                       }, true, {}, nullptr });

    cases.push_back ({ "a count beyond the data", []
                       {
                           auto block = StateParts().bytes();
                           // Overwrites the second 32-bit word, the byte count, with the largest
                           // positive int. This case still expects the state to be accepted with
                           // no part spoiled.
                           static_cast<juce::uint32*> (block.getData())[1] = 0x7fffffff;
                           return block;
                       },
                       false, {}, nullptr });

    cases.push_back ({ "wrong magic", []
                       {
                           auto block = StateParts().bytes();
                           // XOR with 0x55 always changes the byte, so the magic number can never
                           // survive.
                           static_cast<char*> (block.getData())[0] ^= 0x55;
                           return block;
                       }, true, {}, nullptr });

    cases.push_back ({ "nothing but a header", [] { return containerOf (""); }, true, {}, nullptr });

    cases.push_back ({ "wrong root", spoiled ([] (StateParts& p) { p.root = "VEMLB"; }), true, {}, nullptr });

    cases.push_back ({ "a NaN parameter value",
                       spoiled ([] (StateParts& p) { p.parameters += R"(<PARAM id="pump" value="nan"/><PARAM id="volym" value="1e999"/><PARAM id="svang" value="inf"/>)"
                                                                      R"(<PARAM id="ekoFb" value="1e99999999999"/><PARAM id="ekoTon" value="0x10"/>)"; }),
                       false, {}, [] (const RestoredPluginState& r)
                       {
                           EXPECT_EQ (r.parameters.getNumChildren(), 2);
                       } });

    cases.push_back ({ "a parameter stored twice",
                       spoiled ([] (StateParts& p) { p.parameters += R"(<PARAM id="seed" value="7"/>)"; }),
                       false, {}, [] (const RestoredPluginState& r)
                       {
                           EXPECT_EQ (r.parameters.getNumChildren(), 2);
                       } });

    cases.push_back ({ "33 pins", spoiled ([] (StateParts& p)
                       {
                           p.pins = "<PINS>";
                           // Bars 40 down to 8 give 33 pins. The reader keeps 32 of them in rising
                           // order, bars 8 to 39, so bar 40 is the one dropped.
                           for (int bar = 40; bar >= 8; --bar) // 33 pins, descending
                               p.pins += pinXml (bar);
                           p.pins += "</PINS>";
                       }),
                       false, { pinsPart }, [] (const RestoredPluginState& r)
                       {
                           ASSERT_TRUE (r.pins.has_value());
                           ASSERT_EQ (r.pins->size(), 32u);
                           for (int i = 0; i < 32; ++i)
                               EXPECT_EQ ((*r.pins)[(size_t) i].bar, 8 + i);
                       } });

    cases.push_back ({ "duplicate and unsorted pins", spoiled ([] (StateParts& p)
                       {
                           // The bars 12, 3, 12, -5 and 99999999999999 come back as 0, 3, 12 and
                           // 2147483647. The negative bar rises to 0, the huge one stops at the
                           // int maximum, and the list is sorted. Of the two bar-12 pins only the
                           // first is kept: its kick hit at step 1 survives and the second pin's
                           // hit at step 2 does not.
                           p.pins = "<PINS>" + pinXml (12, "16;1,100,0,100,0,0") + pinXml (3) + pinXml (12, "16;2,100,0,100,0,0")
                                  + pinXml (-5) + pinXml (99999999999999LL) + "</PINS>";
                       }),
                       false, { pinsPart }, [] (const RestoredPluginState& r)
                       {
                           ASSERT_TRUE (r.pins.has_value());
                           ASSERT_EQ (r.pins->size(), 4u);
                           EXPECT_EQ ((*r.pins)[0].bar, 0);
                           EXPECT_EQ ((*r.pins)[1].bar, 3);
                           EXPECT_EQ ((*r.pins)[2].bar, 12);
                           EXPECT_EQ ((*r.pins)[2].tracks[0].steps[1].hit, 1); // the first pin of bar 12 stays
                           EXPECT_EQ ((*r.pins)[2].tracks[0].steps[2].hit, 0);
                           EXPECT_EQ ((*r.pins)[3].bar, 2147483647);
                       } });

    cases.push_back ({ "an oversized multibyte name", spoiled ([] (StateParts& p)
                       {
                           std::string name;
                           for (int i = 0; i < 30; ++i)
                               name += "\xc3\x84"; // Ä, written raw in UTF-8
                           // 12 is the length of "M&#197;NSKEN". Thirty two-byte characters make
                           // 60 bytes; the reader keeps 38 of them, 19 whole characters, and cuts
                           // no character in half.
                           p.learned.replace (p.learned.find ("M&#197;NSKEN"), 12, name);
                       }),
                       false, { learnedPart }, [] (const RestoredPluginState& r)
                       {
                           ASSERT_TRUE (r.learnedStyle.has_value());
                           const auto* name = r.learnedStyle->nameText;
                           EXPECT_EQ (std::strlen (name), 38u); // 19 whole characters of two bytes
                           EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (name, 40));
                           EXPECT_EQ (r.learnedStyle->getName(), juce::String::repeatedString (utf8 ("\xc3\x84"), 19));
                       } });

    cases.push_back ({ "wrong list counts and wild numbers", spoiled ([] (StateParts& p)
                       {
                           // The reader keeps the good weight 2 and fills the rest with 1. It
                           // keeps only the first 8 of the 12 intervals, stops bpm at 400, raises
                           // swing -3 to 0 and reads micro NaN as looseness 0.05.
                           p.learned = R"(<LARD name="X" weights="2,nan" scale="1,2,3,4,5,6,7,8,9,10,11,12" bpm="99999999999999999999" swing="-3" micro="nan"/>)";
                       }),
                       false, { learnedPart }, [] (const RestoredPluginState& r)
                       {
                           ASSERT_TRUE (r.learnedStyle.has_value());
                           const auto& style = r.learnedStyle->style;
                           const float weights[6] { 2, 1, 1, 1, 1, 1 };
                           const std::int8_t intervals[8] { 1, 2, 3, 4, 5, 6, 7, 8 };
                           EXPECT_EQ (0, std::memcmp (style.trackWeights, weights, sizeof (weights)));
                           EXPECT_EQ (0, std::memcmp (style.intervals, intervals, sizeof (intervals)));
                           EXPECT_EQ (style.tempo, 400);
                           EXPECT_EQ (style.swing, 0.0f);
                           EXPECT_EQ (style.looseness, 0.05f);
                           EXPECT_EQ (style.loopLengths[0][0], 3); // an empty step string is a 3-step loop
                       } });

    cases.push_back ({ "sounds in no known form", spoiled ([] (StateParts& p)
                       {
                           // l0 holds a control character, l1 a non-numeric "vemla:" form and l2
                           // 300 characters, and l4 is missing; all four read as absent. The good
                           // l3 and the empty l5 still come through.
                           p.sounds = R"(<LJUD l0="synt&#1;" l1="vemla:four" l2=")" + std::string (300, 'a')
                                    + R"(" l3="C03_Rim_Short_F" l5=""/>)";
                       }),
                       false, { soundsPart }, [] (const RestoredPluginState& r)
                       {
                           for (int t : { 0, 1, 2, 4 })
                               EXPECT_FALSE (r.trackSounds[t].has_value()) << "track " << t;
                           EXPECT_EQ (r.trackSounds[3].value_or ("<none>"), "C03_Rim_Short_F");
                           EXPECT_EQ (r.trackSounds[5].value_or ("<none>"), "");
                       } });

    cases.push_back ({ "deep nesting", spoiled ([] (StateParts& p)
                       {
                           p.rack = "<RACK>";
                           // 100000 nested SLOT elements make the whole state be refused.
                           for (int i = 0; i < 100000; ++i)
                               p.rack += "<SLOT>";
                           for (int i = 0; i < 100000; ++i)
                               p.rack += "</SLOT>";
                           p.rack += "</RACK>";
                       }), true, {}, nullptr });

    cases.push_back ({ "nesting hidden behind a quote in an end tag", spoiled ([] (StateParts& p)
                       {
                           // A quote inside the end tag is followed by 100000 unclosed elements,
                           // and this state is refused as a whole.
                           p.rack = "<RACK></RACK \">";
                           for (int i = 0; i < 100000; ++i)
                               p.rack += "<a>";
                       }), true, {}, nullptr });

    cases.push_back ({ "a document type with entities", []
                       {
                           // A document type that declares an entity makes the whole state be
                           // refused.
                           return containerOf ("<!DOCTYPE VEMLA [<!ENTITY a \"aaaaaaaa\">]><VEMLA><LJUD l0=\"&a;\"/></VEMLA>");
                       }, true, {}, nullptr });

    cases.push_back ({ "a binary attribute with a forged byte count", spoiled ([] (StateParts& p)
                       {
                           // A binary attribute whose stated byte count far exceeds its data makes
                           // the whole state be refused.
                           p.rack = R"(<RACK><SLOT base64:state="999999999999.AAAA"/></RACK>)";
                       }), true, {}, nullptr });

    // Replaces "synt" with a two-byte sequence that is not valid UTF-8, and the whole state is
    // refused.
    cases.push_back ({ "malformed UTF-8", spoiled ([] (StateParts& p) { p.sounds.replace (p.sounds.find ("synt"), 4, "\xc3\x28"); }),
                       true, {}, nullptr });

    cases.push_back ({ "malformed base64 in the rack", spoiled ([] (StateParts& p)
                       {
                           // The state has a negative count and characters outside base64, yet the
                           // rack comes back unchanged.
                           p.rack = R"(<RACK><SLOT lane="2" fx="1" desc="&lt;PLUGIN name=&quot;Eko&quot;/&gt;" state="-12.@@@@" m0="-1 0 1"/></RACK>)";
                       }),
                       false, { rackPart }, [] (const RestoredPluginState& r)
                       {
                           // The rack checks its own slots; everything else comes through.
                           ASSERT_EQ (r.rack.getNumChildren(), 1);
                           EXPECT_EQ (r.rack.getChild (0)["state"].toString(), "-12.@@@@");
                       } });

    // Only the parameters are left. Each removed part reads as absent rather than as a default
    // value.
    cases.push_back ({ "missing parts", spoiled ([] (StateParts& p) { p.rack = p.sounds = p.learned = p.pins = ""; }),
                       false, { rackPart, soundsPart, learnedPart, pinsPart }, [] (const RestoredPluginState& r)
                       {
                           EXPECT_FALSE (r.rack.isValid());
                           EXPECT_FALSE (r.learnedStyle.has_value());
                           EXPECT_FALSE (r.pins.has_value());
                           for (const auto& sound : r.trackSounds)
                               EXPECT_FALSE (sound.has_value());
                       } });

    return cases;
}
} // namespace stateTest
