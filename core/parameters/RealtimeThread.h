#pragma once

/** Marks the calling thread as the audio thread while a scope lives.

    A parameter changed there (a MIDI controller, the real-time/offline quality switch) must not
    post a message to the message thread: on Linux posting takes the queue's lock and regrows its
    array after every drain. Such a parameter defers its asynchronous update instead, and its
    manager hands the update on from the message thread.
*/
class RealtimeThread
{
public:
    /** True between the construction and destruction of a Scope on this thread. */
    static bool isCurrent() noexcept;

    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope() noexcept;

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        bool wasRealtime;
    };
};
