/*
 * Converts the plug-in state to and from one XML tree held in StateContainer's binary form. On
 * write, buildPluginStateTree copies the parameter tree, strips any earlier RACK, LARD, PINS and
 * LJUD children, and appends fresh ones under the names the read helpers look for. On read,
 * readPluginState checks the root tag and hands each child to its own helper. Each helper reads
 * numbers through the outsideData readers, clamps them, and falls back or skips on malformed
 * input, so one bad section leaves the rest usable.
 */
#include "processor/PluginState.h"
#include "platform/OutsideData.h"


#include "processor/PatternText.h"
#include "processor/StateContainer.h"
#include "processor/TrackSoundSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

namespace vemla
{

namespace
{
// Writer and reader share these tags, so a renamed tag makes earlier states lose that section on
// reading.
const juce::Identifier rackType { "RACK" }, soundsType { "LJUD" }, learnedType { "LARD" },
                       pinsType { "PINS" }, pinType { "PIN" }, parameterType { "PARAM" };

// A learned style's numbers when the state lacks them or holds nonsense.
constexpr int defaultLearnedTempo = 120;
constexpr float defaultLearnedSwing = 0.0f;
constexpr float defaultLearnedLooseness = 0.05f;
constexpr float defaultTrackWeight = 1.0f;
constexpr int defaultInterval = 0;

// The ranges a learned style's numbers are held to.
constexpr int minTempo = 20, maxTempo = 400;
constexpr float maxLooseness = 0.45f;
constexpr float maxTrackWeight = 8.0f;
constexpr int maxIntervalSemitones = 24;

// Longest number text read; the lists are read from this many characters at most.
constexpr int maxListCharacters = 512;
// An acid source text may be at most 40 characters with its prefix, well under the general track
// sound limit.
constexpr int maxAcidCharacters = 40;

// Track 3 gives "l3"; the key names a track's sound in LJUD and its pattern text in each PIN.
juce::String trackKey (int track)
{
    return "l" + juce::String (track);
}

//==============================================================================
juce::ValueTree learnedStyleTree (const LearnedStyle& learned)
{
    // Attribute names pair with readLearnedStyle: "micro" holds looseness, "bpm" holds the tempo
    // as an int, and "pat" or "slot" plus a track number holds the pattern or mask text.
    juce::ValueTree tree (learnedType);
    tree.setProperty ("name", learned.getName(), nullptr);
    tree.setProperty ("origin", learned.getOrigin(), nullptr);

    for (int t = 0; t < vemla::trackCount; ++t)
    {
        tree.setProperty ("pat" + juce::String (t), juce::String::fromUTF8 (learned.patternTexts[t]), nullptr);
        tree.setProperty ("slot" + juce::String (t), juce::String::fromUTF8 (learned.maskTexts[t]), nullptr);
    }

    const auto& style = learned.style;
    tree.setProperty ("swing", (double) style.swing, nullptr);
    tree.setProperty ("micro", (double) style.looseness, nullptr);
    tree.setProperty ("bpm", (int) style.tempo, nullptr);

    juce::StringArray weights, scale;

    for (auto weight : style.trackWeights)
        weights.add (juce::String (weight));

    for (auto interval : style.intervals)
        scale.add (juce::String ((int) interval));

    // Both lists go out comma-separated, which the reader splits back with fromTokens.
    tree.setProperty ("weights", weights.joinIntoString (","), nullptr);
    tree.setProperty ("scale", scale.joinIntoString (","), nullptr);
    return tree;
}

juce::ValueTree pinsTree (const std::vector<vemla::PinnedBar>& pins)
{
    juce::ValueTree tree (pinsType);
    // Only the first maxPins pins are written, the same limit the reader keeps.
    const auto count = std::min (pins.size(), (size_t) PluginStateLimits::maxPins);

    for (size_t i = 0; i < count; ++i)
    {
        juce::ValueTree pin (pinType);
        pin.setProperty ("bar", (juce::int64) pins[i].bar, nullptr);

        for (int t = 0; t < vemla::trackCount; ++t)
            pin.setProperty (trackKey (t), patternText (pins[i].tracks[t]), nullptr);

        tree.appendChild (pin, nullptr);
    }

    return tree;
}

//==============================================================================
int readClampedInt (const juce::String& text, int low, int high)
{
    // Clamping in 64 bits before the cast keeps a large number from wrapping: "99999" in a 20..400
    // range gives 400.
    return (int) std::clamp<std::int64_t> (vemla::outsideData::readWholeNumber (text), low, high);
}

float readClampedFloat (const juce::String& text, float low, float high, float fallback)
{
    // Unreadable or non-finite text yields the fallback; finite values are clamped in double
    // before narrowing to float.
    if (const auto value = vemla::outsideData::readFiniteNumber (text))
        return (float) std::clamp (*value, (double) low, (double) high);

    return fallback;
}

bool hasControlCharacter (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        // Below 0x20 catches the C0 controls, tab and newline included; 0x7f to 0x9f covers DEL
        // and the C1 block.
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            return true;
    }

