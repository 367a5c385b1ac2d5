/*
 * Shows at most one grade picture at a time: a call first switches all three off, then turns on
 * the one asked for, and the counter label appears for Shandar alone.
 */
#include "gameplay/display/EnergeticTextHelper.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

void EnergeticTextHelper::ShowSprite(Type type, int counter) {
    for (auto* grade : {shandar, ghazab, sabash})
        if (grade) grade->SetActive(false);
    auto hideCounter = [this] {
        if (energeticTextunui) energeticTextunui->gameObject().SetActive(false);
    };
    switch (type) {
        case Type::Ghazab:
            hideCounter();
            if (ghazab) ghazab->SetActive(true);
            break;
        case Type::Sabash:
            hideCounter();
            if (sabash) sabash->SetActive(true);
            break;
        case Type::none:
            hideCounter();
            break;
        case Type::Shandar:
            // The label's object has to be switched on again here, because the other grades switch
            // it off. A counter of 7 reads "x7".
            if (energeticTextunui) {
                energeticTextunui->gameObject().SetActive(true);
                std::string text(1, 'x');  // appended: GCC 12 warns falsely on "x" + text
                text += std::to_string(counter);
                energeticTextunui->SetText(text);
            }
            if (shandar) shandar->SetActive(true);
            break;
    }
}
