#pragma once
// Trivia per category, each list with its name → position map, and every name seen. Nothing fills it
// yet: the song information popup always gets an empty trivia text.
#include <map>
#include <stdexcept>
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
    // Every name seen, with its category; "register" in the document (the word is taken in C++).
    std::map<std::string, std::string> register_;

    // The fields in document order with their keys, for the three conversions below.
    template <class Self, class Visit>
    static void Fields(Self& t, Visit&& visit) {
        visit("\"ActorList\":", "ActorList", t.ActorList);
        visit("\"singerList\":", "singerList", t.singerList);
        visit("\"musicDirectorList\":", "musicDirectorList", t.musicDirectorList);
        visit("\"movieList\":", "movieList", t.movieList);
        visit("\"songList\":", "songList", t.songList);
        visit("\"lyricistList\":", "lyricistList", t.lyricistList);
        visit("\"actorId\":", "actorId", t.actorId);
        visit("\"singerId\":", "singerId", t.singerId);
        visit("\"musicDirectorId\":", "musicDirectorId", t.musicDirectorId);
        visit("\"movieId\":", "movieId", t.movieId);
        visit("\"songId\":", "songId", t.songId);
        visit("\"lyricistId\":", "lyricistId", t.lyricistId);
        visit("\"register\":", "register", t.register_);
    }

    // As a record of its fields would be read and written, with the one key that is not a field's name.
    template <class J>
    friend void to_json(J& j, const TriviaData& t) {
        j = J::object();
        Fields(t, [&](const auto&, const char* key, const auto& field) {
            Platform::Json::ToDocument(j[key], field);
        });
    }
    template <class J>
    friend void from_json(const J& j, TriviaData& t) {
        if (!j.is_object()) throw std::runtime_error("TriviaData must be a JSON object");
        Fields(t, [&](const auto&, const char* key, auto& field) {
            auto it = j.find(key);
            if (it != j.end() && !it->is_null()) Platform::Json::ReadField(*it, key, field);
        });
    }
    friend void MuvraWrite(Platform::Json::Writer& w, const TriviaData& t) {
        w.BeginObject();
        Fields(t, [&](const auto& quotedKey, const char*, const auto& field) { w.Field(quotedKey, field); });
        w.EndObject();
    }
};

}  // namespace Vantu::Keyfall
