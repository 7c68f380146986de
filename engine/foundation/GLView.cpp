#include "engine/foundation/GLView.h"

namespace engine {

GLView::~GLView() = default;

} // namespace engine
