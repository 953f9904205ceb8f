/*
 * Times an officer's scans and decides which objects enter the sensor's list. Update gathers frame
 * time and starts the base class's Scan, which calls back into Admits for each collider found;
 * Admits tests sight first and the suspect's state second. Between scans the list stays as the
 * last one left it.
 */
#include "perception/SwatAISensor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "squad/AIManager.h"
#include "squad/SwatAI.h"
#include "suspects/EnemyAI.h"

using platform::Vector3;

const platform::FieldTable& SwatAISensor::Fields() {
    static const platform::FieldTable table = [] {
        platform::FieldTable t = platform::FieldTable::Of<SwatAISensor>("SwatAISensor");
        SharedFields<SwatAISensor>(t);
        return t;
    }();
    return table;
}

SwatAISensor::SwatAISensor() : VisionSensor(kCapacity) {}

void SwatAISensor::Awake() {
    swatAI = gameObject().GetComponent<SwatAI>();
    VisionSensor::Awake();
}

void SwatAISensor::Update() {
    if (swatAI && !swatAI->isAlive) return;
    timer += platform::Time::deltaTime();
    if (timer >= kScanInterval) {
        Scan();
        // The excess is dropped, not carried over: with frames of 0.1 s a scan comes every 0.3 s,
        // not every 0.25 s.
        timer = 0.0f;
    }
}

bool SwatAISensor::Admits(platform::GameObject& object) {
    if (!IsInSight(object)) return false;
    const EnemyAI* suspect = object.GetComponent<EnemyAI>();
    // An object without an EnemyAI passes on sight alone.
    return !suspect || (suspect->enemyState != EnenmyState::surrender && suspect->enemyState != EnenmyState::arrested);
}

bool SwatAISensor::IsInSight(platform::GameObject& object) const {
    const Vector3 target = object.transform().position();
    if (!InVolume(target)) return false;
    const Vector3 eye = EyePoint();
    const AIManager* manager = AIManager::instance.get();
    // With no AIManager present the ordinary mask applies.
    const uint32_t mask = manager && manager->executingOperation ? obstructionMask2 : obstructionMask;
    return !platform::Physics::Linecast(eye, Vector3(target.x, eye.y, target.z), mask);
}
