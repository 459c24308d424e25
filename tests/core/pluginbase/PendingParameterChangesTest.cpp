#include <gtest/gtest.h>

#include "core/parameters/FloatParameter.h"
#include "core/pluginbase/PendingParameterChanges.h"

#include <algorithm>
#include <string>
#include <thread>

namespace
{
std::vector<std::unique_ptr<FloatParameter>> makeParameters (int n)
{
    std::vector<std::unique_ptr<FloatParameter>> parameters;
    for (int i = 0; i < n; ++i)
        parameters.push_back (std::make_unique<FloatParameter> (i, "P" + juce::String (i), 0.0f, 1.0f, 0.0f));
    return parameters;
}
}

TEST (PendingParameterChanges, EachMarkedParameterIsTakenOnceAndAFullTableRefusesNewcomers)
{
    PendingParameterChanges pending;
    auto parameters = makeParameters (PendingParameterChanges::capacity + 1);

    for (int repeat = 0; repeat < 3; ++repeat)
        for (int i : { 5, 0, 5, 7 })
            EXPECT_TRUE (pending.mark (parameters[(size_t) i].get()));

    std::vector<Parameter*> taken;
    pending.takeAll ([&] (Parameter* p) { taken.push_back (p); });
    std::sort (taken.begin(), taken.end());
    std::vector<Parameter*> expected { parameters[5].get(), parameters[0].get(), parameters[7].get() };
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (taken, expected);

    taken.clear();
    pending.takeAll ([&] (Parameter* p) { taken.push_back (p); });
    EXPECT_TRUE (taken.empty());

    for (int i = 0; i < PendingParameterChanges::capacity; ++i)
        EXPECT_TRUE (pending.mark (parameters[(size_t) i].get())) << i;
    EXPECT_FALSE (pending.mark (parameters.back().get()));
    EXPECT_FALSE (pending.mark (nullptr));
}

// A change can arrive while the engine takes the table: to the parameter it is taking, to one it
// took already (it read the older value) or to one still waiting. The engine must take that
// parameter exactly once after the change, in that call or the next: never lose it, never twice.
TEST (PendingParameterChanges, AChangeMarkedWhileTakingIsTakenOnceByThatCallOrTheNext)
{
    constexpr int numParameters = 3;

    for (int whileTaking = 0; whileTaking < numParameters; ++whileTaking)
        for (int changed = 0; changed < numParameters; ++changed)
        {
            SCOPED_TRACE ("while taking " + std::to_string (whileTaking) + ", parameter " + std::to_string (changed) + " changes");
            auto parameters = makeParameters (numParameters);
            PendingParameterChanges pending;
            for (auto& p : parameters)
                pending.mark (p.get());

            bool markedYet = false;
            int takenSinceTheChange = 0, takenBefore = 0;
            auto take = [&] (Parameter* p)
            {
                if (p->getIndex() == changed)
                    ++(markedYet ? takenSinceTheChange : takenBefore);

                if (p->getIndex() == whileTaking && ! markedYet)
                {
                    markedYet = true;
                    EXPECT_TRUE (pending.mark (parameters[(size_t) changed].get()));
                }
            };

            pending.takeAll (take);
            pending.takeAll (take);
            EXPECT_EQ (takenSinceTheChange, 1);

            pending.takeAll (take);
            EXPECT_EQ (takenSinceTheChange, 1);
            EXPECT_LE (takenBefore, 1);
        }
}

TEST (PendingParameterChanges, NoChangeIsLostWhileAnotherThreadTakes)
{
    // Markers on several threads, each writing a new value before it marks; the taker keeps the
    // last value it read. Once everyone is done and the last marks are taken, the taker must
    // have read every parameter's final value.
    constexpr int numThreads = 4, perThread = 8, rounds = 20000;
    auto parameters = makeParameters (numThreads * perThread);
    PendingParameterChanges pending;
    std::vector<std::atomic<int>> written (parameters.size());
    std::vector<int> read (parameters.size(), -1);
    std::atomic<bool> done { false };

    auto take = [&]
    {
        pending.takeAll ([&] (Parameter* p) { read[(size_t) p->getIndex()] = written[(size_t) p->getIndex()].load(); });
    };

    std::thread taker ([&] { while (! done.load()) take(); });
    std::vector<std::thread> markers;
    for (int t = 0; t < numThreads; ++t)
        markers.emplace_back ([&, t]
        {
            for (int r = 0; r < rounds; ++r)
            {
                const int i = t * perThread + r % perThread;
                written[(size_t) i].store (r);
                pending.mark (parameters[(size_t) i].get());
            }
        });

    for (auto& m : markers)
        m.join();
    done = true;
    taker.join();
    take();

    for (size_t i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (read[i], written[i].load()) << i;
}
