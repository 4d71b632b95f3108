// The precompiled header targets need a source of their own; this one is empty on purpose.
