// Host of the precompiled GoogleTest headers that the non-GUI suites reuse.
