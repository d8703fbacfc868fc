#include "rack/HostRack.h"

#include "platform/OutsideData.h"
#include "rack/RackThreadMarks.h"

#include <cmath>
#include <limits>

namespace vemla
{
    namespace
    {
        /** How long a state request from another thread waits for the message thread
            before it settles for the rack as it was last written. */
        constexpr int kStateWaitMilliseconds = 2000;

        /** Longest "desc" text accepted from a saved rack. */
        constexpr int kMaxDescriptionCharacters = 64 * 1024;

        juce::String mapText (const MacroMapping& map)
        {
            return juce::String (map.parameterIndex) + " " + juce::String (map.low) + " " + juce::String (map.high);
        }

        /** One number of a saved map. Text that is no number at all reads as 0, as it always
            has; a number that cannot be read safely (not finite, or an exponent the framework's
            reader would overflow on) is none, which drops the map. */
        std::optional<double> mapNumber (const juce::String& token)
        {
            if (const auto value = outsideData::readFiniteNumber (token))
                return value;

            const auto looksLikeANumber = token.containsAnyOf ("0123456789")
                                       || token.containsIgnoreCase ("nan")
                                       || token.containsIgnoreCase ("inf");
            return looksLikeANumber ? std::nullopt : std::optional<double> (0.0);
        }

        /** A saved map, or an unmapped one when the text is not three tokens. Limits that
            are not numbers drop the map; limits outside 0..1 are held to it. */
        MacroMapping mapFromText (const juce::String& text)
        {
            juce::StringArray tokens;
            tokens.addTokens (text, " ", "");

            if (tokens.size() != 3)
                return {};

            const auto index = mapNumber (tokens[0]);
            const auto low = mapNumber (tokens[1]);
            const auto high = mapNumber (tokens[2]);

            if (! index || ! low || ! high || *index < 0.0 || *index > (double) std::numeric_limits<int>::max())
                return {};

            return { (int) *index, (float) juce::jlimit (0.0, 1.0, *low), (float) juce::jlimit (0.0, 1.0, *high), -1.0f };
        }

        /** One state request handed from another thread to the message thread. */
        struct StateRequest
        {
            juce::WaitableEvent done;
            juce::ValueTree tree;
        };
    }

    //==============================================================================
    juce::ValueTree HostRack::buildStateTree()
    {
        juce::ValueTree rack ("RACK");

        for (bool position : { false, true })
        {
            for (int t = 0; t < numTracks; ++t)
            {
                auto& slot = getSlot (t, position);
                if (slot.instance == nullptr)
                    continue;

                juce::MemoryBlock state;
                slot.instance->getStateInformation (state);

                juce::ValueTree child ("SLOT");
                child.setProperty ("lane", t, nullptr);
                child.setProperty ("fx", position ? 1 : 0, nullptr);

                if (auto xml = slot.description.createXml())
                    child.setProperty ("desc", xml->toString(), nullptr);

                child.setProperty ("state", state.toBase64Encoding(), nullptr);

                for (int k = 0; k < numMacros; ++k)
                    child.setProperty ("m" + juce::String (k), mapText (position ? MacroMapping() : getMacro (t, k)), nullptr);

                rack.appendChild (child, nullptr);
            }
        }

        const juce::ScopedLock hold (lastStateLock);
        lastState = rack.createCopy();
        return rack;
    }

    void HostRack::refreshLastState()
    {
        // Plug-ins give their state only on the message thread; elsewhere the next
        // change made there catches up.
        if (lastStateHolds == 0 && isOnMessageThread())
            buildStateTree();
    }

    juce::ValueTree HostRack::saveState()
    {
        // Hosted VST3 plug-ins give their state only on the message thread.
        if (isOnMessageThread())
            return buildStateTree();

        auto request = std::make_shared<StateRequest>();
        std::weak_ptr<HostRack*> alive = liveness;

        juce::MessageManager::callAsync ([request, alive]
        {
            if (auto rack = alive.lock())
                request->tree = (*rack)->buildStateTree();

            request->done.signal();
        });

        if (request->done.wait (kStateWaitMilliseconds) && request->tree.isValid())
            return request->tree;

        const juce::ScopedLock hold (lastStateLock);
        return lastState.createCopy();
    }

    void HostRack::restoreState (const juce::ValueTree& rack)
    {
        ++lastStateHolds;
        const juce::ScopeGuard rememberAtTheEnd { [this] { --lastStateHolds; refreshLastState(); } };

        for (int t = 0; t < numTracks; ++t)
        {
            unloadSlot (t, false);
            unloadSlot (t, true);
        }

        if (! rack.isValid())
            return;

        bool restored[2][numTracks] = {};

        for (const auto& child : rack)
        {
            const int lane = child.hasProperty ("lane") ? (int) child.getProperty ("lane") : -1;
            if (lane < 0 || lane >= numTracks)
                continue;

            const bool position = (int) child.getProperty ("fx", 0) != 0;

            // A saved rack holds one plug-in per position; later copies are ignored.
            if (restored[position ? 1 : 0][lane])
                continue;

            const auto descText = child.getProperty ("desc").toString();
            if (descText.length() > kMaxDescriptionCharacters)
                continue;

            auto xml = outsideData::parseXml (descText);
            juce::PluginDescription description;
            if (xml == nullptr || ! description.loadFromXml (*xml))
                continue;

            // A damaged state loads the plug-in with its own defaults rather than not at all.
            juce::MemoryBlock state;
            if (child.hasProperty ("state"))
                outsideData::decodeBase64 (child.getProperty ("state").toString(), state);

            if (loadPluginIntoSlot (lane, description, state, position).isNotEmpty())
                continue;

            restored[position ? 1 : 0][lane] = true;

            if (position)
                continue;

            for (int k = 0; k < numMacros; ++k)
                setMacro (lane, k, mapFromText (child.getProperty ("m" + juce::String (k)).toString()));
        }
    }
}
