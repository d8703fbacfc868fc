#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace vemla
{

/** A snapshot of the settings that make a piece sound like itself. Values are plain
    parameter values (a choice index, an integer, a continuous value). */
struct IdeaRecord
{
    int seed = 126;
    int stil = 0;
    int kit = 0;
    int rot = 7;
    float svang = 0.15f;
    juce::String sounds[6];
    std::vector<std::pair<juce::String, float>> params;
};

/** The ids an idea carries beside seed, style, kit, root and swing: the effects, the echo
    sends and the eight lanes (76 ids, in the order an idea lists them). */
const juce::StringArray& ideaParameterIds();

/** Sets a parameter the way a user's change reaches the host: snapped to its legal values,
    inside a change gesture, with the host and listeners notified. Unknown ids and values
    that are not finite change nothing. */
void setParameterById (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float plainValue);

/** The plain value of a parameter, 0 when the id names none. */
float plainParameterValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id);

/** Gives lane 0..7 a new target, track, rhythm, rate, depth and decay drawn from random. */
void randomiseLane (juce::AudioProcessorValueTreeState& parameters, int lane, juce::Random& random);

/** Rolls the dice over all lanes: three to five get new settings, the rest fall silent.
    Returns the status text. */
juce::String newLanes (juce::AudioProcessorValueTreeState& parameters, juce::Random& random);

/** The parameter part of an idea: seed, style, kit, root, swing and the idea ids. */
IdeaRecord captureIdeaParameters (juce::AudioProcessorValueTreeState& parameters);

/** Puts the parameter part of an idea in force, each value as a user's change. */
void applyIdeaParameters (juce::AudioProcessorValueTreeState& parameters, const IdeaRecord& idea);

/** The short history of ideas the editor's arrows step through: at most 64, adding after
    stepping back drops the ideas ahead. */
class IdeaHistory
{
public:
    static constexpr int maxIdeas = 64;

    void add (IdeaRecord&& idea);

    bool isEmpty() const noexcept          { return ideas.empty(); }
    int size() const noexcept              { return (int) ideas.size(); }
    int currentIndex() const noexcept      { return current; }

    IdeaRecord& currentIdea()              { return ideas[(size_t) current]; }
    const IdeaRecord& operator[] (int index) const  { return ideas[(size_t) index]; }

    /** The index a step of -1 or +1 leads to, wrapping at both ends; -1 when empty. */
    int indexAfterStep (int step) const noexcept;

    /** Makes index the idea in force; true when it changed. */
    bool moveTo (int index) noexcept;

private:
    std::vector<IdeaRecord> ideas;
    int current = -1;
};

} // namespace vemla
