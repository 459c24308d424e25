#pragma once

class CorvaneEffectCore;

/** Whoever owns the running engine, as the editor's level meters reach it: the engine is made
    again when the quality changes, so the editor asks for it each time instead of keeping it. */
class CorvaneEffectCoreSource
{
public:
    virtual ~CorvaneEffectCoreSource() = default;
    /** The running engine, or null before it is made. */
    virtual CorvaneEffectCore* getCore() const noexcept = 0;
};
