#include "squad/AIManager.h"

platform::Ref<AIManager> AIManager::instance;

void AIManager::Awake() {
    if (!instance) instance = this;
}

void AIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
