#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace vemla::test
{
    /** A hung call never returns, so a test cannot fail it with an assertion: this ends the
        whole process with a message when the watched steps take longer than a host would
        wait, instead of leaving the run to its time limit. */
    class HangWatch
    {
    public:
        HangWatch (int roundNumber, int seconds)
            : round (roundNumber),
              watcher ([this, seconds]
              {
                  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (seconds);

                  while (! finished.load())
                  {
                      if (std::chrono::steady_clock::now() > deadline)
                      {
                          std::fprintf (stderr, "HUNG: %s of round %d did not return within %d s\n",
                                        step.load(), round.load(), seconds);
                          std::fflush (stderr);
                          std::_Exit (1);
                      }

                      std::this_thread::sleep_for (std::chrono::milliseconds (50));
                  }
              })
        {
        }

        ~HangWatch()
        {
            finished.store (true);
            watcher.join();
        }

        /** Names the step that runs now (a literal), for the message on a hang. */
        void at (const char* what) { step.store (what); }

    private:
        std::atomic<bool> finished { false };
        std::atomic<int> round;
        std::atomic<const char*> step { "the first step" };
        std::thread watcher;

        HangWatch (const HangWatch&) = delete;
        HangWatch& operator= (const HangWatch&) = delete;
    };
}
