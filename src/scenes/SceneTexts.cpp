/*
 * Looks a key up in the shared text table, loading the built-in file first while the table knows
 * no languages, so a missing file is tried again next time.
 */
#include "scenes/SceneTexts.h"

#include "core/game/GameManager.h"
#include "platform/resources/Resources.h"
#include "platform/ui/TextTable.h"

namespace Vantu::Keyfall {

std::string SceneTexts::Get(std::string_view key) {
    auto& table = Platform::TextTable::Shared();
    if (table.knownLanguages().empty())
        if (auto bytes = Platform::Resources::LoadBytes(GameManager::LOCALIZATION_DATA_FILE);
            bytes && table.Load(*bytes))
            table.ReloadLanguage();
    return table.Get(key);
}

}  // namespace Vantu::Keyfall
