#pragma once
// Closing a template popup by what it is rather than by where it stands: the popup holding `object`
// is taken off the popup manager's stack and destroyed even when another popup was opened over it
// (the no-ads popup over the continue offer).
namespace Platform {
class GameObject;
}

namespace Vantu::Keyfall {

// The popup's root among the stack's entries; false (nothing closed) when `object` is in none.
bool CloseTemplatePopupOf(Platform::GameObject& object);
// The active object tagged `tag` anywhere in the World; null when none.
Platform::GameObject* FindTaggedObject(const char* tag);

}  // namespace Vantu::Keyfall
