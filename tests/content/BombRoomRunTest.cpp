// The executable plays the bomb room's scripts to the results. In the first the player walks in
// and shouts, nobody defuses the bomb, it goes off at its time and the results open a second
// later. In the second the room is cleared (the squad brings down the west suspect, the player
// the east one) and the bomb defused, and the player opens the results from the end panel. Two
// runs with one seed draw alike: the same bomb point, the same civilians' patience, the same
// tallies.
#include <gtest/gtest.h>

#include <string>

#include "content/SceneTable.h"
#include "platform/assets/Assets.h"
#include "support/GameProcess.h"

namespace {

std::string Tail(const std::string& output) {
    const size_t at = output.find("roomclear: ran ");
    return at == std::string::npos ? std::string() : output.substr(at);
}

testsupport::GameRun RunBombRoom(const char* script = "bomb-room.json", int frames = 14760) {
    const testsupport::TempDir data("roomclear-bomb-test");
    const std::string path = std::string(platform::Assets::DefaultRoot()) + "/scripts/" + script;
    return testsupport::RunGame("--headless --scene " + std::to_string(content::SceneTable::kBombRoom) + " --frames " +
                                    std::to_string(frames) + " --seed 1 --input-script " + path + " --verbose",
                                data.path());
}

TEST(BombRoomRun, TheScriptReachesTheResultsAndTwoSeededRunsDrawAlike) {
    const testsupport::GameRun first = RunBombRoom();
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string tail = Tail(first.output);
    EXPECT_NE(tail.find("mission: score 0, arrested 0, killed 0, weapons secured 0, unauthorized force 0, "
                        "suspects left 2, results shown"),
              std::string::npos)
        << first.output;
    EXPECT_NE(tail.find("exploded"), std::string::npos) << first.output;
    EXPECT_NE(tail.find("civilian CivilianWest: a "), std::string::npos) << first.output;
    EXPECT_NE(tail.find("civilian CivilianEast: a "), std::string::npos) << first.output;
    const testsupport::GameRun second = RunBombRoom();
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(Tail(second.output), tail);
}

TEST(BombRoomRun, ClearingTheRoomAndDefusingTheBombOpensTheResults) {
    const testsupport::GameRun first = RunBombRoom("bomb-defuse.json", 1800);
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string tail = Tail(first.output);
    EXPECT_NE(tail.find("mission: score 15, arrested 0, killed 1, weapons secured 0, unauthorized force 0, "
                        "suspects left 0, results shown"),
              std::string::npos)
        << first.output;
    EXPECT_NE(tail.find("bomb: defused"), std::string::npos) << first.output;
    const testsupport::GameRun second = RunBombRoom("bomb-defuse.json", 1800);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(Tail(second.output), tail);
}

}  // namespace
