/*
 * Finds the world's current note field through its service slot.
 */
#include "gameplay/notes/TileField.h"

#include "platform/core/World.h"

TileField* TileField::Of(Platform::World& world) {
    return world.Service<TileFieldSlot>().field;
}
