#pragma once

#include <functional>
#include <string>

namespace platform {
class Transform;
}  // namespace platform
class AIManager;
class GameManager;
class Player;

namespace content {
class BombLayout;
}  // namespace content

namespace content {

// The mission's scene-wide pieces: the scoreboard (GameManager) with its two panels, the
// squad manager the suspects' sensors read, the pooler of hit effects, and the holder that
// keeps dropped guns and ragdolls once their suspects are gone.
//
//   MissionUI (Canvas)
//   ├─ EndMissionPanel   shown by the scoreboard once no suspect is left; its button stops the game
//                        and opens the results
//   └─ GameOverPanel     the results: mission line, grade, tallies, dollars; Lobby and Retry,
//                        each resuming time before its load
//   GameManager, AIManager, ObjectPooler (BloodFlow, WoodSmoke, WoodDecal), WeaponHolder
//   C4 and its BombPoints, in a bomb mission (the manager moves the bomb when it wakes)
//
// The pool templates carry GenericObject, which sends each clone back after its time, and a
// Decal of the same life. The player's shots turn the blood and the hole by the two orienting
// templates (fleshImpactDecal, woodImpactDecal) that Build hands the player.
class MissionSetup {
public:
    static constexpr int kBloodPool = 48;   // room for a ten-suspect fight's splashes within one splash's life
    static constexpr int kWoodPool = 64;
    static constexpr int kSortingOrder = 60;   // above the HUD, the squad's boxes and the settings screen
    static constexpr int kLobbyIndex = 0;

    GameManager* gameManager = nullptr;
    AIManager* aiManager = nullptr;
    platform::Transform* weaponHolder = nullptr;

    // Builds the squad into the manager before the manager wakes (and fills the house).
    using SquadBuilder = std::function<void(AIManager& manager, platform::Transform& weaponHolder)>;

    // Builds them for a mission of noOfAgents suspects; sceneIndex is what "play again" loads.
    static MissionSetup Build(Player& player, int noOfAgents, int sceneIndex, const BombLayout* bomb = nullptr,
                              const SquadBuilder& squad = {});
    // The pooler alone, its three pools listed (they are built when it wakes).
    static void BuildPooler();
};

}  // namespace content
