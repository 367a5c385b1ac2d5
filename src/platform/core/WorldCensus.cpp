/*
 * Adds up a World's objects and components by walking the tree from each root, then records the
 * heap figure for the whole process, not just for that World.
 */
#include "platform/core/WorldCensus.h"

#include <malloc.h>

#include "platform/core/World.h"

namespace Platform {

namespace {

// Adds to the same census all the way down, so totals build up across roots.
void Count(const GameObject& object, WorldCensus& census) {
    ++census.objects;
    census.behaviours += object.components().size();
    for (auto& child : object.children()) Count(*child, census);
}

// The older mallinfo counts in int fields, which cannot hold large heaps.
size_t HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // Small blocks in the arenas and the large ones mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

}  // namespace

WorldCensus WorldCensus::Of(const World& world) {
    WorldCensus census;
    for (auto& root : world.roots()) Count(*root, census);
    census.heapBytes = HeapInUse();
    return census;
}

std::string WorldCensus::Line() const {
    return "objects " + std::to_string(objects) + ", behaviours " + std::to_string(behaviours) + ", heap " +
           std::to_string(heapBytes) + " bytes";
}

}  // namespace Platform
