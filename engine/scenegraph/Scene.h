#pragma once

#include "engine/scenegraph/Node.h"

#include <string>

namespace engine {

// The root node the Director runs. Its content size is the window size, its
// anchor (0.5, 0.5) and its position names its lower-left corner. Every node in
// its tree finds it through getScene().
class Scene : public Node {
public:
    // An autoreleased scene, or null when init() fails.
    static Scene* create();

    ~Scene() override;

    // "<Scene | tag = %d>".
    std::string getDescription() const override;
    // This scene.
    Scene* getScene() override;
    // Content size = the Director's window size; true.
    bool init() override;

protected:
    Scene();
};

} // namespace engine
