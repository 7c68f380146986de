#pragma once

namespace engine {
class LWFNode;
class Node;
} // namespace engine

// Adds the movie file (resolved through the search paths) to the layer at
// local z `z`, scaled to the layer's height and centred across its width: the
// node takes the layer's content size, centred with anchor (0.5, 0.5). Null
// when the movie cannot be loaded (the node's factory logs why).
engine::LWFNode* dzAddFittedMovie(engine::Node* layer, const char* path, int z);
