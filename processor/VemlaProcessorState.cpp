#include "processor/VemlaProcessor.h"
#include "rack/RackThreadMarks.h"

namespace vemla
{

namespace
{
/** How long a state request from another thread waits for the message thread before it
    settles for the copies the message thread left last. */
constexpr int stateWaitMilliseconds = 2000;
} // namespace

/** The parts of a loaded state that only the message thread may put in force: the rack
    always, and the track sounds and learned style when the state arrived on another thread.
    A save while they wait writes them, so a save right after a load loses nothing. */
struct VemlaProcessor::PendingRestore
{
    juce::ValueTree rack;                                  ///< invalid: the rack stays as it is
    std::optional<juce::String> trackSounds[trackCount];   ///< none: the track keeps its sound
    bool learnedStyleWaiting = false;                      ///< the learned-style part is still to come
    std::optional<LearnedStyle> learnedStyle;              ///< none: no learned style
};

//==============================================================================
void VemlaProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    PluginStateContent content;
    content.parameters = parameterTree.copyState();

    auto parts = copyMessageThreadParts();
    content.rack = parts.rack;
    content.learnedStyle = std::move (parts.learnedStyle);
    for (int t = 0; t < trackCount; ++t)
        content.trackSounds[t] = parts.trackSounds[t];

    // Reserved first, so nothing allocates while the audio thread may be trying the lock.
    content.pins.reserve ((size_t) maxPins);
    lockPins();
    if (replacePinsRequest.load())
        content.pins.assign (stagedPins, stagedPins + stagedPinCount);   // a load the audio thread has not taken yet
    else
        content.pins.assign (pinnedBars, pinnedBars + juce::jlimit (0, (int) maxPins, pinsInForce.load()));
    unlockPins();

    writePluginState (content, destData);
}

VemlaProcessor::MessageThreadParts VemlaProcessor::copyMessageThreadParts()
{
    if (isOnMessageThread())
        return takeMessageThreadParts();

    // Another thread: the copies are taken on the message thread, the only one that changes them.
    struct Request
    {
        juce::WaitableEvent done;
        MessageThreadParts parts;
        bool taken = false;
    };

    auto request = std::make_shared<Request>();
    std::weak_ptr<int> alive = aliveToken;

    juce::MessageManager::callAsync ([this, alive, request]
    {
        if (alive.lock() != nullptr)
        {
            request->parts = takeMessageThreadParts();
            request->taken = true;
        }

        request->done.signal();
    });

    if (request->done.wait (stateWaitMilliseconds) && request->taken)
        return std::move (request->parts);

    // The message thread is busy: the copies it left last, and the rack's own fallback.
    MessageThreadParts parts;
    {
        const juce::ScopedLock hold (stateCopyLock);
        parts = lastMessageThreadParts;
    }

    {
        const juce::ScopedLock hold (pendingRestoreLock);
        if (pendingRestore != nullptr && pendingRestore->rack.isValid())
            parts.rack = pendingRestore->rack.createCopy();
    }

    if (! parts.rack.isValid())
        parts.rack = hostRack.saveState();

    return parts;
}

VemlaProcessor::MessageThreadParts VemlaProcessor::takeMessageThreadParts()
{
    jassert (isOnMessageThread());

    MessageThreadParts parts;
    for (int t = 0; t < trackCount; ++t)
        parts.trackSounds[t] = trackSoundSources[t];

    const int active = activeLearnedStyle.load();
    if (juce::isPositiveAndBelow (active, 2))
        parts.learnedStyle = learnedStyles[active];

    std::shared_ptr<PendingRestore> pending;
    {
        const juce::ScopedLock hold (pendingRestoreLock);
        pending = pendingRestore;
    }

    // What a load has not yet put in force is what the state is now.
    if (pending != nullptr)
    {
        for (int t = 0; t < trackCount; ++t)
            if (pending->trackSounds[t].has_value())
                parts.trackSounds[t] = *pending->trackSounds[t];

        if (pending->learnedStyleWaiting)
            parts.learnedStyle = pending->learnedStyle;

        if (pending->rack.isValid())
            parts.rack = pending->rack.createCopy();
    }

    if (! parts.rack.isValid())
        parts.rack = hostRack.saveState();

    rememberMessageThreadParts (parts);
    return parts;
}

void VemlaProcessor::rememberMessageThreadParts (const MessageThreadParts& parts)
{
    const juce::ScopedLock hold (stateCopyLock);
    for (int t = 0; t < trackCount; ++t)
        lastMessageThreadParts.trackSounds[t] = parts.trackSounds[t];
    lastMessageThreadParts.learnedStyle = parts.learnedStyle;
}