    return false;
}

// The forms of a track sound source, of bounded length.
bool isTrackSoundText (const juce::String& text)
{
    if (text.length() > PluginStateLimits::maxTrackSoundCharacters || hasControlCharacter (text))
        return false;

    if (TrackSoundSource::isAcid (text))
        return text.length() <= maxAcidCharacters
            && text.substring (TrackSoundSource::acidPrefix.length()).containsOnly ("0123456789:-");

    return true; // empty (the kit's sample), "synt", or a sample name
}

//==============================================================================
juce::ValueTree readParameters (const juce::XmlElement& root)
{
    // The result keeps the root's tag and holds only the PARAM children whose id and value passed
    // the checks.
    juce::ValueTree tree (root.getTagName());
    std::set<juce::String> seen;

    for (auto* child : root.getChildWithTagNameIterator (parameterType.toString()))
    {
        const auto id = child->getStringAttribute ("id");

        if (id.isEmpty() || id.length() > PluginStateLimits::maxParameterIdCharacters || hasControlCharacter (id))
            continue;

        const auto value = vemla::outsideData::readFiniteNumber (child->getStringAttribute ("value"));

        // The first entry of an id counts; a later one cannot sneak in a second value.
        if (! value.has_value() || ! seen.insert (id).second)
            continue;

        juce::ValueTree parameter (parameterType);
        parameter.setProperty ("id", id, nullptr);
        parameter.setProperty ("value", *value, nullptr);
        tree.appendChild (parameter, nullptr);
    }

    return tree;
}

void readTrackSounds (const juce::XmlElement& sounds, std::optional<juce::String> (&trackSounds)[vemla::trackCount])
{
    for (int t = 0; t < vemla::trackCount; ++t)
    {
        const auto key = trackKey (t);

        // A missing attribute leaves that track's optional empty, as does a text that fails
        // isTrackSoundText; either way the track keeps its current sound.
        if (! sounds.hasAttribute (key))
            continue;

        const auto text = sounds.getStringAttribute (key);

        if (isTrackSoundText (text))
            trackSounds[t] = text;
    }
}

LearnedStyle readLearnedStyle (const juce::XmlElement& lard)
{
    LearnedStyle learned;

    // Without a name attribute the default name stays; origin is always set, to empty text when
    // absent.
    if (lard.hasAttribute ("name"))
        learned.setName (lard.getStringAttribute ("name"));

    learned.setOrigin (lard.getStringAttribute ("origin"));

    for (int t = 0; t < vemla::trackCount; ++t)
    {
        // Cut long before the buffers would: a step string never needs more.
        learned.setPatternText (t, lard.getStringAttribute ("pat" + juce::String (t)).substring (0, LearnedStyle::stepTextBytes));
        learned.setMaskText (t, lard.getStringAttribute ("slot" + juce::String (t)).substring (0, LearnedStyle::stepTextBytes));
    }

    auto& style = learned.style;
    // Only an absent bpm gives 120; a present one is clamped into 20..400 whatever it holds.
    style.tempo = lard.hasAttribute ("bpm") ? readClampedInt (lard.getStringAttribute ("bpm"), minTempo, maxTempo)
                                            : defaultLearnedTempo;
    style.swing = readClampedFloat (lard.getStringAttribute ("swing"), 0.0f, 1.0f, defaultLearnedSwing);
    style.looseness = readClampedFloat (lard.getStringAttribute ("micro"), 0.0f, maxLooseness, defaultLearnedLooseness);

    // Each list is cut to 512 characters before splitting, which bounds the work on a huge
    // attribute. For example, "2,9" sets track 0 to 2, track 1 to the maximum 8, and the rest to
    // 1.
    const auto weights = juce::StringArray::fromTokens (lard.getStringAttribute ("weights").substring (0, maxListCharacters), ",", "");

    for (int t = 0; t < vemla::trackCount; ++t)
        style.trackWeights[t] = t < weights.size() ? readClampedFloat (weights[t], 0.0f, maxTrackWeight, defaultTrackWeight)
                                                   : defaultTrackWeight;

    const auto scale = juce::StringArray::fromTokens (lard.getStringAttribute ("scale").substring (0, maxListCharacters), ",", "");

    // Intervals past the list's end become 0, and list entries beyond the array are ignored.
    for (int i = 0; i < (int) std::size (style.intervals); ++i)
        style.intervals[i] = (std::int8_t) (i < scale.size() ? readClampedInt (scale[i], -maxIntervalSemitones, maxIntervalSemitones)
                                                             : defaultInterval);

    // Runs after every stored field is set, so that it fills in those the state does not carry.
    learned.completeUnsavedFields();
    return learned;
}

std::vector<vemla::PinnedBar> readPins (const juce::XmlElement& pinsElement)
{
    std::vector<vemla::PinnedBar> pins;
    // One slot more than the limit, because an insert may briefly make 33 before the last pin is
    // dropped.
    pins.reserve (PluginStateLimits::maxPins + 1);

    constexpr std::int64_t lastBar = std::numeric_limits<std::int32_t>::max();

    for (auto* child : pinsElement.getChildWithTagNameIterator (pinType.toString()))
    {
        if (! child->hasAttribute ("bar"))
            continue;

        const auto bar = (std::int32_t) std::clamp<std::int64_t> (vemla::outsideData::readWholeNumber (child->getStringAttribute ("bar")), 0, lastBar);
        const auto at = std::lower_bound (pins.begin(), pins.end(), bar,
                                          [] (const vemla::PinnedBar& pin, std::int32_t b) { return pin.bar < b; });

        // Sorted, no bar twice (the first one stored wins), the 32 earliest bars kept.
        if ((at != pins.end() && at->bar == bar) || at - pins.begin() >= PluginStateLimits::maxPins)
            continue;

        vemla::PinnedBar pin;
        pin.bar = bar;

        for (int t = 0; t < vemla::trackCount; ++t)
            pin.tracks[t] = parsePatternText (child->getStringAttribute (trackKey (t))
                                                   .substring (0, PluginStateLimits::maxPatternTextCharacters));

        pins.insert (at, pin);

        // With 32 pins on bars 10 to 41, a new bar 5 goes in first and bar 41 is dropped; a new
        // bar 50 would land at position 32 and is skipped above.
        if ((int) pins.size() > PluginStateLimits::maxPins)
            pins.pop_back();
    }

    return pins;
}
} // namespace

