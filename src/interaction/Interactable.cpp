/*
 * Binds the interaction settings to scene data by name and gives subclasses one guarded way to
 * change the prompt.
 */
#include "interaction/Interactable.h"

#include "platform/assets/FieldTable.h"

namespace {

void ReadMessage(const platform::AssetReader& object, std::string_view key, Interactable& target,
                 const platform::FieldResolver*) {
    // The current message is also the fallback, so an object whose data lacks the key keeps the
    // prompt it was constructed with.
    target.interactionMessage = object.StringOr(key, target.interactionMessage);
}

}  // namespace

const platform::FieldTable& Interactable::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Interactable>("Interactable")
        .Enum("interactionType", &Interactable::interactionType, {"Normal", "Hold"})
        .Custom<Interactable>("interactionMessage", "text", "empty", &ReadMessage)
        .Float("interactionTime", &Interactable::interactionTime, {.min = 0.0, .max = 60.0, .unit = "s"});
    return table;
}

void Interactable::SetMessage(std::string_view message) {
    if (interactionMessage != message) interactionMessage.assign(message);
}
