#pragma once

#include "editor/VemlaPanel.h"
#include "language/TestEnvironment.h"
#include "language/LanguageFlagsGuard.h"
#include "processor/VemlaProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace vemla::test
{
    /** Makes the processors built in one scope believe they run in the given wrapper, as the
        plug-in clients tell the framework before they create one. */
    struct ScopedWrapperType
    {
        explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        }

        ~ScopedWrapperType()   { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
    };

    /** A processor and a panel for it, in Swedish, with a home folder of its own. */
    struct PanelFixture : public ::testing::Test
    {
        explicit PanelFixture (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3)
            : wrapper (type) {}

        TemporaryHome home;
        LanguageFlagsGuard swedish { true, false };
        ScopedWrapperType wrapper;
        std::unique_ptr<VemlaProcessor> processor { std::make_unique<VemlaProcessor>() };
        std::unique_ptr<VemlaPanel> panel { std::make_unique<VemlaPanel> (*processor) };

        /** Sets a parameter by id to a plain value, as the host would. */
        void setPlain (const juce::String& id, float plainValue)   { setPlainIn (*processor, id, plainValue); }

        static void setPlainIn (VemlaProcessor& target, const juce::String& id, float plainValue)
        {
            auto* parameter = target.parameterState().getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        }
    };

    /** A click by the main mouse at a point of a component. */
    inline juce::MouseEvent clickAt (juce::Component& component, juce::Point<int> position)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto p = position.toFloat();
        return { juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, p, now, 1, false };
    }
}
