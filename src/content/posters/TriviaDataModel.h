#pragma once
// The texts behind a song's trivia line, for one name of one category.
#include <string>
#include <vector>

#include "platform/Json.h"

namespace Vantu::Keyfall {

class TriviaDataModel {
public:
    enum class Type { Actor = 0, Singer = 1, MusicDirector = 2, Movie = 3, Song = 4, Lyricist = 5 };

    std::vector<std::string> trivias;
    std::string name;  // lower case: a song, film, actor, singer, music director or lyricist
    std::string type;  // the category as text

    MUVRA_RECORD(TriviaDataModel, trivias, name, type)
};

}  // namespace Vantu::Keyfall
