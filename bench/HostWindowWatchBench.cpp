// What the host window watch costs the message thread on Linux: a look at whether the editor's
// window can be seen (one round trip to the X server, asked ten times a second) against the
// check of the events already queued (no round trip, every 15 ms). Needs an X display with a
// window manager, as a host's desktop has (xvfb-run ... scripts/with-openbox.sh); skipped without
// a display.

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>

namespace
{
/** A window of the framework's own on its X connection, as a hosted editor's is. */
struct FrameworkWindow
{
    FrameworkWindow()
    {
        component.setSize (400, 300);
        component.addToDesktop (0);
        component.setVisible (true);
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            display = windowSystem->getDisplay();
        if (auto* peer = component.getPeer())
            window = (::Window) peer->getNativeHandle();
    }

    bool isOpen() const { return display != nullptr && window != 0; }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component component;
    ::Display* display = nullptr;
    ::Window window = 0;
};

/** A call on the framework's window, under its X lock, and the message thread's time it takes
    at its rate, in percent: seconds per call (the wall time, waiting for the server included)
    times calls per second. */
template <typename Call>
void measure (benchmark::State& state, double callsPerSecond, Call call)
{
    FrameworkWindow w;
    if (! w.isOpen())
    {
        state.SkipWithError ("no X display");
        return;
    }

    auto& x11 = *juce::X11Symbols::getInstance();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        call (x11, w.display, w.window);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["thread_share_percent"] = elapsed.count() / (double) state.iterations() * callsPerSecond * 100.0;
}

void BM_HostWindowLook (benchmark::State& state)
{
    measure (state, 10.0, [] (juce::X11Symbols& x11, ::Display* display, ::Window window) {
        XWindowAttributes attributes {};
        benchmark::DoNotOptimize (x11.xGetWindowAttributes (display, window, &attributes));
    });
}
BENCHMARK (BM_HostWindowLook)->UseRealTime();

void BM_HostWindowQueueCheck (benchmark::State& state)
{
    measure (state, 1000.0 / 15.0, [] (juce::X11Symbols& x11, ::Display* display, ::Window) {
        benchmark::DoNotOptimize (x11.xEventsQueued (display, QueuedAlready));
    });
}
BENCHMARK (BM_HostWindowQueueCheck)->UseRealTime();
}
