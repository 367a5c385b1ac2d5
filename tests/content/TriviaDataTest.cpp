/*
 * Checks that trivia data survives the way to JSON text and back, through ToText and FromText and
 * through to_json, and that the field register_ appears in the text as register.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/posters/TriviaData.h"
#include "platform/Json.h"

using Vantu::Keyfall::TriviaData;
using Vantu::Keyfall::TriviaDataModel;

namespace {

TriviaData Filled() {
    TriviaData t;
    TriviaDataModel song;
    song.trivias = {"Written in one night"};
    song.name = "canon";
    song.type = "Song";
    t.songList = {song};
    // 0 is the place of canon in songList.
    t.songId = {{"canon", 0}};
    // The word register is a C++ keyword, so the field carries an underscore that must not reach
    // the JSON.
    t.register_ = {{"canon", "Song"}, {"pachelbel", "MusicDirector"}};
    return t;
}

}  // namespace

TEST(TriviaDataDocument, TheNamesSeenAreStoredUnderRegisterOnBothRoads) {
    const TriviaData t = Filled();
    const std::string text = Platform::Json::ToText(t);
    // The second road builds a value first; both must give the same text.
    Platform::Json::Value document;
    to_json(document, t);
    EXPECT_EQ(Platform::Json::Dump(document), text);
    EXPECT_NE(text.find(R"("register":{"canon":"Song","pachelbel":"MusicDirector"})"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("register_"), std::string::npos) << text;
    // The other keys are the fields' names, in their order.
    EXPECT_EQ(text.rfind(R"({"ActorList":[],"singerList":[],)", 0), 0u) << text;
}

TEST(TriviaDataDocument, ADocumentWithRegisterReadsBackWholeAndAWrongTypeIsRefused) {
    TriviaData back;
    ASSERT_TRUE(Platform::Json::FromText(Platform::Json::ToText(Filled()), back));
    EXPECT_EQ(back.register_, Filled().register_);
    ASSERT_EQ(back.songList.size(), 1u);
    EXPECT_EQ(back.songList[0].trivias, Filled().songList[0].trivias);
    EXPECT_EQ(back.songId, Filled().songId);

    TriviaData fromServer;
    // Keys left out of the text are no error.
    ASSERT_TRUE(Platform::Json::FromText(R"({"register":{"tom":"Actor"},"actorId":{"tom":0}})", fromServer));
    EXPECT_EQ(fromServer.register_.at("tom"), "Actor");
    EXPECT_EQ(fromServer.actorId.at("tom"), 0);

    std::string error;
    // Filled beforehand, so that a partly applied read would show.
    TriviaData kept = Filled();
    EXPECT_FALSE(Platform::Json::FromText(R"({"register":["tom"]})", kept, &error));
    EXPECT_EQ(kept.register_, Filled().register_);  // a failed read changes nothing
    EXPECT_FALSE(error.empty());
}
