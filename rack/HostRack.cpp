#include "rack/HostRack.h"

#include "language/Translation.h"
#include "platform/Platform.h"
#include "rack/Favourites.h"
#include "rack/PluginWindow.h"
#include "rack/RackThreadMarks.h"
#include "rack/SuggestedPlugins.h"

namespace vemla
{
    namespace
    {
        int scratchChannels (const juce::AudioProcessor& plugin)
        {
            return juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 2);
        }

        /** Enough room for every note-on and note-off one piece can carry, so the audio
            thread never grows the MIDI buffer. */
        constexpr int kMidiBytesPerSlot = 48 * 1024;

        /** A VST3 description must name an existing bundle (or single file) ending in .vst3:
            a saved project must not make the rack open any other library. */
        bool namesVst3Bundle (const juce::PluginDescription& description)
        {
            const auto& path = description.fileOrIdentifier;
            if (! juce::File::isAbsolutePath (path))
                return false;

            const juce::File file (path);
            return file.hasFileExtension (".vst3") && file.exists();
        }
    }

    //==============================================================================
    HostRack::Slot::~Slot()
    {
        stopListening();
        undoState.reset();
        window.reset();
    }

    void HostRack::Slot::stopListening()
    {
        for (auto* parameter : listenedParameters)
            parameter->removeListener (this);

        listenedParameters.clear();
    }

    bool HostRack::Slot::isOwnEcho() const
    {
        const auto current = juce::Thread::getCurrentThreadId();
        return processingThread.load() == current || rackWriterThread.load() == current;
    }

    //==============================================================================
    juce::Optional<juce::AudioPlayHead::PositionInfo> HostRack::ForwardingPlayHead::getPosition() const
    {
        if (auto* source = rack.playHead.load (std::memory_order_acquire))
            return source->getPosition();

        return {};
    }

    //==============================================================================
    HostRack::HostRack()
    {
        formatManager.addFormat (new juce::VST3PluginFormat());

        for (int t = 0; t < numTracks; ++t)
        {
            instrumentSlots[t].owner = this;
            effectSlots[t].owner = this;
        }
    }

    HostRack::~HostRack()
    {
        liveness.reset();
        ++lastStateHolds;

        for (int t = 0; t < numTracks; ++t)
        {
            unloadSlot (t, false);
            unloadSlot (t, true);
        }
    }

    HostRack::Slot& HostRack::getSlot (int track, bool position)
    {
        jassert (isTrack (track));
        return position ? effectSlots[track] : instrumentSlots[track];
    }

    const HostRack::Slot& HostRack::getSlot (int track, bool position) const
    {
        jassert (isTrack (track));
        return position ? effectSlots[track] : instrumentSlots[track];
    }

    //==============================================================================
    void HostRack::prepare (double newSampleRate)
    {
        sampleRate.store (newSampleRate > 0.0 ? newSampleRate : 44100.0);

        for (auto* slots : { instrumentSlots, effectSlots })
        {
            for (int t = 0; t < numTracks; ++t)
            {
                const juce::SpinLock::ScopedLockType hold (slots[t].lock);
                slots[t].numPendingOffs = 0;
            }
        }

        // A load racing this sees the new rate after it installs its plug-in, or its plug-in
        // is seen here: either way it ends up prepared at the new rate. An empty rack never
        // waits for the message thread, so a host preparing from another thread while its
        // message thread waits for it only hangs where a hosted plug-in would anyway.
        if (! holdsAnyPlugin())
            return;

        // Only the message thread changes the slots; elsewhere the rack holds the message
        // manager's lock for as long as it prepares, the lock every hosted VST3 plug-in
        // takes for its own prepare. No lock of the rack's is held across those calls.
        std::unique_ptr<juce::MessageManagerLock> messageThreadParked;
        if (! isOnMessageThread())
            messageThreadParked = std::make_unique<juce::MessageManagerLock>();

        for (auto* slots : { instrumentSlots, effectSlots })
            for (int t = 0; t < numTracks; ++t)
                prepareLoadedSlot (slots[t]);
    }

    void HostRack::prepareLoadedSlot (Slot& slot)
    {
        if (slot.instance == nullptr)
            return;

        const ScopedThreadMark preparing (slot.rackWriterThread);
        setSuspended (slot, true);

        slot.instance->releaseResources();
        slot.instance->prepareToPlay (sampleRate.load(), blockSizeForPlugins);
        slot.buffer.setSize (scratchChannels (*slot.instance), blockSizeForPlugins);
        slot.buffer.clear();
        slot.numPendingOffs = 0;

        setSuspended (slot, false);
    }

    void HostRack::setSuspended (Slot& slot, bool suspended)
    {
        const juce::SpinLock::ScopedLockType hold (slot.lock);
        slot.suspended = suspended;
    }

    bool HostRack::holdsAnyPlugin() const noexcept
    {
        for (auto* slots : { instrumentSlots, effectSlots })
            for (int t = 0; t < numTracks; ++t)
                if (slots[t].occupied.load())
                    return true;

        return false;
    }

    //==============================================================================
    juce::String HostRack::loadPluginIntoSlot (int track, const juce::PluginDescription& description,
                                               const juce::MemoryBlock& state, bool position)
    {
        if (! isTrack (track))
            return "?";

        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        const double rate = sampleRate.load();

        if (description.pluginFormatName == juce::VST3PluginFormat::getFormatName() && ! namesVst3Bundle (description))
            error = tr ("Kunde inte starta pluginet.");
        else
            plugin = formatManager.createPluginInstance (description, rate, blockSizeForPlugins, error);

        if (plugin == nullptr)
            return error.isNotEmpty() ? error : tr ("Kunde inte starta pluginet.");

        auto& slot = getSlot (track, position);

        plugin->enableAllBuses();
        plugin->setPlayHead (&forwardingPlayHead);
        plugin->prepareToPlay (rate, blockSizeForPlugins);

        if (state.getSize() > 0)
            plugin->setStateInformation (state.getData(), (int) state.getSize());

        closePluginWindow (track, position);
        slot.undoState.reset();

        // Everything the audio thread reads is built here and swapped in under the lock. The
        // MIDI room is set aside with the first plug-in: the audio thread touches a slot's MIDI
        // only while the slot holds one, and an empty rack costs a new processor nothing.
        juce::AudioBuffer<float> newBuffer (scratchChannels (*plugin), blockSizeForPlugins);
        newBuffer.clear();
        if (slot.instance == nullptr)
            slot.midi.ensureSize (kMidiBytesPerSlot);

        {
            const juce::SpinLock::ScopedLockType hold (slot.lock);
            std::swap (slot.instance, plugin);
            slot.occupied.store (true);
            slot.description = description;
            std::swap (slot.buffer, newBuffer);

            for (auto& map : slot.macros)
                map = {};

            slot.numPendingOffs = 0;
        }

        // The host prepared the processor for another rate while this plug-in was being made.
        if (sampleRate.load() != rate)
            prepareLoadedSlot (slot);

        slot.learnMacro.exchange (-1);

        if (! position)
        {
            slot.stopListening();

            for (auto* parameter : slot.instance->getParameters())
            {
                parameter->addListener (&slot);
                slot.listenedParameters.add (parameter);
            }
        }

        if (plugin != nullptr)
            plugin->releaseResources();

        rememberFavourite (description, position);

        ++changeCounter;
        plugin.reset();
        refreshLastState();
        return {};
    }

    juce::String HostRack::loadInstrumentFromFile (int track, const juce::String& path)
    {
        return loadFromFile (track, path, false);
    }

    juce::String HostRack::loadEffectFromFile (int track, const juce::String& path)
    {
        return loadFromFile (track, path, true);
    }

    juce::String HostRack::loadFromFile (int track, const juce::String& path, bool position)
    {
        juce::OwnedArray<juce::PluginDescription> found;

        for (auto* format : formatManager.getFormats())
            if (format->fileMightContainThisPluginType (path))
                format->findAllTypesForFile (found, path);

        if (found.isEmpty())
            return tr ("Hittade inget plugin i filen.");

        const bool wantInstrument = ! position;
        auto* chosen = found.getFirst();

        for (auto* description : found)
        {
            if (description->isInstrument == wantInstrument)
            {
                chosen = description;
                break;
            }
        }

        return loadPluginIntoSlot (track, *chosen, {}, position);
    }

    void HostRack::unloadSlot (int track, bool position)
    {
        if (! isTrack (track))
            return;

        auto& slot = getSlot (track, position);

        slot.window.reset();
        slot.stopListening();
        slot.learnMacro.exchange (-1);   // no knob of the removed plug-in can complete it
        slot.undoState.reset();

        std::unique_ptr<juce::AudioPluginInstance> old;
        {
            const juce::SpinLock::ScopedLockType hold (slot.lock);
            std::swap (old, slot.instance);
            slot.occupied.store (false, std::memory_order_relaxed);

            for (auto& map : slot.macros)
                map = {};
        }

        if (old != nullptr)
            old->releaseResources();

        ++changeCounter;
        old.reset();
        refreshLastState();
    }

    void HostRack::closePluginWindow (int track, bool position)
    {
        if (isTrack (track))
            getSlot (track, position).window.reset();
    }

    //==============================================================================
    juce::String HostRack::getInstrumentName (int track) const
    {
        if (! isTrack (track))
            return {};

        const auto& slot = getSlot (track, false);
        return slot.instance != nullptr ? slot.description.name : juce::String();
    }

    juce::String HostRack::getEffectName (int track) const
    {
        if (! isTrack (track))
            return {};

        const auto& slot = getSlot (track, true);
        return slot.instance != nullptr ? slot.description.name : juce::String();
    }

    juce::StringArray HostRack::findSuggestedPlugins (bool effects) const
    {
        juce::StringArray names;

        if (effects)
            for (auto* name : suggestedPlugins::effects)
                names.add (name);
        else
            for (auto* name : suggestedPlugins::instruments)
                names.add (name);

        return findPluginsInFolders (names, platform::vst3PluginFolders());
    }

    juce::StringArray HostRack::findPluginsInFolders (const juce::StringArray& names,
                                                      const juce::Array<juce::File>& folders)
    {
        juce::StringArray paths;

        for (auto& name : names)
        {
            for (auto& folder : folders)
            {
                if (folder == juce::File())
                    continue;

                const auto candidate = folder.getChildFile (name + ".vst3");
                if (platform::pathExists (candidate))
                {
                    paths.addIfNotAlreadyThere (candidate.getFullPathName());
                    break;
                }
            }
        }

        return paths;
    }
}
