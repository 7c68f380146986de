#pragma once

#include "engine/scenegraph/Node.h"

#include <functional>
#include <string>

// The talking director of an intro conversation. Until the speech bubble
// exists the conversation is a pause of kConversationSeconds once the node
// is on stage, or ends at once through finish; then finishCallback gets the
// node, once.
class dzDirectorNode : public engine::Node {
public:
    static constexpr float kConversationSeconds = 2.0f;

    // Autoreleased; null when the node cannot be set up.
    static dzDirectorNode* create(const std::string& textKey);

    void onEnter() override;
    // Ends the conversation: the callback runs, once.
    void finish();

    std::string textKey;
    std::function<void(dzDirectorNode*)> finishCallback;
    bool finished = false;

private:
    dzDirectorNode() = default;
    void finishAfterDelay(float dt);
};
