/*
 * Helpers the rack tests share. Fixture bundle paths come from build macros, and describe scans
 * one VST3 bundle. TemporaryHome points the platform's folder lookup at a temporary directory for
 * as long as it lives. MidiLog passes the fixture synth a log path through an environment variable
 * and reads the log back. runMessageLoopFor pumps the JUCE message queue by hand, and
 * runInstrument renders one block of a rack track into scratch buffers. A namespace-scope static
 * installs a no-op X error handler during static initialisation.
 */
#include "RackTestSupport.h"

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// Outside a JUCE application nobody installs an X error handler, and Xlib's default one
// ends the process at the first harmless error (a bare Xvfb has no window manager, so a
// window-state atom is missing when a window first appears). Ignore X errors as a host would.
namespace
{
    int ignoreXError (void*, void*) { return 0; }

    // The lambda runs once, when the static is initialised. If libX11 or its symbol cannot be
    // found, no handler is installed and the flag is still true.
    const bool xErrorsIgnored = []
    {
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
            if (auto* setHandler = (void* (*) (int (*) (void*, void*))) dlsym (x11, "XSetErrorHandler"))
                setHandler (ignoreXError);

        return true;
    }();
}

// The shared code is built without modal loops, so the test drives the queue itself.
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace vemla::rackTest
{
    void runMessageLoopFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        // Each pass dispatches at most one pending message and sleeps 1 ms when the queue is
        // empty. The clock is checked every pass, so the loop ends near the given time even while
        // messages keep arriving.
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    juce::String synthBundle()      { return VEMLA_FIXTURE_SYNTH_BUNDLE; }
    juce::String effectBundle()     { return VEMLA_FIXTURE_EFFECT_BUNDLE; }
    juce::String monoEffectBundle() { return VEMLA_FIXTURE_MONO_EFFECT_BUNDLE; }

    juce::PluginDescription describe (const juce::String& bundle)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle);
        EXPECT_FALSE (found.isEmpty()) << bundle;
        // When nothing is found, the EXPECT has already marked the test failed. A default
        // description is then returned so the caller carries on instead of dereferencing an empty
        // array.
        return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
    }

    TemporaryHome::TemporaryHome()
    {
        root = folder.getFile();
        root.createDirectory();
        // The override is set only after the directory exists. The destructor clears it before
        // deleting the folder, so no lookup resolves into a removed path.
        platform::setFolderOverrideForTests (root);
    }

    TemporaryHome::~TemporaryHome()
    {
        platform::setFolderOverrideForTests ({});
        root.deleteRecursively();
    }

    int parameterIndex (juce::AudioProcessor& plugin, const juce::String& name)
    {
        const auto& parameters = plugin.getParameters();
        for (int i = 0; i < parameters.size(); ++i)
            if (parameters[i]->getName (256) == name)
                return i;

        return -1;
    }

    juce::AudioProcessorParameter* parameter (juce::AudioProcessor& plugin, const juce::String& name)
    {
        const int index = parameterIndex (plugin, name);
        EXPECT_GE (index, 0) << name;
        return index >= 0 ? plugin.getParameters()[index] : nullptr;
    }

    MidiLog::MidiLog()
    {
        // The file is deleted first so lines() sees only what the fixture writes from now on.
        // setenv's last argument 1 overwrites any existing value.
        file.getFile().deleteFile();
        setenv ("VEMLA_FIXTURE_MIDI_LOG", file.getFile().getFullPathName().toRawUTF8(), 1);
    }

    MidiLog::~MidiLog()
    {
        unsetenv ("VEMLA_FIXTURE_MIDI_LOG");
        file.getFile().deleteFile();
    }

    juce::StringArray MidiLog::lines() const
    {
        juce::StringArray result;
        file.getFile().readLines (result);
        // Blank lines, such as one left by a trailing newline, are dropped.
        result.removeEmptyStrings();
        return result;
    }

    bool runInstrument (HostRack& rack, int track, const NoteEvent* events, int numEvents, int numSamples,
                        std::vector<float>* left, std::vector<float>* right)
    {
        std::vector<float> l ((size_t) numSamples), r ((size_t) numSamples);
        const float macros[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
        const bool played = rack.processInstrument (track, events, numEvents, macros, l.data(), r.data(), numSamples);

        // Buffers are copied out only when the caller asks for them; the processInstrument result
        // is returned either way.
        if (left != nullptr)  *left = l;
        if (right != nullptr) *right = r;
        return played;
    }
}
