/*
 * Checks that every knob, switch and choice box of the panel shows its parameter's value and that
 * switches and choice boxes write back to their parameter. The fixture collects the panel's direct
 * children of one control type in the order they were added and pairs them by position with lists
 * of parameter IDs, so adding, removing or reordering a control means changing the matching list
 * here. setPartWay moves a parameter to a legal value partway through its range, so the control
 * has to change from wherever it was to pass.
 */
#include "editor/Knob.h"
#include "editor/menus/PanelTestSupport.h"
#include "processor/ParameterIds.h"

#include "rack/RackTestSupport.h"

#include <gtest/gtest.h>

#include <map>

// Every knob, switch and choice box of the panel, walked as a user meets them: each one
// follows its parameter, and a switch a user clicks changes its parameter.
namespace vemla
{
namespace
{
    namespace id = ParameterIds;

    struct PanelBindings : public menuTest::PanelTest
    {

        // Looks the ID up in the processor's parameter state; EXPECT_NE names the ID in the
        // failure when it is not there.
        juce::RangedAudioParameter& parameter (const juce::String& parameterId)
        {
            auto* p = processor.parameterState().getParameter (parameterId);
            EXPECT_NE (p, nullptr) << parameterId;
            return *p;
        }

        /** A component's own children of a type, in the order they were added. */
        template <typename Type>
        static std::vector<Type*> childrenOf (juce::Component& parent)
        {
            // Only direct children are searched, so controls that sit inside a lane panel are
            // collected by calling childrenOf on that lane panel.
            std::vector<Type*> found;
            for (auto* child : parent.getChildren())
                if (auto* match = dynamic_cast<Type*> (child))
                    found.push_back (match);
            return found;
        }

        template <typename Type>
        std::vector<Type*> children()   { return childrenOf<Type> (panel); }

        /** Sets a parameter to a plain value 37 % into its range; returns the value it took. */
        float setPartWay (const juce::String& parameterId)
        {
            auto& p = parameter (parameterId);
            const auto range = p.getNormalisableRange();
            // For a 0 to 100 range, 0 + 0.37 * 100 gives 37; for a choice range 0 to 2 with
            // interval 1, 0.74 snaps to 1, so the returned value is the one the parameter really
            // holds.
            const float plain = range.snapToLegalValue (range.start + 0.37f * (range.end - range.start));
            // setValueNotifyingHost takes a normalised value, so the plain value is converted back
            // into 0 to 1.
            p.setValueNotifyingHost (p.convertTo0to1 (plain));
            return plain;
        }

        /** The parameters the panel's knobs stand for, in the order they are added. */
        static std::vector<juce::String> knobParameters()
        {
            // TEMPO is built in both deliverables and shown only in the standalone program.
            std::vector<juce::String> ids { id::seed, id::kaos, id::energi, id::svang, id::pump, id::volym, id::tempo };
            // Level and echo alternate per track, matching the order the panel adds those knobs.
            for (int t = 0; t < VemlaPanel::tracks; ++t)
            {
                ids.push_back (id::track (id::trackLevel, t));
                ids.push_back (id::track (id::trackEcho, t));
            }
            // The five noise knobs come after all the track knobs.
            for (auto* noise : { id::kross, id::skev, id::ekoFb, id::ekoTon, id::ekoNiv })
                ids.push_back (noise);
            return ids;
        }
    };
}

TEST_F (PanelBindings, EveryKnobFollowsItsParameter)
{
    const auto knobs = children<Knob>();
    const auto ids = knobParameters();
    // The count must match, or the pairing by index below would compare wrong controls.
    ASSERT_EQ (knobs.size(), ids.size());

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        // Read back without pumping the message loop, so the knob has to show the new value at
        // once.
        const float plain = setPartWay (ids[i]);
        EXPECT_TRUE (knobs[i]->isBound()) << ids[i];
        EXPECT_NEAR (knobs[i]->getSlider().getValue(), plain, 1.0e-3) << ids[i] << " (" << knobs[i]->getCaption() << ")";
    }
}

