/*
 * Links objects to popups by walking the object tree. One function climbs from an object through
 * its parents until it meets an entry of the popup stack, the other searches down from the world's
 * roots for a tag.
 */
#include "meta/continue/TemplatePopups.h"

#include <algorithm>

#include "meta/navigation/PopupManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Vantu::Keyfall {

bool CloseTemplatePopupOf(Platform::GameObject& object) {
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return false;
    auto& stack = popups->popUpStack;
    for (Platform::GameObject* o = &object; o; o = o->parent()) {
        auto at = std::find(stack.begin(), stack.end(), o);
        if (at == stack.end()) continue;
        // Taken off the stack before it is destroyed, so the stack holds no pointer to a dead
        // popup.
        stack.erase(at);
        o->world().Destroy(o);
        return true;
    }
    return false;
}

namespace {
Platform::GameObject* FindIn(Platform::GameObject& o, const char* tag) {
    // An inactive or destroyed object ends the search of its whole branch.
    if (!o.activeInHierarchy() || o.isDestroyed()) return nullptr;
    if (o.CompareTag(tag)) return &o;
    for (auto& child : o.children())
        if (Platform::GameObject* found = FindIn(*child, tag)) return found;
    return nullptr;
}
}  // namespace

Platform::GameObject* FindTaggedObject(const char* tag) {
    Platform::World* world = Platform::World::CurrentOrNull();
    if (!world) return nullptr;
    for (auto& root : world->roots())
        if (Platform::GameObject* found = FindIn(*root, tag)) return found;
    return nullptr;
}

}  // namespace Vantu::Keyfall
