#pragma once

#include <vector>

#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/MessageTable.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "squad/AiSpawner.h"

namespace platform {
class GameObject;
class NavMeshAgent;
class Prefab;
class SkinnedMeshRenderer;
class Transform;
}  // namespace platform
class DoorMain;
class EntryController;
class Player;
class PositionHolder;
class SwatAI;
struct StartUpInventory;

// The squad command manager: the one way the player commands the two officers. The player turns
// command mode on, aims at a spot or a door's entrance and presses an order on one of the four
// boxes; the manager turns it into officer movement and into a door operation (approach, try or
// breach the door, an optional flashbang, the entry), which its per-frame step advances. Officer
// 0 is the lead (he tries, opens, kicks and shotguns doors), officer 1 throws the flashbang; a
// lone survivor does all of it. When created it registers as the scene's instance (a weak
// reference, so a finished mission's manager is never read by the next) and fills the house.
// See docs/squad.md.
class AIManager : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    static constexpr int kShotgunClips = 5;  // the shotgun orders voice clip 4 without the flashbang
    static constexpr float kDefaultTimeToSwitch = 0.2f;
    static constexpr float kFollowStoppingDistance = 3.0f;
    static constexpr float kOpenIncrementDelay = 0.5f;  // OpenDoor's delayed step
    static constexpr float kResumeDelay = 0.5f;         // IsStoppedFalse after a door on the way
    static constexpr float kSecondEntryDelay = 0.6f;    // MoveSwat2
    static constexpr int kShotgunOrderClip = 4;
    static constexpr float kEyeHeight = 1.6f;  // of the player and the officers, for a reply's sight line
    static constexpr int kAggressivePercent = 60;
    static constexpr int kLockedPercent = 20;

    static platform::Ref<AIManager> instance;

    std::vector<platform::Ref<platform::GameObject>> swats;
    platform::Ref<platform::GameObject> entranceInteractionBox;
    platform::Ref<platform::GameObject> interactionBox;
    platform::Ref<platform::GameObject> openEntranceInteractionBox;
    platform::Ref<platform::GameObject> breachEntranceInteractionBox;
    platform::Ref<platform::Transform> player;
    platform::Ref<Player> playerScrit;
    bool canSwatInteract = false;
    platform::RaycastHit rayHit;
    bool followPlayer = false;
    bool canGoIn = false;
    bool doingSomethingSwat0 = false;
    bool doingSomethingSwat1 = false;
    bool clearOrderCompleted = true;
    bool clearWithNade = false;
    bool breachClear = false;
    bool kickOpen = false;
    bool shotgunOpen = false;
    int clearOrderCount = 0;
    int destinationCount = 0;
    platform::Ref<DoorMain> door;
    platform::Ref<PositionHolder> positionHolder;
    platform::Ref<EntryController> entryController;
    float timeAfterGetIn = 1.5f;
    uint32_t mask = 0;
    float maxDistance = 20.0f;
    std::vector<platform::AudioClipPtr> warnClips;
    float warnVolume = 1.0f;
    platform::Ref<SwatAI> swat0;
    platform::Ref<SwatAI> swat1;
    platform::Ref<platform::SkinnedMeshRenderer> swat0Mesh;
    platform::Ref<platform::SkinnedMeshRenderer> swat1Mesh;
    platform::Ref<platform::SkinnedMeshRenderer> swat0RagdollMesh;
    platform::Ref<platform::SkinnedMeshRenderer> swat1RagdollMesh;
    bool doOnce = true;
    bool checkedDoor = false;
    float swat0LVelocity = 0.0f;
    float swat1LVelocity = 0.0f;
    float timeToSwitch = kDefaultTimeToSwitch;
    bool executingOperation = false;
    bool positive = false;
    float stoppingDistanceNormal = 1.5f;
    float warnAfterTime = 0.5f;
    float audioColliderSize = 8.0f;
    std::vector<platform::AudioClipPtr> followMeClips;
    std::vector<platform::AudioClipPtr> openAndClearClips;
    std::vector<platform::AudioClipPtr> openClearBangClips;
    std::vector<platform::AudioClipPtr> kickAndClearClips;
    std::vector<platform::AudioClipPtr> kickClearBangClips;
    std::vector<platform::AudioClipPtr> ShotClearBangClips;
    std::vector<platform::AudioClipPtr> gotItClips;
    std::vector<platform::AudioClipPtr> doorLockedClips;
    std::vector<platform::AudioClipPtr> goingInClips;
    std::vector<platform::AudioClipPtr> goThereClips;
    float commandVolume = 1.0f;
    // What hides an officer from the player: an officer behind it answers over the radio.
    uint32_t replySightMask = 0;
    bool doOnce2 = true;
    bool isBreaching = false;
    std::vector<const platform::Prefab*> enemies;
    std::vector<const platform::Prefab*> hostages;
    std::vector<platform::Ref<platform::GameObject>> doors;
    platform::Ref<platform::GameObject> nearestDoor;
    bool doOnce3 = true;
    std::vector<AiSpawner> aiSpawner;
    std::vector<platform::MeshPtr> swatMesh;
    std::vector<platform::MaterialPtr> swatMaterial;
    const StartUpInventory* startUpInventory = nullptr;
    int noOfBangs = 2;

    // After both officers' own steps.
    int UpdateOrder() const override { return 41; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Orders, bound to the boxes' buttons.
    void CommandInteraction();
    void OpenEntranceInteraction();
    void BreachEntranceInteraction();
    void FollowPlayerOnClick();
    void SetDestiniationOnClick();
    void OpenDoorAndClear();
    void OpenAndClearWithNade();
    void BreachClearTrue();
    void KickOpenTrue();
    void ShotgunOpenTrue();

    // Voice lines.
    void SwatSpeak1();
    void SwatSpeak2();
    void SwatSpeak3();
    void PlayWarnAudio();
    void SetDefaultSize();

    // Door actions the officers' clips call, and the delayed calls that pace an operation.
    void OpenDoor();
    void BreachDoor();
    void AiShotGunOpenDoor();
    void IncreaseOrderCount();
    void CheckDoorTrue();
    void CanGoInTrue();
    void DoingSomthingTrueSwat0();
    void DoingSomthingTrueSwat1();
    void IsStoppedFalse();
    void MoveSwat2();
    void SetDestinationToEntrance();
    platform::GameObject* GetNearDoor();
    platform::Sequence CanGoInEnum();

    // The mission's population (done once, when the manager is created).
    void PopulateMission();

    // The step's parts, in the order the frame runs them.
    void InteractionBoxes();
    void MovementMode();
    void AbortOnTarget();
    void BothAlive();
    void Swat0Alive();
    void Swat1Alive();

    // A living officer: one whose object still exists.
    SwatAI* Living0() const;
    SwatAI* Living1() const;
    // The voice of the squad: officer 0 if he lives, else officer 1.
    SwatAI* Speaker() const;
    // The speaker's voice in the officers' voice sets (the first officer's is 0).
    int VoiceOf(const SwatAI* officer) const;
    bool SeenByPlayer(SwatAI& officer) const;
    void Reply(const std::vector<platform::AudioClipPtr>& clips, float volume);

private:
    bool CastCommandRay(platform::RaycastHit& out) const;
    void OrderVoice(const std::vector<platform::AudioClipPtr>& clips, int pick);
    void OrderVoiceRandom(const std::vector<platform::AudioClipPtr>& clips);
    void StartOperation(bool withNade);
    void TakePositive();
    void EndOperation(bool stopAgents);
    void LookAtDoor(SwatAI& officer) const;
    void EntryMove();
    void BreachWithShotgun(SwatAI& lead, bool both);
    void LoneRoutine(SwatAI& officer, bool isOfficer0);
    void DampThrowLayer(SwatAI& officer, float& velocity, float target) const;
    bool Officer1Arrived() const;
    void PlaceClones(bool suspects, std::vector<platform::Ref<platform::GameObject>>& placed);
    void DressSquad();
    void LockDoors();
};
