/*
 * Turns the state of a finished mission into text: the tallies from the GameManager singleton,
 * then the results and the bomb where they apply, then one line per civilian found among the
 * engine's objects. It only reads, so calling it does not change the mission.
 */
#include "content/MissionSummary.h"

#include <cstdio>

#include "interaction/C4.h"
#include "mission/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "suspects/Hostage.h"

namespace content {

std::string MissionSummary::Describe(platform::Engine& engine) {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return {};
    // Reused for each line; snprintf cuts longer text to 255 characters, so a long name cannot run
    // past the end.
    char line[256];
    std::snprintf(line, sizeof line,
                  "mission: score %d, arrested %d, killed %d, weapons secured %d, unauthorized force %d, "
                  "suspects left %d, results %s\n",
                  gm->score, gm->hostilesArrested, gm->hostilesKilled, gm->weaponsSecured, gm->unAuthorizedForce,
                  gm->noOfAgents, gm->gameOverPanel && gm->gameOverPanel->activeSelf() ? "shown" : "not shown");
    std::string out = line;
    if (gm->resultsPaid) {
        std::snprintf(line, sizeof line, "results: %s, grade %s, paid %s\n",
                      gm->missionText ? gm->missionText->text.c_str() : "-", gm->rating ? gm->rating->text.c_str() : "-",
                      gm->dollarText ? gm->dollarText->text.c_str() : "-");
        out += line;
    }
    if (gm->bombMode) {
        // In a bomb mission a null c4 means the bomb was defused. If it is still there, a cleared
        // doOnce reads as exploded, and an object without a C4 component as ticking.
        if (const platform::GameObject* bomb = gm->c4.get()) {
            const platform::Vector3 p = bomb->transform().position();
            const C4* c4 = bomb->GetComponent<C4>();
            std::snprintf(line, sizeof line, "bomb: at %.3f %.3f %.3f, %s\n", p.x, p.y, p.z,
                          c4 && !c4->doOnce ? "exploded" : "ticking");
        } else {
            std::snprintf(line, sizeof line, "bomb: defused\n");
        }
        out += line;
    }
    for (const auto& object : engine.objects()) {
        const Hostage* h = object->GetComponent<Hostage>();
        if (!h) continue;
        std::snprintf(line, sizeof line, "civilian %s: a %d, pressure %d, state %d\n", h->gameObject().name.c_str(), h->a,
                      h->b, static_cast<int>(h->currentState));
        out += line;
    }
    return out;
}

}  // namespace content
