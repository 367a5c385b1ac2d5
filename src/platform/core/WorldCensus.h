#pragma once
// A head count of what a World holds, and of the process's heap in use, for soaks that play on and
// on: a screen that leaves objects behind, or a run that keeps memory, shows up as numbers that grow.
#include <cstddef>
#include <string>

namespace Platform {

class World;

struct WorldCensus {
    size_t objects = 0;     // game objects, children included
    size_t behaviours = 0;  // components on them, destroyed ones not yet removed included
    size_t heapBytes = 0;   // the allocator's bytes in use (0 where the allocator does not say)

    static WorldCensus Of(const World& world);
    // "objects N, behaviours N, heap N bytes"
    std::string Line() const;
};

}  // namespace Platform
