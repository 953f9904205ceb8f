// The executable plays the bomb room's script to the results: the player walks in and shouts,
// nobody defuses the bomb, it goes off at its time and the results open a second later. Two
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

testsupport::GameRun RunBombRoom() {
    const testsupport::TempDir data("roomclear-bomb-test");
    const std::string script = std::string(platform::Assets::DefaultRoot()) + "/scripts/bomb-room.json";
    return testsupport::RunGame("--headless --scene " + std::to_string(content::SceneTable::kBombRoom) +
                                    " --frames 14760 --seed 1 --input-script " + script + " --verbose",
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

}  // namespace
