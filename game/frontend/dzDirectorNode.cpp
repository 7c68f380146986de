#include "game/frontend/dzDirectorNode.h"

dzDirectorNode* dzDirectorNode::create(const std::string& textKey)
{
    auto* node = new dzDirectorNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->textKey = textKey;
    node->autorelease();
    return node;
}

void dzDirectorNode::onEnter()
{
    Node::onEnter();
    if (!finished) {
        scheduleOnce(schedule_selector(dzDirectorNode::finishAfterDelay), kConversationSeconds);
    }
}

void dzDirectorNode::finishAfterDelay(float /*dt*/)
{
    finish();
}

void dzDirectorNode::finish()
{
    if (finished) {
        return;
    }
    finished = true;
    unschedule(schedule_selector(dzDirectorNode::finishAfterDelay));
    // The callback usually takes the node off stage: it lives to the end of the frame.
    retain();
    autorelease();
    if (finishCallback) {
        finishCallback(this);
    }
}
