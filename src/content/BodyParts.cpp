/*
 * Reads a person's body as a flat list of parts and builds two sets of objects from it: a nested
 * skeleton of bones and a flat, jointed ragdoll. Part order ties everything together: index i
 * names the same part in the list, in the bones BuildBones returns and in the ragdoll's bones.
 * Parents must come before their children, which lets both builders run in a single pass. Read
 * must come first, then BuildBones, whose result BuildRagdoll needs for its positions.
 */
#include "content/BodyParts.h"

#include "content/Primitives.h"
#include "foundation/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "suspects/RagdollBones.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using Piece = BodyParts::Piece;

// Returns the part's index, or -1 when no part has that name; -1 is also how a Piece says it has
// no parent.
int FindPiece(const std::vector<Piece>& parts, const std::string& name) {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return static_cast<int>(i);
    return -1;
}

// The parts read so far are passed in as before, so a parent can resolve to nothing but an earlier
// index. That rules out cycles and self-parenting without a separate check. Names must be unique
// because parents, ragdoll entries and ReadBone look parts up by name.
Piece ReadPiece(const AssetReader& o, const std::vector<Piece>& before, std::string_view ownerKey) {
    Piece part;
    part.name = o.String("name");
    if (o.ok() && part.name.empty()) o.Fail("name", "must not be empty");
    if (o.ok() && FindPiece(before, part.name) >= 0) o.Fail("name", "another part is named \"" + part.name + "\"");
    if (o.Has("parent")) {
        const std::string parent = o.String("parent");
        part.parent = FindPiece(before, parent);
        if (o.ok() && part.parent < 0) o.Fail("parent", "names no earlier part (\"" + parent + "\"); parents come first");
    }
    part.position = o.Vector3("position", {.min = -3.0, .max = 3.0});
    part.sphere = o.Enum("shape", {"box", "sphere"}) == 1;
    part.size = o.Vector3("size", {.min = 0.01, .max = 3.0});
    part.center = o.Vector3Or("center", {}, {.min = -3.0, .max = 3.0});
    part.color = o.ColorOr("color", part.color);
    part.tag = o.String("tag");
    // The checks ask ok() first, so a value that failed to read is not reported a second time for
    // breaking a later rule.
    if (o.ok() && part.tag != Tags::HDamage && part.tag != Tags::MDamage && part.tag != Tags::LDamage)
        o.Fail("tag", "must be hDamage, mDamage or lDamage");
    // Every part says whose body it is, or the player's shot could not tell whom it hit.
    const AssetReader collider = o.Object("bodyCollider");
    part.swat = collider.BoolOr("swat", false);
    part.hostile = collider.BoolOr("hostile", true);
    part.hostage = collider.BoolOr("hostage", false);
    const std::string owner = collider.String(ownerKey);
    if (collider.ok() && owner != "root") collider.Fail(ownerKey, "must be \"root\" (the person's own component)");
    return part;
}

void ReadRagdoll(const AssetReader& list, std::vector<Piece>& parts) {
    // The counts must agree before the loop, since it indexes parts with the list's own index.
    // With equal counts and the name check below, every part has exactly one ragdoll entry.
    if (list.ok() && list.size() != static_cast<int>(parts.size())) {
        list.Fail("lists " + std::to_string(list.size()) + " bones, the body has " + std::to_string(parts.size()));
        return;
    }
    for (int i = 0; i < list.size() && list.ok(); ++i) {
        const AssetReader entry = list.At(i).AsObject();
        const std::string bone = entry.String("bone");
        // In the body's order, so bone i of the ragdoll takes the pose of bone i of the body.
        if (entry.ok() && bone != parts[static_cast<size_t>(i)].name)
            entry.Fail("bone", "must be \"" + parts[static_cast<size_t>(i)].name + "\", the body's bone " +
                                   std::to_string(i));
        Piece& part = parts[static_cast<size_t>(i)];
        // The Piece's current value serves as the fallback, so an entry without "mass" keeps 1.0,
        // and one without "swing" or "twist" keeps 45 or 20 degrees.
        part.mass = entry.FloatOr("mass", part.mass, {.min = 0.01, .max = 200.0});
        part.swingLimit = entry.FloatOr("swing", part.swingLimit, {.min = 0.0, .max = 180.0});
        part.twistLimit = entry.FloatOr("twist", part.twistLimit, {.min = 0.0, .max = 180.0});
    }
}

GameObject* Node(const std::string& name, Transform& parent, Vector3 position, int layer) {
    GameObject* node = Primitives::Node(name, &parent, position);
    node->layer = layer;
    return node;
}

}  // namespace