//==============================================================================
juce::ValueTree buildPluginStateTree (const PluginStateContent& content)
{
    // Copying keeps the child edits below off the caller's parameter tree; with no valid
    // parameters, a bare VEMLA root is used.
    auto tree = content.parameters.isValid() ? content.parameters.createCopy() : juce::ValueTree ("VEMLA");

    // The lookup repeats after each removal, so every duplicate child of a type goes, not just the
    // first.
    for (const auto& type : { rackType, learnedType, pinsType, soundsType })
        for (auto child = tree.getChildWithName (type); child.isValid(); child = tree.getChildWithName (type))
            tree.removeChild (child, nullptr);

    tree.appendChild (content.rack.isValid() ? content.rack.createCopy() : juce::ValueTree (rackType), nullptr);

    juce::ValueTree sounds (soundsType);

    // All six tracks are written even when empty, which stands for the kit's sample.
    for (int t = 0; t < vemla::trackCount; ++t)
        sounds.setProperty (trackKey (t), content.trackSounds[t], nullptr);

    tree.appendChild (sounds, nullptr);

    if (content.learnedStyle.has_value())
        tree.appendChild (learnedStyleTree (*content.learnedStyle), nullptr);

    // PINS is always written, even with no pins, so reading it back gives an empty list instead of
    // keeping the current pins.
    tree.appendChild (pinsTree (content.pins), nullptr);
    return tree;
}

void writePluginState (const PluginStateContent& content, juce::MemoryBlock& destData)
{
    // If createXml yields nothing, destData is left as it was.
    if (auto xml = buildPluginStateTree (content).createXml())
        StateContainer::write (*xml, destData);
}

RestoredPluginState readPluginState (const void* data, int sizeInBytes)
{
    RestoredPluginState restored;
    const auto xml = StateContainer::read (data, sizeInBytes);

    // An unreadable container or another root tag leaves accepted false and every part empty.
    if (xml == nullptr || ! xml->hasTagName ("VEMLA"))
        return restored;

    restored.accepted = true;
    restored.parameters = readParameters (*xml);

    // The rack checks its own slots; attribute names were kept free of the framework's
    // binary prefix, so the conversion decodes nothing.
    if (auto* rack = xml->getChildByName (rackType))
        restored.rack = juce::ValueTree::fromXml (*rack);

    if (auto* sounds = xml->getChildByName (soundsType))
        readTrackSounds (*sounds, restored.trackSounds);

    // With no LARD the learned style stays empty, and the active one is left as it is.
    if (auto* lard = xml->getChildByName (learnedType))
        restored.learnedStyle = readLearnedStyle (*lard);

    if (auto* pins = xml->getChildByName (pinsType))
        restored.pins = readPins (*pins);

    return restored;
}

} // namespace vemla
