#pragma once

/** Recognises the audio thread.

    A parameter changed there (a MIDI controller, the real-time/offline quality switch, the host's
    automation between blocks) must not post a message to the message thread: on Linux posting
    takes the queue's lock and regrows its array after every drain. Such a parameter defers its
    asynchronous update instead, and its manager hands the update on from the message thread.

    A thread counts as the audio thread inside a Scope, and afterwards too once it has run one,
    because hosts call setParameter on their audio thread between blocks. The message thread
    never counts outside a Scope: a host that renders there may post as any editor change does.
*/
class RealtimeThread
{
public:
    /** True inside a Scope on this thread, or on a thread that has run processing before (the
        message thread excepted), or on one the host has named its audio thread. */
    static bool isCurrent() noexcept;

    /** Takes the calling thread as the audio thread from now on, as when the host answers that
        it is calling from its audio thread. */
    static void markCurrent() noexcept;

    /** Marks the calling thread as the audio thread while the scope lives, and remembers it. */
    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope() noexcept;

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        bool wasInScope;
    };
};
