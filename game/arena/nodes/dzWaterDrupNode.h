#pragma once

#include "engine/scenegraph/RenderTexture.h"

// An off-screen target of the arena's size (960 x 640, RGBA8888, cleared to
// transparent) that the water cannon's drops are drawn into. The screen sees
// only its output sprite through the "dzThresholdShaderProgram" program: where
// the drops' summed alpha passes one half the water is solid in their colour,
// from a quarter to a half it is a pale foam edge (three quarters white), below
// a quarter nothing shows. Soft drops that touch merge into one stream whose
// edge reads against any sky. The owner turns automatic drawing on and shows or
// hides dropLayer; drops are added to dropLayer as children.
class dzWaterDrupNode : public engine::RenderTexture {
public:
    static constexpr const char* kProgramKey = "dzThresholdShaderProgram";

    // Autoreleased, or null when the render texture cannot be made.
    static dzWaterDrupNode* create();
    ~dzWaterDrupNode() override;

    // The render texture, dropLayer at (-524, -320) and the threshold program
    // on the output sprite. An unregistered program is logged and the drops
    // show unfiltered.
    bool init() override;

    // Draws nothing while the drop layer is hidden or empty: the target would
    // only be cleared and shown transparent, a full-arena fill every frame.
    // When drops come back the target is redrawn once before it shows again,
    // so the drops of an earlier spell never flash up.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

    // A plain node, child of the render texture, holding the drops.
    engine::Node* dropLayer = nullptr;

protected:
    dzWaterDrupNode() = default;

private:
    bool _targetIsCurrent = false;
};