void VemlaProcessor::refreshStateCopies()
{
    MessageThreadParts parts;
    for (int t = 0; t < trackCount; ++t)
        parts.trackSounds[t] = trackSoundSources[t];

    const int active = activeLearnedStyle.load();
    if (juce::isPositiveAndBelow (active, 2))
        parts.learnedStyle = learnedStyles[active];

    rememberMessageThreadParts (parts);
}

//==============================================================================
void VemlaProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto restored = readPluginState (data, sizeInBytes);

    // A state that cannot be read leaves everything as it is.
    if (! restored.accepted)
        return;

    applyRestoredParameters (restored.parameters);

    if (restored.pins.has_value())
        requestPinReplacement (restored.pins->data(), (int) restored.pins->size());

    auto pending = std::make_shared<PendingRestore>();
    pending->rack = restored.rack;
    for (int t = 0; t < trackCount; ++t)
        pending->trackSounds[t] = restored.trackSounds[t];
    pending->learnedStyleWaiting = true;
    pending->learnedStyle = std::move (restored.learnedStyle);

    // The restored sounds reach the audio thread before its next block, from any thread;
    // the rack always waits for the message loop, because hosted plug-ins load only there.
    if (isOnMessageThread())
    {
        putSoundsAndLearnedStyleInForce (*pending);
        reloadTrackSounds();
    }
    else
    {
        TrackSoundPlan::Choices choices;
        soundPlan.current (choices);
        for (int t = 0; t < trackCount; ++t)
            if (restored.trackSounds[t].has_value())
                choices[t] = chooseTrackSound (t, *restored.trackSounds[t]);
        soundPlan.publish (choices);
    }

    // The music starts over from the restored settings at the next block, in the key they set.
    midiRootOverride.store (-1);
    restartRequested.store (true);

    {
        const juce::ScopedLock hold (pendingRestoreLock);
        pendingRestore = pending;
    }

    std::weak_ptr<int> alive = aliveToken;
    juce::MessageManager::callAsync ([this, alive]
    {
        if (alive.lock() != nullptr)
            finishPendingRestore();
    });
}

void VemlaProcessor::applyRestoredParameters (const juce::ValueTree& stored)
{
    if (! stored.isValid())
        return;

    // Only this instrument's own parameters, each with a value: the framework would put one
    // the tree lacks back to its default (and save it later without a value), so one the
    // state lacks is written in with the value it has now.
    juce::ValueTree tree (parameterTree.state.getType());
    for (const auto& current : parameterTree.state)
    {
        const auto id = current.getProperty ("id").toString();
        auto* value = parameterTree.getRawParameterValue (id);
        if (value == nullptr)
            continue;

        auto child = stored.getChildWithProperty ("id", id).createCopy();
        if (! child.isValid())
            child = current.createCopy().setProperty ("value", value->load(), nullptr);

        tree.appendChild (child, nullptr);
    }

    parameterTree.replaceState (tree);
}

void VemlaProcessor::putSoundsAndLearnedStyleInForce (PendingRestore& pending)
{
    for (int t = 0; t < trackCount; ++t)
    {
        if (pending.trackSounds[t].has_value())
            trackSoundSources[t] = *pending.trackSounds[t];
        pending.trackSounds[t].reset();
    }

    if (pending.learnedStyleWaiting)
    {
        if (pending.learnedStyle.has_value())
        {
            // Written to the slot the conductor is not reading, then published in one store.
            const int slot = activeLearnedStyle.load() == 0 ? 1 : 0;
            learnedStyles[slot] = *pending.learnedStyle;
            activeLearnedStyle.store (slot, std::memory_order_release);
            learnedStyleSerial.fetch_add (1);
        }
        else if (activeLearnedStyle.exchange (-1) >= 0)
        {
            learnedStyleSerial.fetch_add (1);
        }

        pending.learnedStyleWaiting = false;
        pending.learnedStyle.reset();
    }

    refreshStateCopies();
}

void VemlaProcessor::finishPendingRestore()
{
    std::shared_ptr<PendingRestore> pending;
    {
        const juce::ScopedLock hold (pendingRestoreLock);
        pending = pendingRestore;
    }

    // A later load's task already did the work.
    if (pending == nullptr)
        return;

    putSoundsAndLearnedStyleInForce (*pending);

    if (pending->rack.isValid())
        hostRack.restoreState (pending->rack);

    {
        const juce::ScopedLock hold (pendingRestoreLock);
        if (pendingRestore == pending)
            pendingRestore.reset();
    }

    loadedKit = -1;
    reloadTrackSounds();
}

bool VemlaProcessor::isRestorePending() const
{
    const juce::ScopedLock hold (pendingRestoreLock);
    return pendingRestore != nullptr;
}

} // namespace vemla
