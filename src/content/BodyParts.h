#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetReader.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class Collider;
class GameObject;
class Transform;
}  // namespace platform

namespace content {

// The body of a person as its prefab lists it: coloured primitives on bones, parents first,
// each part tagged for the shots with the flags of its BodyCollider, and the ragdoll that
// repeats the parts as sibling bodies joined at each part's joint. Suspects and civilians
// share it; each says which of its components the parts name ("eAi" or "hAi", always the
// root's own).
class BodyParts {
public:
    struct Piece {
        std::string name;
        int parent = -1;              // index of an earlier part; -1 hangs from "body"
        platform::Vector3 position;   // the joint, in the parent's space
        bool sphere = false;
        platform::Vector3 size{0.1f, 0.1f, 0.1f};  // a box's extents; a sphere's diameter in x
        platform::Vector3 center;     // the shape's centre from the joint
        platform::Color color = platform::Color::white();
        std::string tag;
        bool swat = false;            // the BodyCollider's flags
        bool hostile = true;
        bool hostage = false;
        // The ragdoll's copy.
        float mass = 1.0f;
        float swingLimit = 45.0f;
        float twistLimit = 20.0f;
    };

    // Reads the "body" list and the "ragdoll" list of file into parts; problems go on file.
    static void Read(const platform::AssetReader& file, std::string_view ownerKey, std::vector<Piece>& parts);
    // A bone named in another key: it must be one of the body's.
    static int ReadBone(const platform::AssetReader& o, std::string_view key, const std::vector<Piece>& parts);

    // The part's collider on its own (unscaled) object and, when drawn, its shape on a child,
    // so the bones below keep their proportions.
    static platform::Collider* Shape(platform::GameObject& bone, const Piece& part, bool drawn);
    // The animated bones under root's "body" node, parents first; each part on partLayer.
    static std::vector<platform::Transform*> BuildBones(platform::Transform& root, const std::vector<Piece>& parts,
                                                        int rootLayer, int partLayer);
    // The inactive ragdoll under root on ragdollLayer, at the bones' rest pose, with its RagdollBones.
    static platform::GameObject* BuildRagdoll(platform::Transform& root, const std::vector<Piece>& parts,
                                              const std::vector<platform::Transform*>& bones, int ragdollLayer);
};

}  // namespace content
