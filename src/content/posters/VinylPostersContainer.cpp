/*
 * Builds the shared vinyl store on the first call to Instance().
 */
#include "content/posters/VinylPostersContainer.h"

namespace Vantu::Keyfall {

VinylPostersContainer& VinylPostersContainer::Instance() {
    static VinylPostersContainer instance;
    return instance;
}

}  // namespace Vantu::Keyfall
