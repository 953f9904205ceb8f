/*
 * Lets a prefab set the three owner flags by name; the references to the owner are not among them.
 */
#include "suspects/BodyCollider.h"

const platform::FieldTable& BodyCollider::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<BodyCollider>("BodyCollider")
        .Bool("swat", &BodyCollider::swat)
        .Bool("hostile", &BodyCollider::hostile)
        .Bool("hostage", &BodyCollider::hostage);
    return table;
}
