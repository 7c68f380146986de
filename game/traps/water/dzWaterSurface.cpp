/*
 * A scene node that owns a dzWaterSimulation and one GL array buffer, and draws the mesh through a
 * custom render command. initSurface() picks the program, creates the buffer and attribute layout,
 * seeds the wave sources, adds the bubbles, builds the first mesh and kicks one column. update()
 * steps the simulation and rebuilds the vertices. draw() only queues the command with the current
 * transform; the renderer later calls onDraw(), which uploads and draws. The destructor frees the
 * buffer.
 */
#include "game/traps/water/dzWaterSurface.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/Renderer.h"
#include "engine/scenegraph/particles/ParticleSystemQuad.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/effects/dzArenaParticles.h"

#include <cstddef>

namespace {

constexpr GLsizei kStride = sizeof(engine::V2F_C4B_T2F);

// The layout matches the interleaved vertex: two floats of position, four bytes of colour
// normalised from 0..255 to 0..1, and two floats of texture coordinate. The offsets apply to
// whichever array buffer is bound at the time.
void setAttributePointers()
{
    using engine::GLProgram;
    using engine::V2F_C4B_T2F;
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, kStride,
        reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, vertices)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
        reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, kStride,
        reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, texCoords)));
}

} // namespace

dzWaterSurface* dzWaterSurface::create()
{
    auto* surface = new dzWaterSurface();
    // The check short-circuits, so initSurface never runs on a node whose base init failed.
    if (!surface->init() || !surface->initSurface()) {
        delete surface;
        return nullptr;
    }
    surface->autorelease();
    return surface;
}

dzWaterSurface::dzWaterSurface()
{
    // Bound once: draw() only refreshes the matrix onDraw() reads.
    command.func = [this] { onDraw(); };
}

dzWaterSurface::~dzWaterSurface()
{
    // A buffer value of 0 means glGenBuffers never ran.
    if (buffer != 0) {
        glDeleteBuffers(1, &buffer);
        buffer = 0;
    }
}

bool dzWaterSurface::initSurface()
{
    // A missing program does not fail creation; onDraw then returns early on every frame.
    if (engine::GLProgram* program = engine::GLProgramCache::getInstance()->getGLProgram(kProgramKey)) {
        setGLProgram(program);
    } else {
        engine::logMessage("dzWaterSurface: no program '%s'; the water is not drawn", kProgramKey);
    }

    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // This first upload of the zeroed mesh sizes the buffer storage. Unbinding afterwards leaves
    // no array buffer bound for other code.
    glBufferData(GL_ARRAY_BUFFER, kBufferBytes, water.vertices.get(), GL_STREAM_DRAW);
    engine::GL::enableVertexAttribs(engine::GL::VertexAttribFlag::POS_COLOR_TEX);
    setAttributePointers();
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    const std::function<int()>& random = dzArenaServices::get().random;
    water.makeWaveSources(random);

    if (engine::ParticleSystemQuad* bubbles = engine::ParticleSystemQuad::create(kDzWaterBubblesParticles)) {
        // The bubbles are centred at x 480, half of the 960-point width, on the water's bottom.
        bubbles->setPosition(480.0f, 0.0f);
        bubbles->setScale(2.0f);
        bubbles->setOpacity(100);
        addChild(bubbles);
    } else {
        engine::logMessage("dzWaterSurface: no bubbles from '%s'", kDzWaterBubblesParticles);
    }

    // The first mesh shows the water at rest. The kick takes effect on the next simulate and uses
    // the random draw after the 30 wave-source draws.
    water.buildVertices();
    water.kickColumn(random);
    return true;
}

void dzWaterSurface::update(float /*dt*/)
{
    water.simulate();
    water.buildVertices();
}

void dzWaterSurface::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t /*flags*/)
{
    // The command is re-initialised every frame with the node's current global z. The transform is
    // stored because onDraw runs later, when the renderer executes its queue.
    command.init(getGlobalZOrder());
    modelView = transform;
    renderer->addCommand(&command);
}

void dzWaterSurface::onDraw()
{
    engine::GLProgram* program = getGLProgram();
    // Without a program or a buffer, nothing is drawn and no statistics are counted.
    if (!program || buffer == 0) {
        return;
    }
    program->use();
    program->setUniformsForBuiltinsMV(modelView);
    engine::GL::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawMesh();
}

void dzWaterSurface::drawMesh()
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The whole mesh is uploaded on every draw. The attribute pointers are set again because other
    // draws may have changed the attribute state since init.
    glBufferData(GL_ARRAY_BUFFER, kBufferBytes, water.vertices.get(), GL_STREAM_DRAW);
    engine::GL::enableVertexAttribs(engine::GL::VertexAttribFlag::POS_COLOR_TEX);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    setAttributePointers();
    glDrawArrays(GL_TRIANGLES, 0, dzWaterSimulation::kVertices);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // The renderer's statistics count one batch of 384 vertices.
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(dzWaterSimulation::kVertices);
}
