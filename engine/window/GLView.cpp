#include "engine/window/GLView.h"

namespace engine {

GLView::~GLView() = default;

} // namespace engine