void BodyParts::Read(const AssetReader& file, std::string_view ownerKey, std::vector<Piece>& parts) {
    const AssetReader body = file.Array("body");
    if (body.ok() && body.size() == 0) body.Fail("needs at least one part");
    // The loop stops at the first part that fails. The new part is read completely before it is
    // appended, so it never sees itself in parts.
    for (int i = 0; i < body.size() && file.ok(); ++i) parts.push_back(ReadPiece(body.At(i).AsObject(), parts, ownerKey));
    ReadRagdoll(file.Array("ragdoll"), parts);
}

// On an unknown name the problem goes on o and 0 is returned instead of -1. The result means
// something only if the reader is still ok.
int BodyParts::ReadBone(const AssetReader& o, std::string_view key, const std::vector<Piece>& parts) {
    const std::string name = o.String(key);
    const int index = FindPiece(parts, name);
    if (o.ok() && index < 0) o.Fail(key, "the body has no part named \"" + name + "\"");
    return index < 0 ? 0 : index;
}

// A sphere uses just size.x, as its diameter: 0.3 gives a collider radius of 0.15 and a drawn
// scale of 0.3 on each axis. A box takes the three extents as they are. The child's offset equals
// the collider's centre, so what is seen matches what is hit.
platform::Collider* BodyParts::Shape(GameObject& bone, const Piece& part, bool drawn) {
    platform::Collider* collider = nullptr;
    if (part.sphere) {
        auto* sphere = bone.AddComponent<platform::SphereCollider>();
        sphere->radius = part.size.x * 0.5f;
        sphere->center = part.center;
        collider = sphere;
    } else {
        auto* box = bone.AddComponent<platform::BoxCollider>();
        box->size = part.size;
        box->center = part.center;
        collider = box;
    }
    if (drawn) {
        GameObject* shape = Primitives::Node("shape", &bone.transform(), part.center);
        shape->layer = bone.layer;
        shape->transform().localScale = part.sphere ? Vector3(part.size.x, part.size.x, part.size.x) : part.size;
        Primitives::Draw(*shape, part.sphere ? Primitives::Sphere() : Primitives::Cube(), part.color);
    }
    return collider;
}

std::vector<Transform*> BodyParts::BuildBones(Transform& root, const std::vector<Piece>& parts, int rootLayer,
                                              int partLayer) {
    GameObject* bodyRoot = Node("body", root, {}, rootLayer);
    std::vector<Transform*> bones;
    bones.reserve(parts.size());
    for (const Piece& part : parts) {
        // Parents come first, so bones already holds the parent's transform when a child asks for
        // it. A part without a parent hangs from the "body" node.
        Transform& parent = part.parent < 0 ? bodyRoot->transform() : *bones[static_cast<size_t>(part.parent)];
        GameObject* bone = Node(part.name, parent, part.position, partLayer);
        bone->tag = part.tag;
        Shape(*bone, part, true);
        bones.push_back(&bone->transform());
    }
    return bones;
}

GameObject* BodyParts::BuildRagdoll(Transform& root, const std::vector<Piece>& parts, const std::vector<Transform*>& bones,
                                    int ragdollLayer) {
    GameObject* ragdoll = Node("ragdoll", root, {}, ragdollLayer);
    auto* ragdollBones = ragdoll->AddComponent<RagdollBones>();
    std::vector<platform::Rigidbody*> bodies;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Piece& part = parts[i];
        // The ragdoll's bodies are siblings, so each needs its joint's place relative to root
        // rather than to its parent bone. The "ragdoll" node sits at root's origin, so the
        // converted point serves directly as the local position.
        const Vector3 at = root.InverseTransformPoint(bones[i]->position());
        GameObject* bone = Node("ragdoll " + part.name, ragdoll->transform(), at, ragdollLayer);
        Shape(*bone, part, true);
        auto* rb = bone->AddComponent<platform::Rigidbody>();
        rb->mass = part.mass;
        rb->angularDrag = 0.5f;
        // A part without a parent gets a body but no joint. For the others, the parent's body is
        // already in bodies because parents come first.
        if (part.parent >= 0) {
            auto* joint = bone->AddComponent<platform::CharacterJoint>();
            joint->connectedBody = bodies[static_cast<size_t>(part.parent)];
            joint->swingLimit = part.swingLimit;
            joint->twistLimit = part.twistLimit;
        }
        bodies.push_back(rb);
        // Appended in part order, so ragdoll bone i pairs with animated bone i, and callers can
        // take bone 0 as the first part.
        ragdollBones->ragdollBones.emplace_back(&bone->transform());
    }
    ragdoll->SetActive(false);
    return ragdoll;
}

}  // namespace content
