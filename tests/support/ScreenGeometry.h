#pragma once

#include "engine/foundation/math/AffineTransform.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Node.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// Boxes of what a scene draws, in window points, for the layout checks.
namespace tvtest {

// How far a box may stand past another and still count as inside it.
constexpr float kLayoutSlack = 0.5f;

// The window box of a node's content rectangle.
inline engine::Rect worldBox(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return engine::RectApplyAffineTransform(
        engine::Rect(0.0f, 0.0f, size.width, size.height), node->getNodeToWorldAffineTransform());
}

// Whether `inner` lies in `outer`, up to `slack` on every side.
inline bool inside(const engine::Rect& inner, const engine::Rect& outer, float slack = kLayoutSlack)
{
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMaxX() <= outer.getMaxX() + slack
        && inner.getMinY() >= outer.getMinY() - slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

// Whether two boxes share some area (touching edges do not).
inline bool overlaps(const engine::Rect& a, const engine::Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY()
        && b.getMinY() < a.getMaxY();
}

// The area two overlapping boxes share.
inline engine::Rect intersect(const engine::Rect& a, const engine::Rect& b)
{
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    return engine::Rect(
        minX, minY, std::min(a.getMaxX(), b.getMaxX()) - minX, std::min(a.getMaxY(), b.getMaxY()) - minY);
}

// "(minX..maxX x minY..maxY)" for a failure message.
inline std::string describe(const engine::Rect& r)
{
    std::ostringstream out;
    out << "(" << r.getMinX() << ".." << r.getMaxX() << " x " << r.getMinY() << ".." << r.getMaxY() << ")";
    return out.str();
}

// The window area the label's letters cover; false for a label that draws no letter.
inline bool inkBox(engine::Label* label, engine::Rect& box)
{
    label->getContentSize();
    bool any = false;
    const std::vector<engine::Label::LetterInfo>& letters = label->getLettersInfo();
    const int count = std::min(label->getLimitShowCount(), static_cast<int>(letters.size()));
    for (int i = 0; i < count; ++i) {
        const engine::Label::LetterInfo& letter = letters[static_cast<size_t>(i)];
        if (!letter.def.validDefinition || letter.contentSize.width <= 0.0f || letter.contentSize.height <= 0.0f) {
            continue;
        }
        const engine::Rect local(letter.position.x, letter.position.y - letter.contentSize.height,
            letter.contentSize.width, letter.contentSize.height);
        box = any ? box.unionWithRect(local) : local;
        any = true;
    }
    if (any) {
        box = engine::RectApplyAffineTransform(box, label->getNodeToWorldAffineTransform());
    }
    return any;
}

} // namespace tvtest
