#pragma once

#include "engine/director/Director.h"

namespace engine {

// The director's content scale factor, 1 while no director exists (fonts can
// be parsed and rendered before one is made).
inline float textContentScaleFactor()
{
    const Director* director = Director::existingInstance();
    return director ? director->getContentScaleFactor() : 1.0f;
}

} // namespace engine