TEST_F (PanelBindings, EveryLaneControlFollowsItsLanesParameter)
{
    for (int lane = 0; lane < VemlaPanel::laneCount; ++lane)
    {
        auto& bana = access.lanePanel (lane);
        // Lanes are counted from 0 here but from 1 in the parameter IDs.
        const auto laneId = [lane] (const char* field) { return id::lane (lane + 1, field); };

        const auto boxes = childrenOf<juce::ComboBox> (bana);
        const char* boxFields[] = { "mal", "spar", "takt" };
        ASSERT_EQ (boxes.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
        {
            // A choice parameter's plain value is an index, and box IDs start at 1, so index 1
            // must select ID 2.
            const auto index = juce::roundToInt (setPartWay (laneId (boxFields[i])));
            EXPECT_EQ (boxes[i]->getSelectedId(), index + 1) << laneId (boxFields[i]);
        }

        const auto sliders = childrenOf<juce::Slider> (bana);
        const char* sliderFields[] = { "steg", "slag", "rot" };
        ASSERT_EQ (sliders.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
        {
            const auto plain = setPartWay (laneId (sliderFields[i]));
            EXPECT_NEAR (sliders[i]->getValue(), plain, 1.0e-3) << laneId (sliderFields[i]);
        }

        const auto knobs = childrenOf<Knob> (bana);
        const char* knobFields[] = { "djup", "decay" };
        ASSERT_EQ (knobs.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            const auto plain = setPartWay (laneId (knobFields[i]));
            EXPECT_NEAR (knobs[i]->getSlider().getValue(), plain, 1.0e-3) << laneId (knobFields[i]);
        }
    }
}

TEST_F (PanelBindings, EverySwitchFollowsItsParameterAndAClickSetsIt)
{
    // Only text buttons that toggle on click count as switches; other text buttons of the panel
    // are left out.
    std::vector<juce::TextButton*> switches;
    for (auto* button : children<juce::TextButton>())
        if (button->getClickingTogglesState())
            switches.push_back (button);

    std::vector<juce::String> ids { id::energiAuto, id::spela, id::midiUt, id::evighet, id::stilVandring, id::tonVandring };
    for (int t = 0; t < VemlaPanel::tracks; ++t)
        ids.push_back (id::track (id::trackLock, t));
    ASSERT_EQ (switches.size(), ids.size());

    for (size_t i = 0; i < switches.size(); ++i)
    {
        auto& p = parameter (ids[i]);
        for (const float value : { 1.0f, 0.0f })
        {
            // Setting 1 then 0 leaves each switch off before it is clicked.
            p.setValueNotifyingHost (value);
            EXPECT_EQ (switches[i]->getToggleState(), value > 0.5f) << ids[i];
        }

        // triggerClick posts the click, so the loop is pumped before the parameter is read.
        switches[i]->triggerClick();
        rackTest::runMessageLoopFor (20);
        // Above 0.5 means the click turned the switch on and the parameter followed.
        EXPECT_GT (p.getValue(), 0.5f) << ids[i] << " (" << switches[i]->getButtonText() << ")";
    }
}

TEST_F (PanelBindings, EveryChoiceBoxFollowsItsParameterAndAChoiceSetsIt)
{
    const auto boxes = children<juce::ComboBox>();
    const std::vector<juce::String> ids { id::stil, id::fras, id::langd, id::rot, id::kanaler, id::kit, id::ekoTid };
    ASSERT_EQ (boxes.size(), ids.size());

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        // Every ID in this list must be a choice parameter, or the item counts cannot be compared.
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (ids[i]));
        ASSERT_NE (choice, nullptr) << ids[i];
        ASSERT_EQ (boxes[i]->getNumItems(), choice->choices.size()) << ids[i];

        const int last = choice->choices.size() - 1;
        // Selecting the last index must select ID last + 1 in the box.
        choice->setValueNotifyingHost (choice->convertTo0to1 ((float) last));
        EXPECT_EQ (boxes[i]->getSelectedId(), last + 1) << ids[i];

        // Choosing the first entry, ID 1, must write index 0 back once the loop has run.
        boxes[i]->setSelectedId (1);
        rackTest::runMessageLoopFor (20);
        EXPECT_EQ (choice->getIndex(), 0) << ids[i];
    }
}
}
