#pragma once
// What the continue offer over a lost run asks of the game screen under it: the run's engine (continues
// used, tiles to the next star), the song, where the music stands, and the two ways out: back to play
// or on to the results. The game screen's controller implements it and hands itself to the offer.
#include "content/tiles/LevelDataModel.h"

namespace Vantu::Keyfall {

class KeyfallGamePlay;

class ContinueOfferHost {
public:
    virtual ~ContinueOfferHost() = default;
    virtual void ContinueGame(bool afterPause) = 0;
    virtual void EndGame() = 0;
    virtual float MusicPlayedTime() const = 0;
    virtual KeyfallGamePlay* GamePlay() = 0;
    virtual const LevelDataModel& LevelData() const = 0;
};

}  // namespace Vantu::Keyfall
