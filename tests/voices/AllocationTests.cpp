/*
 * Checks that no voice allocates after prepare while taking parameter, tempo, tuning, note, render
 * and reset calls. One of each synthesised voice and six sample voices sharing a sine sample are
 * built and prepared first. Allocations are then counted between AllocationCounter::start and stop
 * over 20 rounds of changing settings, with a reset of every voice halfway through.
 */
#include "voices/AcidEngine.h"
#include "voices/BassEngine.h"
#include "voices/ClickEngine.h"
#include "voices/HatEngine.h"
#include "voices/KickEngine.h"
#include "voices/PercEngine.h"
#include "voices/SampleEngine.h"
#include "voices/StabEngine.h"
#include "VoiceTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

TEST (Voices, NothingAllocatesAfterPrepare)
{
    const auto sample = vemla::test::makeSineSample (4800, 44100.0, 0, true);

    std::vector<std::unique_ptr<vemla::IEngine>> voices;
    voices.push_back (std::make_unique<vemla::KickEngine>());
    voices.push_back (std::make_unique<vemla::HatEngine>());
    voices.push_back (std::make_unique<vemla::ClickEngine>());
    voices.push_back (std::make_unique<vemla::PercEngine>());
    voices.push_back (std::make_unique<vemla::BassEngine>());
    voices.push_back (std::make_unique<vemla::StabEngine>());
    voices.push_back (std::make_unique<vemla::AcidEngine>());
    // Six sample voices, one for each kind from 0 to 5, play the same sample as both main and
    // alternative. The sample is declared before the voices, so it is destroyed after them.
    for (int kind = 0; kind < 6; ++kind)
    {
        auto voice = std::make_unique<vemla::SampleEngine> (kind);
        voice->mainSample.store (sample.get());
        voice->altSample.store (sample.get());
        voices.push_back (std::move (voice));
    }

    // The buffer is made and every voice prepared before start, so their allocations are not
    // counted.
    vemla::test::StereoBuffer buffer (512);
    for (auto& voice : voices)
        voice->prepare (48000.0);

    vemla::test::AllocationCounter::start();
    for (int round = 0; round < 20; ++round)
    {
        for (auto& voice : voices)
        {
            // Each round changes one of parameters 0 to 3, the tempo, the tuning from -2 to 2, the
            // note and the accent flag, so render always meets new settings.
            voice->setParam (round % 4, 0.1f * (float) (round % 10));
            voice->setTempo (90.0 + round);
            voice->setTune ((float) (round % 5) - 2.0f);
            voice->noteOn (36 + round, 0.7f, round % 2 == 0, 600);
            voice->render (buffer.left.data(), buffer.right.data(), 512);
        }
        if (round == 10)
            for (auto& voice : voices)
                voice->reset();
    }

    EXPECT_EQ (vemla::test::AllocationCounter::stop(), 0);
}
