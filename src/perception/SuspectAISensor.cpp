/*
 * Decides which characters a suspect notices. Update scans at an interval until the suspect is
 * dead. Admits accepts an object that is in sight or close enough, and IsInSight tests the view
 * volume first and then lines of sight from the eye.
 */
#include "perception/SuspectAISensor.h"

#include "foundation/CheckPoints.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "squad/AIManager.h"
#include "suspects/EnemyAI.h"

using platform::Vector3;

const platform::FieldTable& SuspectAISensor::Fields() {
    static const platform::FieldTable table = [] {
        platform::FieldTable t = platform::FieldTable::Of<SuspectAISensor>("SuspectAISensor");
        SharedFields<SuspectAISensor>(t).Float<SuspectAISensor>("minDistance", &SuspectAISensor::minDistance,
                                                                 {.min = 0.0, .max = 50.0, .unit = "m"});
        return t;
    }();
    return table;
}

SuspectAISensor::SuspectAISensor() : VisionSensor(kCapacity) {}

void SuspectAISensor::Awake() {
    enemyAI = gameObject().GetComponent<EnemyAI>();
    VisionSensor::Awake();
}

void SuspectAISensor::Update() {
    if (enemyAI && enemyAI->isDead) return;
    timer += platform::Time::deltaTime();
    if (timer > kScanInterval) {
        timer = 0.0f;
        Scan();
    }
}

bool SuspectAISensor::Admits(platform::GameObject& object) {
    if (IsInSight(object)) return true;
    // Within minDistance neither the view volume nor a clear line is needed, so a character right
    // behind the suspect is admitted.
    return Vector3::Distance(transform().position(), object.transform().position()) < minDistance;
}

bool SuspectAISensor::IsInSight(platform::GameObject& object) const {
    const Vector3 target = object.transform().position();
    if (!InVolume(target)) return false;
    const Vector3 eye = EyePoint();
    // During an operation one level ray at eye height decides, with its own mask, so the object
    // needs no CheckPoints and its height does not affect the ray.
    if (aiManager && aiManager->executingOperation)
        return !platform::Physics::Linecast(eye, Vector3(target.x, eye.y, target.z), obstructionMask2);
    const CheckPoints* checkPoints = object.GetComponent<CheckPoints>();
    if (!checkPoints) return false;
    // At most the first three points are tried, and one clear line is enough; null entries are
    // skipped, and an empty list means not in sight.
    const size_t count = checkPoints->points.size() < 3 ? checkPoints->points.size() : 3;
    for (size_t i = 0; i < count; ++i) {
        const platform::Transform* point = checkPoints->points[i].get();
        if (point && !platform::Physics::Linecast(eye, point->position(), obstructionMask)) return true;
    }
    return false;
}
