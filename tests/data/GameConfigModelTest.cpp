/*
 * Checks how the game configuration is read from and written to JSON: which values a partial text
 * changes, in what order keys are written, and what a value of the wrong type does to the read.
 */
#include <gtest/gtest.h>

#include "core/game/GameConfigModel.h"

using Vantu::Keyfall::GameConfigModel;

TEST(GameConfigModel, KeysGivenOverrideAndAbsentKeysKeepTheDefaults) {
    GameConfigModel config;
    std::string error;
    ASSERT_TRUE(Platform::Json::FromText(
        R"({"maxContinuePerGame":4,"diamondChance":0.25,"perfectTileBonus":7,"defaultSpeedTable":[1,1.5],
            "priorityMopub":[true,false],"TIME_DISCONNECT_ALLOW":8000000000})",
        config, &error))
        << error;
    EXPECT_EQ(config.maxContinuePerGame, 4);
    EXPECT_FLOAT_EQ(config.diamondChance, 0.25f);
    EXPECT_EQ(config.perfectTileBonus, 7);
    EXPECT_EQ(config.defaultSpeedTable, (std::vector<float>{1.0f, 1.5f}));
    EXPECT_EQ(config.priorityMopub, (std::vector<bool>{true, false}));
    // 8000000000 is beyond the 32-bit maximum of 2147483647, so this field has to be a 64-bit
    // integer and must be read as one.
    EXPECT_EQ(config.TIME_DISCONNECT_ALLOW, 8000000000LL);
    // From here on the keys were absent from the text, so these are the model's own defaults.
    EXPECT_EQ(config.maxLifeGuestUser, 20);
    EXPECT_EQ(config.sessionTime, 30);
    EXPECT_EQ(config.rubyForOnline, 2);
    EXPECT_FLOAT_EQ(config.TIME_SYNC_LIMIT, 0.1f);
    EXPECT_TRUE(config.flagOnline);
    EXPECT_TRUE(config.onlineChallenge);
    EXPECT_EQ(config.facebookLoginPosition, 3);
    EXPECT_EQ(config.facebookLoginReward, 25);
}

TEST(GameConfigModel, WrittenKeysFollowDeclarationOrderAndReadBackEqual) {
    GameConfigModel config;
    config.maxDiamondPerGame = 3;
    config.tipsKey = {"tip_a", "tip_b"};
    std::string text = Platform::Json::ToText(config);
    // rfind with position 0 can only match at the very start, which makes this a starts-with test;
    // the rest of the text is left open.
    EXPECT_EQ(text.rfind(R"({"configVersion":0,"TIME_DISCONNECT_ALLOW":3600,)", 0), 0u) << text;
    GameConfigModel back;
    ASSERT_TRUE(Platform::Json::FromText(text, back));
    EXPECT_EQ(back.maxDiamondPerGame, 3);
    EXPECT_EQ(back.tipsKey, config.tipsKey);
    // Writing the copy again and comparing the texts covers every written field without naming
    // each one.
    EXPECT_EQ(Platform::Json::ToText(back), text);
}

TEST(GameConfigModel, AValueOfTheWrongTypeFailsTheWholeRead) {
    GameConfigModel config;
    std::string error;
    EXPECT_FALSE(Platform::Json::FromText(R"({"maxContinuePerGame":"many"})", config, &error));
    EXPECT_FALSE(error.empty());
    // The text "many" must not leave a partly converted number in the field.
    EXPECT_EQ(config.maxContinuePerGame, 0);
}
