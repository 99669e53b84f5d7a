// A deep copy of a scene whose current snapshot records the item list exchanged with the processor;
// exists only while the current scene is written for a synchronisation.
#pragma once

#include "Scene.h"

class SceneForSync : public Scene
{
public:
    explicit SceneForSync(const Scene& scene);
};
