#pragma once

class CorvaneEffectCore;

/** Whoever owns the running engine, as the editor's level meters reach it. The engine is made
    once, as the plug-in starts and before its editor, and lives as long as the plug-in; a quality
    change only picks another saturation stage inside it. */
class CorvaneEffectCoreSource
{
public:
    virtual ~CorvaneEffectCoreSource() = default;
    /** The running engine, or null before it is made. */
    virtual CorvaneEffectCore* getCore() const noexcept = 0;
};
