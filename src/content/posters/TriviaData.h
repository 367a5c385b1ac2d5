#pragma once
// Trivia per category, each list with its name → position map, and every name seen. Nothing fills it
// yet: the song information popup always gets an empty trivia text.
#include <map>
#include <string>
#include <vector>

#include "content/posters/TriviaDataModel.h"
#include "platform/Json.h"

namespace Vantu::Keyfall {

class TriviaData {
public:
    std::vector<TriviaDataModel> ActorList;
    std::vector<TriviaDataModel> singerList;
    std::vector<TriviaDataModel> musicDirectorList;
    std::vector<TriviaDataModel> movieList;
    std::vector<TriviaDataModel> songList;
    std::vector<TriviaDataModel> lyricistList;
    std::map<std::string, int> actorId;
    std::map<std::string, int> singerId;
    std::map<std::string, int> musicDirectorId;
    std::map<std::string, int> movieId;
    std::map<std::string, int> songId;
    std::map<std::string, int> lyricistId;
    std::map<std::string, std::string>
        register_;  // every name seen, with its category ("register" is reserved)

    MUVRA_RECORD(TriviaData, ActorList, singerList, musicDirectorList, movieList, songList, lyricistList,
                 actorId, singerId, musicDirectorId, movieId, songId, lyricistId, register_)
};

}  // namespace Vantu::Keyfall
